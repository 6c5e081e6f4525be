// The archive reader on decompression bombs, one bomb per process so that the peak memory
// printed is that bomb's own:
//   archive_bombs make DIR    writes DIR/bomb.tar.bz2 (1 GiB of zeros before FILE_ID.DIZ,
//                             about 50 KB) and DIR/bomb.tar.xz (the same in one xz stream
//                             whose header asks for a 768 MiB dictionary, about 160 KB)
//                             and DIR/bomb.7z (the same in one solid 7z folder whose LZMA
//                             coder asks for a 768 MiB dictionary, about 150 KB)
//   archive_bombs read FILE   reads FILE for its description; prints the result, the wall
//                             time and the process's peak resident memory
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "filelist/archive_description.h"
#include "support/archive_bombs.h"

namespace {

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One xz stream (one block) of a tar with `zeroMiB` MiB of zeros before FILE_ID.DIZ, whose
// header then asks for a 768 MiB dictionary: unpacking it fills that dictionary.
std::string OneStreamXzBomb(int zeroMiB) {
  using zentrova::testing::kBombDiz;
  using zentrova::testing::TarHeader;
  std::string tail = TarHeader("FILE_ID.DIZ", kBombDiz.size()) + kBombDiz;
  tail.resize(tail.size() + (512 - kBombDiz.size() % 512) % 512 + 1024, '\0');
  const std::string head = TarHeader("data.bin", uint64_t(zeroMiB) << 20);
  struct archive* a = archive_write_new();
  std::vector<char> out(8 << 20);
  size_t used = 0;
  archive_write_add_filter_xz(a);
  archive_write_set_format_raw(a);
  archive_write_set_bytes_in_last_block(a, 1);
  archive_write_open_memory(a, out.data(), out.size(), &used);
  struct archive_entry* e = archive_entry_new();
  archive_entry_set_pathname(e, "data");
  archive_entry_set_filetype(e, AE_IFREG);
  archive_entry_set_size(
      e, static_cast<la_int64_t>(head.size() + (uint64_t(zeroMiB) << 20) + tail.size()));
  archive_write_header(a, e);
  archive_write_data(a, head.data(), head.size());
  const std::string zeros(1 << 20, '\0');
  for (int i = 0; i < zeroMiB; ++i) archive_write_data(a, zeros.data(), zeros.size());
  archive_write_data(a, tail.data(), tail.size());
  archive_write_close(a);
  archive_entry_free(e);
  archive_write_free(a);
  return zentrova::testing::WithXzDictionary(std::string(out.data(), used), 35);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zentrova;
  if (argc == 3 && std::strcmp(argv[1], "make") == 0) {
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    Write(dir / "bomb.tar.bz2", testing::Bomb(ARCHIVE_FILTER_BZIP2, 1024));
    Write(dir / "bomb.tar.xz", OneStreamXzBomb(1024));
    Write(dir / "bomb.7z",
          testing::PatchSevenZipHeader(
              testing::WithPlainSevenZipHeader(testing::SevenZipBomb(1024)),
              testing::SevenZipLzmaCoder(8 << 20), testing::SevenZipLzmaCoder(768u << 20)));
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "read") == 0) {
    std::string text;
    ArchiveReadCost cost;
    const auto start = std::chrono::steady_clock::now();
    const ArchiveLookup found = ReadArchiveDescription(argv[2], text, {}, &cost);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%s: %s, %.3f s, peak %.1f MiB, %llu bytes read\n", argv[2],
                found == ArchiveLookup::kFound    ? "found"
                : found == ArchiveLookup::kAbsent ? "absent"
                                                  : "unreadable",
                took.count(), usage.ru_maxrss / 1024.0,
                static_cast<unsigned long long>(cost.bytesRead));
    return 0;
  }
  std::fprintf(stderr, "usage: archive_bombs make DIR | archive_bombs read FILE\n");
  return 2;
}
