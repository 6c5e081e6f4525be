#pragma once

// Archives and old DOS texts made on the spot for the tests and the benchmark of the
// description import.

#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/encoding.h"

namespace zentrova::testing {

// UTF-8 text in code page 866; a character the code page lacks becomes "?".
inline std::string ToCp866(std::string_view utf8) {
  std::map<char32_t, char> table;
  for (int b = 0; b < 256; ++b) table[Cp866ToUnicode(static_cast<unsigned char>(b))] = char(b);
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8At(utf8, i, cp);
    if (len == 0) throw std::invalid_argument("not UTF-8");
    const auto it = table.find(cp);
    out.push_back(it == table.end() ? '?' : it->second);
    i += len;
  }
  return out;
}

struct Member {
  std::string name;
  std::string bytes;
  bool directory = false;
};

enum class ArchiveKind { kZip, kSevenZip, kTarGz, kTar, kCpio };

// Writes an archive with libarchive's writer; a passphrase encrypts the ZIP members, and
// zipStored keeps them uncompressed.
inline void WriteArchive(const std::filesystem::path& path, ArchiveKind kind,
                         const std::vector<Member>& members, const char* passphrase = nullptr,
                         bool zipStored = false) {
  struct archive* a = archive_write_new();
  switch (kind) {
    case ArchiveKind::kZip:
      archive_write_set_format_zip(a);
      if (zipStored) archive_write_set_options(a, "zip:compression=store");
      if (passphrase != nullptr) {
        if (archive_write_set_options(a, "zip:encryption=zipcrypt") != ARCHIVE_OK ||
            archive_write_set_passphrase(a, passphrase) != ARCHIVE_OK) {
          throw std::runtime_error(archive_error_string(a));
        }
      }
      break;
    case ArchiveKind::kSevenZip:
      archive_write_set_format_7zip(a);
      break;
    case ArchiveKind::kTarGz:
      archive_write_set_format_pax_restricted(a);
      archive_write_add_filter_gzip(a);
      break;
    case ArchiveKind::kTar:
      archive_write_set_format_pax_restricted(a);
      break;
    case ArchiveKind::kCpio:
      archive_write_set_format_cpio_newc(a);
      break;
  }
  if (archive_write_open_filename(a, path.string().c_str()) != ARCHIVE_OK) {
    throw std::runtime_error(archive_error_string(a));
  }
  for (const Member& m : members) {
    struct archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, m.name.c_str());
    archive_entry_set_filetype(e, m.directory ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(e, m.directory ? 0755 : 0644);
    archive_entry_set_size(e, m.directory ? 0 : static_cast<la_int64_t>(m.bytes.size()));
    archive_entry_set_mtime(e, 946684800, 0);
    if (archive_write_header(a, e) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(a));
    if (!m.directory && !m.bytes.empty() &&
        archive_write_data(a, m.bytes.data(), m.bytes.size()) < 0) {
      throw std::runtime_error(archive_error_string(a));
    }
    archive_entry_free(e);
  }
  if (archive_write_close(a) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(a));
  archive_write_free(a);
}

inline uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Numbers least significant byte first, as archive headers keep them: appended, or written
// over the bytes at `at`.
inline void AppendLe(std::string& s, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}
inline void PutLe(std::string& s, size_t at, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// A RAR 5 archive of stored members made by hand (libarchive writes no RAR); `solid` sets the
// main header's flag of a solid archive.
inline std::string StoredRar(bool solid, const std::vector<Member>& members) {
  const auto number = [](std::string& s, uint64_t v) {
    do {
      const auto b = static_cast<unsigned char>((v & 0x7F) | (v > 0x7F ? 0x80 : 0));
      s.push_back(static_cast<char>(b));
      v >>= 7;
    } while (v != 0);
  };
  // CRC-32 of the rest, the size of what follows it, type, flags, then the type's fields.
  const auto block = [&](unsigned type, unsigned flags, const std::string& fields) {
    std::string body;
    number(body, type);
    number(body, flags);
    body += fields;
    std::string sized;
    number(sized, body.size());
    sized += body;
    std::string b;
    AppendLe(b, Crc32(sized), 4);
    return b + sized;
  };
  std::string out("Rar!\x1a\x07\x01\x00", 8);
  std::string archiveFlags;
  number(archiveFlags, solid ? 0x04 : 0);
  out += block(1, 0, archiveFlags);
  for (const Member& m : members) {
    std::string f;
    number(f, m.bytes.size());  // the data area
    number(f, 0x04);            // the data's CRC-32 follows
    number(f, m.bytes.size());
    number(f, 0x20);  // archive attribute
    AppendLe(f, Crc32(m.bytes), 4);
    number(f, 0);  // stored, the smallest dictionary
    number(f, 0);  // made on Windows
    number(f, m.name.size());
    f += m.name;
    out += block(2, 0x02, f) + m.bytes;
  }
  std::string end;
  number(end, 0);
  return out + block(5, 0, end);
}

// A stored ZIP whose first member is `hugeSize` bytes of a hole (the file is sparse, so it
// costs no disk), followed by FILE_ID.DIZ and the directory. The big member's CRC is not
// that of its bytes: it is never read.
inline void WriteSparseZip(const std::filesystem::path& path, uint32_t hugeSize,
                           const std::string& diz) {
  std::string head, central;
  const auto put16 = [](std::string& s, uint32_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
  };
  const auto put32 = [&](std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
  };
  const auto local = [&](std::string& s, const std::string& name, uint32_t crc, uint32_t size) {
    put32(s, 0x04034b50);
    put16(s, 10), put16(s, 0), put16(s, 0), put16(s, 0), put16(s, 0x21);
    put32(s, crc), put32(s, size), put32(s, size);
    put16(s, static_cast<uint32_t>(name.size())), put16(s, 0);
    s += name;
  };
  const auto entry = [&](const std::string& name, uint32_t crc, uint32_t size, uint32_t offset) {
    put32(central, 0x02014b50);
    put16(central, 20), put16(central, 10), put16(central, 0), put16(central, 0);
    put16(central, 0), put16(central, 0x21);
    put32(central, crc), put32(central, size), put32(central, size);
    put16(central, static_cast<uint32_t>(name.size()));
    put16(central, 0), put16(central, 0), put16(central, 0), put16(central, 0);
    put32(central, 0), put32(central, offset);
    central += name;
  };
  local(head, "BIG.BIN", 0, hugeSize);
  const uint32_t dizOffset = static_cast<uint32_t>(head.size()) + hugeSize;
  std::string tail;
  local(tail, "FILE_ID.DIZ", Crc32(diz), static_cast<uint32_t>(diz.size()));
  tail += diz;
  entry("BIG.BIN", 0, hugeSize, 0);
  entry("FILE_ID.DIZ", Crc32(diz), static_cast<uint32_t>(diz.size()), dizOffset);
  const uint32_t centralOffset = dizOffset + static_cast<uint32_t>(tail.size());
  std::string end;
  put32(end, 0x06054b50);
  put16(end, 0), put16(end, 0), put16(end, 2), put16(end, 2);
  put32(end, static_cast<uint32_t>(central.size())), put32(end, centralOffset), put16(end, 0);

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(head.data(), static_cast<std::streamsize>(head.size()));
  out.seekp(static_cast<std::streamoff>(dizOffset));
  out << tail << central << end;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace zentrova::testing
