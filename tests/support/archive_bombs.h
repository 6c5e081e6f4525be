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
#include <string_view>
#include <utility>
#include <vector>

#include "filelist/little_endian.h"
#include "support/archive_fixtures.h"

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

// A cabinet of the members in one folder of one block (at most 32 KiB), compressed with
// MSZIP (deflate) or stored, made by hand (libarchive writes no cabinet).
inline std::string Cabinet(const std::vector<Member>& members, bool stored = false) {
  std::string data;
  std::string files;
  for (const Member& m : members) {
    AppendLe(files, static_cast<uint32_t>(m.bytes.size()), 4);
    AppendLe(files, static_cast<uint32_t>(data.size()), 4);  // where it starts in the folder
    AppendLe(files, 0, 2);                                   // the folder
    AppendLe(files, 0x2821, 2);                              // 2000-01-01
    AppendLe(files, 0, 2);
    AppendLe(files, 0x20, 2);  // archive attribute
    files += m.name;
    files.push_back('\0');
    data += m.bytes;
  }
  if (data.size() > 32768) throw std::runtime_error("more than one block");
  std::string block = data;
  if (!stored) {
    // A gzip stream is a deflate stream between a header of 10 bytes and a trailer of 8.
    const std::string gzip = Packed(data, ARCHIVE_FILTER_GZIP);
    if (gzip[3] != 0) throw std::runtime_error("gzip header with fields");
    block = "CK" + gzip.substr(10, gzip.size() - 18);
  }
  const uint32_t filesAt = 36 + 8;
  const uint32_t dataAt = filesAt + static_cast<uint32_t>(files.size());
  std::string out("MSCF", 4);
  AppendLe(out, 0, 4);
  AppendLe(out, dataAt + 8 + static_cast<uint32_t>(block.size()), 4);
  AppendLe(out, 0, 4);
  AppendLe(out, filesAt, 4);
  AppendLe(out, 0, 4);
  out += std::string("\x03\x01", 2);  // version 1.3
  AppendLe(out, 1, 2);                // folders
  AppendLe(out, static_cast<uint32_t>(members.size()), 2);
  AppendLe(out, 0, 2);  // flags
  AppendLe(out, 0, 4);  // set, number in the set
  AppendLe(out, dataAt, 4);
  AppendLe(out, 1, 2);  // blocks
  AppendLe(out, stored ? 0 : 1, 2);
  out += files;
  AppendLe(out, 0, 4);  // no checksum
  AppendLe(out, static_cast<uint32_t>(block.size()), 2);
  AppendLe(out, static_cast<uint32_t>(data.size()), 2);
  return out + block;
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

// A 7z archive as libarchive writes it, all members in one solid LZMA folder: `zeroMiB` MiB
// of zeros in data.bin, then FILE_ID.DIZ (or the other way round).
inline std::string SevenZipBomb(int zeroMiB, bool descriptionFirst = false) {
  struct archive* a = archive_write_new();
  std::vector<char> out((size_t{1} << 20) + (size_t(zeroMiB) << 12));
  size_t used = 0;
  if (archive_write_set_format_7zip(a) != ARCHIVE_OK ||
      archive_write_set_options(a, "7zip:compression=lzma1") != ARCHIVE_OK ||
      archive_write_open_memory(a, out.data(), out.size(), &used) != ARCHIVE_OK) {
    throw std::runtime_error(archive_error_string(a));
  }
  const auto member = [&](const char* name, uint64_t size, const auto& write) {
    struct archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name);
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, static_cast<la_int64_t>(size));
    if (archive_write_header(a, e) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(a));
    write();
    archive_entry_free(e);
  };
  const auto diz = [&] {
    member("FILE_ID.DIZ", kBombDiz.size(),
           [&] { archive_write_data(a, kBombDiz.data(), kBombDiz.size()); });
  };
  if (descriptionFirst) diz();
  const std::string zeros(1 << 20, '\0');
  member("data.bin", uint64_t(zeroMiB) << 20, [&] {
    for (int i = 0; i < zeroMiB; ++i) archive_write_data(a, zeros.data(), zeros.size());
  });
  if (!descriptionFirst) diz();
  if (archive_write_close(a) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(a));
  archive_write_free(a);
  return std::string(out.data(), used);
}

// A number of a 7z header: the leading one bits of the first byte count the bytes that follow.
inline uint64_t SevenZipNumber(std::string_view b, size_t& at) {
  const unsigned first = static_cast<unsigned char>(b.at(at++));
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) {
    const unsigned mask = 0x80u >> i;
    if ((first & mask) == 0) return v | (uint64_t(first & (mask - 1)) << (8 * i));
    v |= uint64_t(static_cast<unsigned char>(b.at(at++))) << (8 * i);
  }
  return v;
}

// The 7z archive with `header` as its header (after its packed streams, which end at
// packEnd), the start header's offset, size and CRCs made to match.
inline std::string WithSevenZipHeader(const std::string& archive, size_t packEnd,
                                      const std::string& header) {
  std::string out = archive.substr(0, packEnd) + header;
  PutLe(out, 12, packEnd - 32, 8);
  PutLe(out, 20, header.size(), 8);
  PutLe(out, 28, Crc32(header), 4);
  PutLe(out, 8, Crc32(std::string_view(out).substr(12, 20)), 4);
  return out;
}

// The 7z archive (as libarchive writes it: a header packed with LZMA) with its header stored
// plain, so that the coders of its folders can be patched.
inline std::string WithPlainSevenZipHeader(const std::string& archive) {
  const std::string_view all(archive);
  const size_t headerAt = 32 + static_cast<size_t>(Le64(all, 12));
  const std::string_view packed = all.substr(headerAt);
  size_t at = 0;
  const auto expect = [&](unsigned byte) {
    if (static_cast<unsigned char>(packed.at(at++)) != byte)
      throw std::runtime_error("not a packed header");
  };
  expect(0x17), expect(0x06);
  const uint64_t packPos = SevenZipNumber(packed, at);
  expect(0x01), expect(0x09);
  const uint64_t packSize = SevenZipNumber(packed, at);
  expect(0x00), expect(0x07), expect(0x0B), expect(0x01), expect(0x00), expect(0x01), expect(0x23);
  expect(0x03), expect(0x01), expect(0x01), expect(0x05);
  const std::string_view props = packed.substr(at, 5);
  at += 5;
  expect(0x0C);
  const uint64_t size = SevenZipNumber(packed, at);

  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (lzma_properties_decode(&filters[0], nullptr, reinterpret_cast<const uint8_t*>(props.data()),
                             props.size()) != LZMA_OK) {
    throw std::runtime_error("bad LZMA properties");
  }
  lzma_stream z = LZMA_STREAM_INIT;
  const lzma_ret init = lzma_raw_decoder(&z, filters);
  free(filters[0].options);
  if (init != LZMA_OK) throw std::runtime_error("no LZMA decoder");
  std::string header(size, '\0');
  z.next_in = reinterpret_cast<const uint8_t*>(all.data() + 32 + packPos);
  z.avail_in = packSize;
  z.next_out = reinterpret_cast<uint8_t*>(header.data());
  z.avail_out = header.size();
  while (z.avail_out > 0 && lzma_code(&z, LZMA_RUN) == LZMA_OK) {
  }
  lzma_end(&z);
  if (z.avail_out != 0) throw std::runtime_error("header not decoded");
  return WithSevenZipHeader(archive, 32 + packPos, header);
}

// The 7z archive with `from` replaced by `to` in its header (stored plain).
inline std::string PatchSevenZipHeader(const std::string& archive, std::string_view from,
                                       std::string_view to) {
  const size_t headerAt = 32 + static_cast<size_t>(Le64(archive, 12));
  std::string header = archive.substr(headerAt);
  const size_t found = header.find(from);
  if (found == std::string::npos || header.find(from, found + 1) != std::string::npos) {
    throw std::runtime_error("pattern not found once in the header");
  }
  header.replace(found, from.size(), to);
  return WithSevenZipHeader(archive, headerAt, header);
}

// The LZMA coder of a 7z folder (a properties byte of 0x5D, as writers use) asking for
// `dictionary`.
inline std::string SevenZipLzmaCoder(uint32_t dictionary) {
  std::string coder("\x23\x03\x01\x01\x05\x5D", 6);
  AppendLe(coder, dictionary, 4);
  return coder;
}

}  // namespace zentrova::testing
