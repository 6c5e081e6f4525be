#include "filelist/archive_description.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <vector>

#include "base/paths.h"
#include "filelist/seekable_file.h"

namespace zentrova {
namespace {

constexpr size_t kBlock = 64 << 10;

constexpr std::array<std::string_view, 2> kMemberNames = {"FILE_ID.DIZ", "DESC.SDI"};

// The file an archive is read from, with what reading it cost and may still cost. A small
// archive is read whole with one call and then served from memory, since its format's
// directory lookups would otherwise read the same few kilobytes several times.
struct Source {
  SeekableFile file;
  std::vector<char> buffer;
  int64_t position = 0;
  bool whole = false;  // buffer holds the whole file
  uint64_t budget = 0;
  ArchiveReadCost cost;

  bool ReadWhole() {
    buffer.resize(static_cast<size_t>(file.Size()));
    size_t have = 0;
    while (have < buffer.size()) {
      const int64_t got =
          file.ReadAt(static_cast<int64_t>(have), buffer.data() + have, buffer.size() - have);
      if (got < 0) return false;
      ++cost.reads;
      cost.bytesRead += static_cast<uint64_t>(got);
      if (got == 0) break;
      have += static_cast<size_t>(got);
    }
    buffer.resize(have);
    whole = true;
    return true;
  }
};

la_ssize_t ReadBlock(struct archive* a, void* data, const void** block) {
  auto* s = static_cast<Source*>(data);
  if (s->whole) {
    const auto at = static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(s->position, 0),
                                                          static_cast<int64_t>(s->buffer.size())));
    *block = s->buffer.data() + at;
    s->position = static_cast<int64_t>(s->buffer.size());
    return static_cast<la_ssize_t>(s->buffer.size() - at);
  }
  if (s->cost.bytesRead >= s->budget) {
    archive_set_error(a, EFBIG, "read limit reached");
    return -1;
  }
  const size_t want =
      static_cast<size_t>(std::min<uint64_t>(s->buffer.size(), s->budget - s->cost.bytesRead));
  const int64_t got = s->file.ReadAt(s->position, s->buffer.data(), want);
  if (got < 0) {
    archive_set_error(a, EIO, "read failed");
    return -1;
  }
  ++s->cost.reads;
  s->cost.bytesRead += static_cast<uint64_t>(got);
  s->position += got;
  *block = s->buffer.data();
  return static_cast<la_ssize_t>(got);
}

la_int64_t SeekTo(struct archive*, void* data, la_int64_t offset, int whence) {
  auto* s = static_cast<Source*>(data);
  ++s->cost.seeks;
  const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->position : s->file.Size();
  if (base + offset < 0) return ARCHIVE_FATAL;
  s->position = base + offset;
  return s->position;
}

// Skipping member data moves the position without reading, so a stored member costs
// nothing; beyond the end the next read finds the archive truncated.
la_int64_t SkipAhead(struct archive*, void* data, la_int64_t request) {
  auto* s = static_cast<Source*>(data);
  if (request <= 0) return 0;
  const int64_t to =
      std::min<int64_t>(s->position + request, std::max<int64_t>(s->position, s->file.Size()));
  ++s->cost.seeks;
  const int64_t skipped = to - s->position;
  s->position = to;
  return skipped;
}

struct ArchiveCloser {
  void operator()(struct archive* a) const { archive_read_free(a); }
};

// The member name at the top level of the archive: without a leading "./"; empty when
// it lies in a folder.
std::string_view TopLevelName(std::string_view name) {
  while (name.size() >= 2 && name[0] == '.' && (name[1] == '/' || name[1] == '\\')) {
    name.remove_prefix(2);
  }
  if (name.find_first_of("/\\") != std::string_view::npos) return {};
  return name;
}

bool IsDescriptionMember(struct archive_entry* entry) {
  if (archive_entry_filetype(entry) != AE_IFREG) return false;
  const char* name = archive_entry_pathname(entry);
  if (name == nullptr) name = archive_entry_pathname_utf8(entry);
  if (name == nullptr) return false;
  const std::string_view top = TopLevelName(name);
  for (const std::string_view wanted : kMemberNames) {
    if (SameTextAscii(top, wanted)) return true;
  }
  return false;
}

bool Seekable(struct archive* a) {
  const int base = archive_format(a) & ARCHIVE_FORMAT_BASE_MASK;
  return base == ARCHIVE_FORMAT_ZIP || base == ARCHIVE_FORMAT_7ZIP;
}

// Reads the member's data, at most limit bytes; false when the data cannot be read.
bool ReadMember(struct archive* a, size_t limit, std::string& text) {
  text.clear();
  char chunk[8192];
  bool cut = false;
  while (text.size() < limit) {
    const size_t want = std::min(sizeof chunk, limit - text.size());
    const la_ssize_t got = archive_read_data(a, chunk, want);
    if (got < 0) return false;
    if (got == 0) return true;
    text.append(chunk, static_cast<size_t>(got));
    cut = text.size() >= limit;
  }
  if (cut) {
    // The rest is never read; what was read ends after its last whole line.
    const size_t end = text.find_last_of("\r\n");
    if (end != std::string::npos) text.resize(end + 1);
  }
  return true;
}

}  // namespace

ArchiveLookup ReadArchiveDescription(const std::string& path, std::string& text,
                                     const ArchiveReadLimits& limits, ArchiveReadCost* cost) {
  text.clear();
  Source source;
  const auto report = [&](ArchiveLookup result) {
    if (cost != nullptr) *cost = source.cost;
    return result;
  };
  if (!source.file.Open(path)) return report(ArchiveLookup::kUnreadable);
  if (source.file.Size() <= static_cast<int64_t>(kBlock)) {
    if (!source.ReadWhole()) return report(ArchiveLookup::kUnreadable);
  } else {
    source.buffer.resize(kBlock);
  }
  // Until the format is known, the larger allowance: a ZIP's directory is read on opening.
  source.budget = std::max(limits.streamBytes, limits.seekableBytes);

  std::unique_ptr<struct archive, ArchiveCloser> a(archive_read_new());
  if (!a) return report(ArchiveLookup::kUnreadable);
  // Only the built-in decompressors; formats by name. ZIP only by its directory at the end,
  // which makes a large archive cost a few reads.
  archive_read_support_filter_gzip(a.get());
  archive_read_support_filter_bzip2(a.get());
  archive_read_support_filter_xz(a.get());
  archive_read_support_filter_lzma(a.get());
  archive_read_support_filter_lzip(a.get());
  archive_read_support_filter_zstd(a.get());
  archive_read_support_filter_compress(a.get());
  archive_read_support_format_zip_seekable(a.get());
  archive_read_support_format_7zip(a.get());
  archive_read_support_format_rar(a.get());
  archive_read_support_format_rar5(a.get());
  archive_read_support_format_tar(a.get());
  archive_read_support_format_cab(a.get());
  archive_read_support_format_lha(a.get());
  archive_read_support_format_cpio(a.get());
  archive_read_set_callback_data(a.get(), &source);
  archive_read_set_read_callback(a.get(), ReadBlock);
  archive_read_set_seek_callback(a.get(), SeekTo);
  archive_read_set_skip_callback(a.get(), SkipAhead);
  if (archive_read_open1(a.get()) != ARCHIVE_OK) return report(ArchiveLookup::kUnreadable);

  bool first = true;
  for (;;) {
    struct archive_entry* entry = nullptr;
    const int r = archive_read_next_header(a.get(), &entry);
    if (r == ARCHIVE_EOF) return report(ArchiveLookup::kAbsent);
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return report(ArchiveLookup::kUnreadable);
    if (first) {
      first = false;
      if (!Seekable(a.get())) {
        source.budget = limits.streamBytes;
        if (source.cost.bytesRead > source.budget) return report(ArchiveLookup::kUnreadable);
      } else {
        source.budget = limits.seekableBytes;
      }
    }
    if (!IsDescriptionMember(entry)) continue;
    if (archive_entry_is_encrypted(entry)) return report(ArchiveLookup::kUnreadable);
    if (!ReadMember(a.get(), limits.memberBytes, text)) {
      text.clear();
      return report(ArchiveLookup::kUnreadable);
    }
    return report(ArchiveLookup::kFound);
  }
}

}  // namespace zentrova
