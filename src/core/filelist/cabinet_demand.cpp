#include <algorithm>
#include <string>

#include "base/errors.h"
#include "filelist/archive_demand.h"
#include "filelist/little_endian.h"

namespace zentrova {
namespace {

constexpr std::string_view kSignature("MSCF\0\0\0\0", 8);
constexpr size_t kHeaderSize = 36;
constexpr unsigned kPreviousCabinet = 0x0001;
constexpr unsigned kNextCabinet = 0x0002;
constexpr unsigned kReservePresent = 0x0004;
constexpr size_t kFolderEntrySize = 8;
constexpr size_t kFileEntrySize = 16;  // before the name
// Names of the cabinets before and after in a set, and of their disks: at most 255 bytes
// and a zero each.
constexpr size_t kSetNamesSize = 4 * 256;

// Up to n bytes at offset, fewer at the end.
std::string ReadAt(const ReadAtFunction& read, uint64_t offset, size_t n) {
  std::string bytes(n, '\0');
  bytes.resize(read(offset, bytes.data(), n));
  return bytes;
}

// Where the folder table begins, past the header's reserve and the names of the set.
bool FolderTable(const ReadAtFunction& read, std::string_view header, uint64_t& at,
                 size_t& folderReserve) {
  const unsigned flags = Le16(header, 30);
  at = kHeaderSize;
  folderReserve = 0;
  if ((flags & kReservePresent) != 0) {
    const std::string reserve = ReadAt(read, at, 4);
    if (reserve.size() < 4) return false;
    folderReserve = static_cast<unsigned char>(reserve[2]);
    at += 4 + Le16(reserve, 0);
  }
  const int names =
      ((flags & kPreviousCabinet) != 0 ? 2 : 0) + ((flags & kNextCabinet) != 0 ? 2 : 0);
  if (names > 0) {
    const std::string bytes = ReadAt(read, at, kSetNamesSize);
    size_t end = 0;
    for (int i = 0; i < names; ++i) {
      end = bytes.find('\0', end);
      if (end == std::string::npos) return false;
      ++end;
    }
    at += end;
  }
  return true;
}

}  // namespace

bool IsCabinetSignature(std::string_view head) {
  return head.substr(0, kSignature.size()) == kSignature;
}

ArchiveDemand CabinetDemandOf(const ReadAtFunction& read, uint64_t size,
                              const ArchiveReadLimits& limits) {
  ArchiveDemand d;
  try {
    const std::string header = ReadAt(read, 0, kHeaderSize);
    if (header.size() < kHeaderSize || !IsCabinetSignature(header)) return d;
    const uint64_t filesAt = Le32(header, 16);
    const unsigned folders = Le16(header, 26);
    const unsigned files = Le16(header, 28);
    if (filesAt >= size) return d;
    // The file table: at most 65,535 entries of a few hundred bytes.
    const std::string table =
        ReadAt(read, filesAt,
               static_cast<size_t>(std::min<uint64_t>(size - filesAt, limits.seekableBytes)));
    size_t at = 0;
    for (unsigned i = 0; i < files; ++i) {
      const size_t nameEnd = table.find('\0', std::min(at + kFileEntrySize, table.size()));
      if (at + kFileEntrySize > table.size() || nameEnd == std::string::npos) return d;
      const std::string_view name(table.data() + at + kFileEntrySize,
                                  nameEnd - at - kFileEntrySize);
      if (IsDescriptionMemberName(name)) {
        // libarchive decodes the member's folder from its start, the members before it in
        // the folder included; a stored folder it reads where the member lies.
        const uint64_t offset = Le32(table, at + 4);
        const unsigned folder = Le16(table, at + 8);
        uint64_t folderAt = 0;
        size_t folderReserve = 0;
        if (!FolderTable(read, header, folderAt, folderReserve)) return d;
        // Folder numbers from 0xFFFD on stand for one shared with the cabinets before or
        // after; counted as compressed.
        bool stored = false;
        if (folder < 0xFFFD) {
          if (folder >= folders) return d;
          const std::string entry = ReadAt(
              read, folderAt + folder * (kFolderEntrySize + folderReserve), kFolderEntrySize);
          if (entry.size() < kFolderEntrySize) return d;
          stored = (Le16(entry, 6) & 0x000F) == 0;
        }
        d.unpacked = stored ? 0 : offset;
        break;
      }
      at = nameEnd + 1;
    }
  } catch (const IoError&) {
    return d;
  }
  d.verdict = d.unpacked > limits.unpackedBytes ? ArchiveDemand::Verdict::kTooMuch
                                                : ArchiveDemand::Verdict::kFits;
  return d;
}

}  // namespace zentrova
