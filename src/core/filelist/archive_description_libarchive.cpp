#include "filelist/archive_description.h"

#include <archive.h>
#include <archive_entry.h>
#include <lzma.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <memory>
#include <vector>

#include "base/errors.h"
#include "filelist/archive_demand.h"
#include "filelist/little_endian.h"
#include "filelist/seekable_file.h"

namespace zentrova {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kBlock = 64 << 10;

// The archive's bytes as stored, with what reading them cost and may still cost. A small
// archive is read whole with one call and then served from memory, since its format's
// directory lookups would otherwise read the same few kilobytes several times; an archive
// handed over in memory is served the same way.
struct Source {
  SeekableFile file;
  std::vector<char> buffer;
  std::string_view whole;  // the whole archive, when it is in memory
  bool inMemory = false;
  int64_t size = 0;
  int64_t position = 0;
  uint64_t budget = 0;
  Clock::time_point deadline;
  ArchiveReadCost cost;
  const char* failure = "";

  bool ReadWhole() {
    buffer.resize(static_cast<size_t>(size));
    size_t have = 0;
    while (have < buffer.size()) {
      size_t got = 0;
      try {
        got = file.ReadAt(static_cast<int64_t>(have), buffer.data() + have, buffer.size() - have);
      } catch (const IoError&) {
        return false;  // taken as a damaged archive
      }
      ++cost.reads;
      cost.bytesRead += got;
      if (got == 0) break;
      have += got;
    }
    buffer.resize(have);
    Hold(std::string_view(buffer.data(), buffer.size()));
    return true;
  }

  void Hold(std::string_view bytes) {
    whole = bytes;
    inMemory = true;
    size = static_cast<int64_t>(bytes.size());
  }

  bool OverLimit(const char* why) {
    cost.overBudget = true;
    failure = why;
    return true;
  }
  bool TimeUp() { return Clock::now() >= deadline && OverLimit("time limit reached"); }

  // The bytes from the position on: their count, 0 at the end, -1 at a limit or on a failure
  // (failure says which).
  int64_t Next(const void** block) {
    if (TimeUp()) return -1;
    if (inMemory) {
      const int64_t at = std::clamp<int64_t>(position, 0, size);
      *block = whole.data() + at;
      position = size;
      return size - at;
    }
    if (cost.bytesRead >= budget) {
      OverLimit("read limit reached");
      return -1;
    }
    const size_t want =
        static_cast<size_t>(std::min<uint64_t>(buffer.size(), budget - cost.bytesRead));
    size_t got = 0;
    try {
      got = file.ReadAt(position, buffer.data(), want);
    } catch (const IoError&) {
      // libarchive's way to hear of it; the archive counts as unreadable.
      failure = "read failed";
      return -1;
    }
    ++cost.reads;
    cost.bytesRead += got;
    position += static_cast<int64_t>(got);
    *block = buffer.data();
    return static_cast<int64_t>(got);
  }

  // Up to n bytes at offset, for a look at a header before libarchive reads the archive.
  size_t ReadAt(uint64_t offset, char* out, size_t n) {
    if (inMemory) {
      if (offset >= whole.size()) return 0;
      const std::string_view part = whole.substr(static_cast<size_t>(offset), n);
      std::copy(part.begin(), part.end(), out);
      return part.size();
    }
    const size_t got = file.ReadAt(static_cast<int64_t>(offset), out, n);
    ++cost.reads;
    cost.bytesRead += got;
    return got;
  }

  // The first bytes, to tell a compressed stream by its signature.
  std::string_view Head(std::array<char, 32>& head) {
    if (inMemory) return whole.substr(0, head.size());
    size_t got = 0;
    try {
      got = file.ReadAt(0, head.data(), head.size());
    } catch (const IoError&) {
      return {};  // no signature: the reading that follows fails as it will
    }
    ++cost.reads;
    cost.bytesRead += got;
    return std::string_view(head.data(), got);
  }
};

la_ssize_t ReadBlock(struct archive* a, void* data, const void** block) {
  auto* s = static_cast<Source*>(data);
  const int64_t got = s->Next(block);
  if (got < 0) archive_set_error(a, EFBIG, "%s", s->failure);
  return static_cast<la_ssize_t>(got);
}

la_int64_t SeekTo(struct archive*, void* data, la_int64_t offset, int whence) {
  auto* s = static_cast<Source*>(data);
  ++s->cost.seeks;
  const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->position : s->size;
  if (base + offset < 0) return ARCHIVE_FATAL;
  s->position = base + offset;
  return s->position;
}

// Skipping member data moves the position without reading, so a stored member costs
// nothing; beyond the end the next read finds the archive truncated.
la_int64_t SkipAhead(struct archive*, void* data, la_int64_t request) {
  auto* s = static_cast<Source*>(data);
  if (request <= 0) return 0;
  const int64_t to = std::min<int64_t>(s->position + request, std::max(s->position, s->size));
  ++s->cost.seeks;
  const int64_t skipped = to - s->position;
  s->position = to;
  return skipped;
}

struct ArchiveCloser {
  void operator()(struct archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<struct archive, ArchiveCloser>;

// A compressed stream around the archive (tar.gz, tar.xz ...), told by its signature.
enum class Packing { kNone, kGzip, kBzip2, kCompress, kXz, kLzma, kLzip, kZstd };

Packing PackingOf(std::string_view head) {
  const auto starts = [&](std::string_view magic) { return head.substr(0, magic.size()) == magic; };
  if (starts("\x1f\x8b")) return Packing::kGzip;
  if (starts("\x1f\x9d")) return Packing::kCompress;
  if (starts("BZh") && head.size() > 3 && head[3] >= '1' && head[3] <= '9') return Packing::kBzip2;
  if (starts(std::string_view("\xfd"
                              "7zXZ\0",
                              6)))
    return Packing::kXz;
  if (starts("LZIP")) return Packing::kLzip;
  if (starts("\x28\xb5\x2f\xfd")) return Packing::kZstd;
  // The old .lzma header has no signature: a properties byte, a dictionary size of the shapes
  // its writers use (2^n or 2^n + 2^(n-1)) and an unpacked size, often "unknown".
  if (head.size() >= 13 && static_cast<unsigned char>(head[0]) < 9 * 5 * 5) {
    const uint32_t dict = Le32(head, 1);
    const uint32_t high = Le32(head, 9);
    const bool shaped = dict >= 4096 && ((dict & (dict - 1)) == 0 ||
                                         ((dict & (dict - 1)) & ((dict & (dict - 1)) - 1)) == 0);
    if (shaped && (high == 0xffffffff || high < 0x100)) return Packing::kLzma;
  }
  return Packing::kNone;
}

// Hands out a compressed stream's unpacked bytes.
class Unpacker {
 public:
  virtual ~Unpacker() = default;
  // Up to n bytes into out: their count, 0 at the end, -1 when the stream cannot be unpacked.
  virtual int64_t Unpack(char* out, size_t n) = 0;
};

// gzip, bzip2 and compress with libarchive's own decompressors: their memory is small and
// fixed by the format.
class LibarchiveUnpacker final : public Unpacker {
 public:
  bool Open(Source& source) {
    a_.reset(archive_read_new());
    if (!a_) return false;
    archive_read_support_filter_gzip(a_.get());
    archive_read_support_filter_bzip2(a_.get());
    archive_read_support_filter_compress(a_.get());
    archive_read_support_format_raw(a_.get());
    archive_read_set_callback_data(a_.get(), &source);
    archive_read_set_read_callback(a_.get(), ReadBlock);
    if (archive_read_open1(a_.get()) != ARCHIVE_OK) return false;
    struct archive_entry* entry = nullptr;
    return archive_read_next_header(a_.get(), &entry) == ARCHIVE_OK &&
           archive_filter_count(a_.get()) > 1;
  }
  int64_t Unpack(char* out, size_t n) override {
    const la_ssize_t got = archive_read_data(a_.get(), out, n);
    return got < 0 ? -1 : got;
  }

 private:
  ArchivePtr a_;
};

// xz, lzma and lzip with liblzma, told how much memory it may take: a header asking for a
// larger dictionary is refused before anything is allocated for it.
class LzmaUnpacker final : public Unpacker {
 public:
  explicit LzmaUnpacker(Source& source) : source_(source) {}
  ~LzmaUnpacker() override { lzma_end(&z_); }
  bool Open(Packing packing, uint64_t memory) {
    const lzma_ret r = packing == Packing::kXz ? lzma_stream_decoder(&z_, memory, LZMA_CONCATENATED)
                       : packing == Packing::kLzip
                           ? lzma_lzip_decoder(&z_, memory, LZMA_CONCATENATED)
                           : lzma_alone_decoder(&z_, memory);
    return r == LZMA_OK;
  }
  int64_t Unpack(char* out, size_t n) override {
    if (end_) return 0;
    z_.next_out = reinterpret_cast<uint8_t*>(out);
    z_.avail_out = n;
    while (z_.avail_out == n) {
      if (z_.avail_in == 0 && !inputEnd_) {
        const void* block = nullptr;
        const int64_t got = source_.Next(&block);
        if (got < 0) return -1;
        inputEnd_ = got == 0;
        z_.next_in = static_cast<const uint8_t*>(block);
        z_.avail_in = static_cast<size_t>(got);
      }
      const lzma_ret r = lzma_code(&z_, inputEnd_ ? LZMA_FINISH : LZMA_RUN);
      if (r == LZMA_STREAM_END) {
        end_ = true;
        break;
      }
      if (r == LZMA_MEMLIMIT_ERROR) source_.OverLimit("dictionary too large");
      if (r != LZMA_OK) return -1;
    }
    return static_cast<int64_t>(n - z_.avail_out);
  }

 private:
  Source& source_;
  lzma_stream z_ = LZMA_STREAM_INIT;
  bool inputEnd_ = false;
  bool end_ = false;
};

// zstd with libzstd, its window kept within the allowed memory.
class ZstdUnpacker final : public Unpacker {
 public:
  explicit ZstdUnpacker(Source& source) : source_(source) {}
  ~ZstdUnpacker() override { ZSTD_freeDCtx(z_); }
  bool Open(uint64_t memory) {
    z_ = ZSTD_createDCtx();
    if (z_ == nullptr) return false;
    int windowLog = 10;  // the format's smallest window
    while (windowLog < 31 && (uint64_t{1} << (windowLog + 1)) <= memory) ++windowLog;
    return !ZSTD_isError(ZSTD_DCtx_setParameter(z_, ZSTD_d_windowLogMax, windowLog));
  }
  int64_t Unpack(char* out, size_t n) override {
    ZSTD_outBuffer o{out, n, 0};
    for (;;) {
      const size_t r = ZSTD_decompressStream(z_, &o, &in_);
      if (ZSTD_isError(r)) {
        if (ZSTD_getErrorCode(r) == ZSTD_error_frameParameter_windowTooLarge) {
          source_.OverLimit("window too large");
        }
        return -1;
      }
      frameDone_ = r == 0;
      if (o.pos > 0) return static_cast<int64_t>(o.pos);
      if (in_.pos < in_.size) continue;
      const void* block = nullptr;
      const int64_t got = source_.Next(&block);
      if (got < 0) return -1;
      // A stream that stops inside a frame is truncated.
      if (got == 0) return frameDone_ ? 0 : -1;
      in_ = ZSTD_inBuffer{block, static_cast<size_t>(got), 0};
    }
  }

 private:
  Source& source_;
  ZSTD_DCtx* z_ = nullptr;
  ZSTD_inBuffer in_{nullptr, 0, 0};
  bool frameDone_ = false;
};

std::unique_ptr<Unpacker> OpenUnpacker(Packing packing, Source& source, uint64_t memory) {
  switch (packing) {
    case Packing::kNone:
      return nullptr;
    case Packing::kGzip:
    case Packing::kBzip2:
    case Packing::kCompress: {
      auto u = std::make_unique<LibarchiveUnpacker>();
      return u->Open(source) ? std::move(u) : nullptr;
    }
    case Packing::kXz:
    case Packing::kLzma:
    case Packing::kLzip: {
      auto u = std::make_unique<LzmaUnpacker>(source);
      return u->Open(packing, memory) ? std::move(u) : nullptr;
    }
    case Packing::kZstd: {
      auto u = std::make_unique<ZstdUnpacker>(source);
      return u->Open(memory) ? std::move(u) : nullptr;
    }
  }
  return nullptr;
}

// The unpacked stream as the archive reader sees it: every byte counted against its limit,
// skipped members included, and the clock looked at between pieces.
struct Unpacked {
  Unpacker* unpacker = nullptr;
  Source* source = nullptr;
  uint64_t limit = 0;
  std::vector<char> buffer = std::vector<char>(kBlock);
};

la_ssize_t ReadUnpacked(struct archive* a, void* data, const void** block) {
  auto* u = static_cast<Unpacked*>(data);
  Source& s = *u->source;
  if (s.TimeUp() || (s.cost.bytesUnpacked >= u->limit && s.OverLimit("unpack limit reached"))) {
    archive_set_error(a, EFBIG, "%s", s.failure);
    return -1;
  }
  const size_t want =
      static_cast<size_t>(std::min<uint64_t>(u->buffer.size(), u->limit - s.cost.bytesUnpacked));
  const int64_t got = u->unpacker->Unpack(u->buffer.data(), want);
  if (got < 0) {
    archive_set_error(a, EIO, "cannot unpack the stream");
    return -1;
  }
  s.cost.bytesUnpacked += static_cast<uint64_t>(got);
  *block = u->buffer.data();
  return static_cast<la_ssize_t>(got);
}

constexpr std::string_view kRar4Signature("Rar!\x1a\x07\x00", 7);
constexpr std::string_view kRar5Signature("Rar!\x1a\x07\x01\x00", 8);

bool IsRar(std::string_view head) {
  return head.substr(0, kRar4Signature.size()) == kRar4Signature ||
         head.substr(0, kRar5Signature.size()) == kRar5Signature;
}

// Whether the archive is a solid RAR, whose members libarchive decodes to skip them (in
// another RAR it seeks past them): a flag of the main header, which follows the signature.
bool IsSolidRar(std::string_view head) {
  const auto byte = [&head](size_t at) {
    return at < head.size() ? static_cast<unsigned char>(head[at]) : 0u;
  };
  if (head.substr(0, kRar4Signature.size()) == kRar4Signature) {
    // Its CRC (2 bytes), type 0x73 and flags, of which 0x0008 marks a solid archive
    // (libarchive 3.6 reads no solid RAR 4 at all; a later one does).
    return byte(9) == 0x73 && (byte(10) & 0x08) != 0;
  }
  if (head.substr(0, kRar5Signature.size()) != kRar5Signature) return false;
  // Its CRC (4 bytes), then numbers of seven bits a byte, the low ones first: the size, the
  // type (1), the header's flags, the sizes of the extra and data areas when the flags say
  // so, and the archive's flags, of which 0x04 marks a solid archive.
  size_t at = kRar5Signature.size() + 4;
  const auto number = [&]() {
    uint64_t value = 0;
    for (int shift = 0; shift < 64 && at < head.size(); shift += 7) {
      const unsigned b = byte(at++);
      value |= uint64_t{b & 0x7Fu} << shift;
      if ((b & 0x80) == 0) return value;
    }
    return uint64_t{0};
  };
  number();  // the header's size
  if (number() != 1) return false;
  const uint64_t flags = number();
  if ((flags & 0x01) != 0) number();
  if ((flags & 0x02) != 0) number();
  return (number() & 0x04) != 0;
}

bool IsDescriptionMember(struct archive_entry* entry) {
  if (archive_entry_filetype(entry) != AE_IFREG) return false;
  const char* name = archive_entry_pathname(entry);
  if (name == nullptr) name = archive_entry_pathname_utf8(entry);
  return name != nullptr && IsDescriptionMemberName(name);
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

// Reads the member's data through to its end, for nothing.
bool ReadThrough(struct archive* a) {
  char chunk[kBlock];
  for (;;) {
    const la_ssize_t got = archive_read_data(a, chunk, sizeof chunk);
    if (got <= 0) return got == 0;
  }
}

// What walking an archive's entries costs besides reading the member.
struct Walk {
  // The entries from readFrom up to readTo (by their place) are read through, not skipped.
  size_t readFrom = 0;
  size_t readTo = 0;
  // Skipping an entry decodes it (a solid RAR): the sizes skipped count against the limit
  // of unpacked bytes.
  bool skipDecodes = false;
};

// Walks the archive's top level to the first description member and reads it.
ArchiveLookup FindMember(struct archive* a, Source& source, const ArchiveReadLimits& limits,
                         bool packed, std::string& text, const Walk& walk = {}) {
  bool first = true;
  uint64_t skipped = 0;
  for (size_t index = 0;; ++index) {
    struct archive_entry* entry = nullptr;
    const int r = archive_read_next_header(a, &entry);
    if (r == ARCHIVE_EOF) return ArchiveLookup::kAbsent;
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return ArchiveLookup::kUnreadable;
    if (first && !packed) {
      first = false;
      if (!Seekable(a)) {
        source.budget = limits.streamBytes;
        if (source.cost.bytesRead > source.budget) return ArchiveLookup::kUnreadable;
      } else {
        source.budget = limits.seekableBytes;
      }
    }
    if (!IsDescriptionMember(entry)) {
      if (walk.skipDecodes) {
        skipped += static_cast<uint64_t>(std::max<la_int64_t>(archive_entry_size(entry), 0));
        if (skipped > limits.unpackedBytes) {
          source.OverLimit("unpack limit reached");
          return ArchiveLookup::kUnreadable;
        }
      }
      if (index >= walk.readFrom && index < walk.readTo && !ReadThrough(a)) {
        return ArchiveLookup::kUnreadable;
      }
      continue;
    }
    if (archive_entry_is_encrypted(entry)) return ArchiveLookup::kUnreadable;
    if (!ReadMember(a, limits.memberBytes, text)) {
      text.clear();
      return ArchiveLookup::kUnreadable;
    }
    return ArchiveLookup::kFound;
  }
}

// A compressed stream: unpacked by a decompressor of its own whose every byte is counted,
// holding a tar or cpio archive (read from its start, so nothing is sought).
ArchiveLookup ReadPacked(Packing packing, Source& source, const ArchiveReadLimits& limits,
                         std::string& text) {
  source.budget = limits.streamBytes;
  const std::unique_ptr<Unpacker> unpacker = OpenUnpacker(packing, source, limits.decoderMemory);
  if (!unpacker) return ArchiveLookup::kUnreadable;
  Unpacked unpacked;
  unpacked.unpacker = unpacker.get();
  unpacked.source = &source;
  unpacked.limit = limits.unpackedBytes;
  ArchivePtr a(archive_read_new());
  if (!a) return ArchiveLookup::kUnreadable;
  archive_read_support_format_tar(a.get());
  archive_read_support_format_cpio(a.get());
  archive_read_set_callback_data(a.get(), &unpacked);
  archive_read_set_read_callback(a.get(), ReadUnpacked);
  if (archive_read_open1(a.get()) != ARCHIVE_OK) return ArchiveLookup::kUnreadable;
  return FindMember(a.get(), source, limits, true, text);
}

// A look at the archive's own tables before libarchive reads it, for the formats whose
// decoding before the member it cannot bound itself (7z, cabinets); the others fit.
ArchiveDemand DemandOf(Source& source, std::string_view head, const ArchiveReadLimits& limits) {
  const ReadAtFunction read = [&source](uint64_t at, char* out, size_t n) {
    return source.ReadAt(at, out, n);
  };
  const auto size = static_cast<uint64_t>(source.size);
  if (IsSevenZipSignature(head)) return SevenZipDemandOf(read, size, limits);
  if (IsCabinetSignature(head)) return CabinetDemandOf(read, size, limits);
  ArchiveDemand fits;
  fits.verdict = ArchiveDemand::Verdict::kFits;
  return fits;
}

ArchiveLookup ReadPlain(Source& source, const ArchiveReadLimits& limits, std::string& text,
                        std::string_view head) {
  // A 7z, RAR or cabinet archive behind a program (a self-extractor) is not looked into, as
  // its tables are not where they are looked for.
  const ArchiveDemand demand = DemandOf(source, head, limits);
  if (demand.verdict == ArchiveDemand::Verdict::kTooMuch) {
    source.OverLimit("the archive's tables ask for too much");
  }
  if (demand.verdict != ArchiveDemand::Verdict::kFits) return ArchiveLookup::kUnreadable;
  // Until the format is known, the larger allowance: a ZIP's directory is read on opening.
  source.budget = std::max(limits.streamBytes, limits.seekableBytes);
  ArchivePtr a(archive_read_new());
  if (!a) return ArchiveLookup::kUnreadable;
  // Formats by name, no decompressors: a compressed stream is unpacked by ReadPacked. ZIP
  // only by its directory at the end, which makes a large archive cost a few reads.
  archive_read_support_format_zip_seekable(a.get());
  if (IsSevenZipSignature(head)) archive_read_support_format_7zip(a.get());
  if (IsRar(head)) {
    archive_read_support_format_rar(a.get());
    archive_read_support_format_rar5(a.get());
  }
  archive_read_support_format_tar(a.get());
  if (IsCabinetSignature(head)) archive_read_support_format_cab(a.get());
  archive_read_support_format_lha(a.get());
  archive_read_support_format_cpio(a.get());
  archive_read_set_callback_data(a.get(), &source);
  archive_read_set_read_callback(a.get(), ReadBlock);
  archive_read_set_seek_callback(a.get(), SeekTo);
  archive_read_set_skip_callback(a.get(), SkipAhead);
  if (archive_read_open1(a.get()) != ARCHIVE_OK) return ArchiveLookup::kUnreadable;
  return FindMember(a.get(), source, limits, false, text,
                    Walk{demand.readFrom, demand.readTo, IsSolidRar(head)});
}

ArchiveLookup Read(Source& source, const ArchiveReadLimits& limits, std::string& text) {
  std::array<char, 32> head{};
  const std::string_view bytes = source.Head(head);
  const Packing packing = PackingOf(bytes);
  return packing == Packing::kNone ? ReadPlain(source, limits, text, bytes)
                                   : ReadPacked(packing, source, limits, text);
}

ArchiveLookup Finish(ArchiveLookup result, const Source& source, std::string& text,
                     ArchiveReadCost* cost) {
  if (result != ArchiveLookup::kFound) text.clear();
  if (cost != nullptr) *cost = source.cost;
  return result;
}

}  // namespace

ArchiveLookup ReadArchiveDescription(const std::string& path, std::string& text,
                                     const ArchiveReadLimits& limits, ArchiveReadCost* cost) {
  text.clear();
  Source source;
  source.deadline = Clock::now() + limits.time;
  if (!source.file.Open(path)) return Finish(ArchiveLookup::kUnreadable, source, text, cost);
  source.size = source.file.Size();
  if (source.size <= static_cast<int64_t>(kBlock)) {
    if (!source.ReadWhole()) return Finish(ArchiveLookup::kUnreadable, source, text, cost);
  } else {
    source.buffer.resize(kBlock);
  }
  return Finish(Read(source, limits, text), source, text, cost);
}

ArchiveLookup ReadArchiveDescriptionBytes(std::string_view bytes, std::string& text,
                                          const ArchiveReadLimits& limits, ArchiveReadCost* cost) {
  text.clear();
  Source source;
  source.deadline = Clock::now() + limits.time;
  source.Hold(bytes);
  source.cost.bytesRead = bytes.size();
  source.cost.reads = 1;
  return Finish(Read(source, limits, text), source, text, cost);
}

}  // namespace zentrova
