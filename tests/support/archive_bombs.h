#pragma once

// Compressed tar streams that unpack to far more than they store, or whose header asks for a
// huge dictionary or window: made in memory for the tests and the benchmark of the archive
// reader's limits.
#include <archive.h>
#include <archive_entry.h>
#include <lzma.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zentrova::testing {

inline const std::string kBombDiz = "BOMB TOOL v1.0\r\nLooks harmless.\r\n";

// The bytes as one stream of a compression filter, written by libarchive (raw format).
inline std::string Packed(const std::string& bytes, int filter) {
  struct archive* a = archive_write_new();
  std::vector<char> out(bytes.size() + (64 << 10));
  size_t used = 0;
  if (archive_write_add_filter(a, filter) != ARCHIVE_OK ||
      archive_write_set_format_raw(a) != ARCHIVE_OK ||
      archive_write_set_bytes_in_last_block(a, 1) != ARCHIVE_OK ||
      archive_write_open_memory(a, out.data(), out.size(), &used) != ARCHIVE_OK) {
    throw std::runtime_error(archive_error_string(a));
  }
  struct archive_entry* e = archive_entry_new();
  archive_entry_set_pathname(e, "data");
  archive_entry_set_filetype(e, AE_IFREG);
  archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
  if (archive_write_header(a, e) != ARCHIVE_OK ||
      archive_write_data(a, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size()) ||
      archive_write_close(a) != ARCHIVE_OK) {
    throw std::runtime_error(archive_error_string(a));
  }
  archive_entry_free(e);
  archive_write_free(a);
  out.resize(used);
  return std::string(out.begin(), out.end());
}

// A ustar header of a regular file.
inline std::string TarHeader(const std::string& name, uint64_t size) {
  std::string h(512, '\0');
  const auto put = [&](size_t at, const std::string& text) { h.replace(at, text.size(), text); };
  char octal[16];
  put(0, name);
  put(100, "0000644");
  put(108, "0000000");
  put(116, "0000000");
  std::snprintf(octal, sizeof octal, "%011llo", static_cast<unsigned long long>(size));
  put(124, octal);
  put(136, "14673406400");
  h[156] = '0';
  put(257, "ustar");
  put(263, "00");
  put(148, "        ");
  unsigned sum = 0;
  for (const char c : h) sum += static_cast<unsigned char>(c);
  std::snprintf(octal, sizeof octal, "%06o", sum);
  put(148, octal);
  h[155] = ' ';
  return h;
}

// One xz stream (of one block, as Packed writes it) whose block asks for the dictionary that
// the LZMA2 property byte prop stands for: (2 | (prop & 1)) << (prop / 2 + 11) bytes. The data
// needs a small one, so only the header differs.
inline std::string WithXzDictionary(std::string xz, uint8_t prop) {
  const size_t block = 12;
  const size_t headerSize = (static_cast<unsigned char>(xz[block]) + 1) * 4;
  const size_t filter = xz.find(std::string("\x21\x01", 2), block);
  if (filter == std::string::npos || filter > block + headerSize)
    throw std::runtime_error("no LZMA2");
  xz[filter + 2] = static_cast<char>(prop);
  const uint32_t crc =
      lzma_crc32(reinterpret_cast<const uint8_t*>(xz.data() + block), headerSize - 4, 0);
  for (int i = 0; i < 4; ++i) xz[block + headerSize - 4 + i] = static_cast<char>(crc >> (8 * i));
  return xz;
}

// A tar stream of `zeroMiB` MiB of zeros in one member, then FILE_ID.DIZ, compressed as
// concatenated streams: the zeros are one small stream repeated, so a gibibyte of them takes
// a few dozen kilobytes. With xzDictionary, every xz stream asks for that dictionary.
inline std::string Bomb(int filter, int zeroMiB, uint8_t xzDictionary = 0) {
  const auto pack = [&](const std::string& bytes) {
    std::string packed = Packed(bytes, filter);
    return xzDictionary != 0 ? WithXzDictionary(std::move(packed), xzDictionary) : packed;
  };
  std::string tail = TarHeader("FILE_ID.DIZ", kBombDiz.size()) + kBombDiz;
  tail.resize(tail.size() + (512 - kBombDiz.size() % 512) % 512 + 1024, '\0');
  std::string out = pack(TarHeader("data.bin", uint64_t(zeroMiB) << 20));
  const std::string mebibyte = pack(std::string(1 << 20, '\0'));
  for (int i = 0; i < zeroMiB; ++i) out += mebibyte;
  return out + pack(tail);
}

inline std::string SmallTar() {
  std::string tar = TarHeader("FILE_ID.DIZ", kBombDiz.size()) + kBombDiz;
  tar.resize(tar.size() + (512 - kBombDiz.size() % 512) % 512 + 1024, '\0');
  return tar;
}

// An xz stream asking for a 768 MiB dictionary.
inline std::string XzAskingForHugeDictionary() {
  return WithXzDictionary(Packed(SmallTar(), ARCHIVE_FILTER_XZ), 35);
}

// A zstd frame whose header asks for a 1 GiB window.
inline std::string ZstdAskingForHugeWindow() {
  std::string zst = Packed(SmallTar(), ARCHIVE_FILTER_ZSTD);
  const auto descriptor = static_cast<unsigned char>(zst[4]);
  if (descriptor & 0x20) throw std::runtime_error("single segment: no window descriptor");
  zst[5] = static_cast<char>(20 << 3);  // 2^(10 + 20)
  return zst;
}

}  // namespace zentrova::testing
