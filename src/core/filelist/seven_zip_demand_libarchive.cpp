#include "filelist/archive_demand.h"

#include <lzma.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "filelist/little_endian.h"

namespace zentrova {
namespace {

// Thrown while reading the header; caught once, in SevenZipDemandOf.
struct Malformed {};
struct TooMuch {};

constexpr std::string_view kSignature("7z\xBC\xAF\x27\x1C", 6);
constexpr size_t kSignatureHeaderSize = 32;

// Property identifiers of the header.
enum : uint8_t {
  kEnd = 0x00,
  kHeader = 0x01,
  kArchiveProperties = 0x02,
  kAdditionalStreamsInfo = 0x03,
  kMainStreamsInfo = 0x04,
  kFilesInfo = 0x05,
  kPackInfo = 0x06,
  kUnpackInfo = 0x07,
  kSubStreamsInfo = 0x08,
  kSize = 0x09,
  kCrc = 0x0A,
  kFolder = 0x0B,
  kCodersUnpackSize = 0x0C,
  kNumUnpackStream = 0x0D,
  kEmptyStream = 0x0E,
  kEmptyFile = 0x0F,
  kName = 0x11,
  kAttributes = 0x15,
  kEncodedHeader = 0x17,
};

// Coder identifiers whose memory depends on their properties or sizes.
constexpr uint64_t kLzma = 0x030101;
constexpr uint64_t kLzma2 = 0x21;
constexpr uint64_t kPpmd = 0x030401;
constexpr uint64_t kBcj2 = 0x0303011B;
constexpr uint64_t kZstd = 0x04F71101;
// What libzstd allows a frame's window by default; the frame, not the header, says its size.
constexpr uint64_t kZstdWindow = uint64_t{1} << 27;

uint64_t AddOrThrow(uint64_t a, uint64_t b) {
  if (b > std::numeric_limits<uint64_t>::max() - a) throw Malformed{};
  return a + b;
}

// The memory libarchive takes for the header's tables, as far as the counts in it tell:
// about what its structures of a pack stream, folder, stream and file take, with their
// allocations. A header of a few megabytes can ask for millions of minimal folders.
constexpr uint64_t kPackStreamCost = 32;
constexpr uint64_t kFolderCost = 256;
constexpr uint64_t kStreamCost = 16;
constexpr uint64_t kFileCost = 128;

// What is left of the memory allowed; the tables are charged as their counts are read,
// before anything is allocated for them.
class Budget {
 public:
  explicit Budget(uint64_t bytes) : left_(bytes) {}
  void Charge(uint64_t count, uint64_t each) {
    if (count > left_ / each) throw TooMuch{};
    left_ -= count * each;
  }
  uint64_t Left() const { return left_; }

 private:
  uint64_t left_;
};

// Reads the header's bytes; every shortfall is a malformed header.
class Cursor {
 public:
  Cursor(std::string_view bytes, Budget& budget) : bytes_(bytes), budget_(budget) {}

  Budget& budget() { return budget_; }

  size_t Left() const { return bytes_.size() - at_; }

  uint8_t Byte() {
    if (at_ >= bytes_.size()) throw Malformed{};
    return static_cast<uint8_t>(bytes_[at_++]);
  }

  void Expect(uint8_t id) {
    if (Byte() != id) throw Malformed{};
  }

  std::string_view Take(uint64_t n) {
    if (n > Left()) throw Malformed{};
    const std::string_view part = bytes_.substr(at_, static_cast<size_t>(n));
    at_ += static_cast<size_t>(n);
    return part;
  }

  uint32_t Le32() { return zentrova::Le32(Take(4), 0); }

  // A name: UTF-16LE code units up to a zero one, which is passed.
  std::string_view Utf16z() {
    const size_t from = at_;
    for (;;) {
      const std::string_view unit = Take(2);
      if (unit[0] == '\0' && unit[1] == '\0') return bytes_.substr(from, at_ - 2 - from);
    }
  }

  // The format's variable-length number: the leading one bits of the first byte tell how many
  // bytes follow, the rest of it is the top of the value.
  uint64_t Number() {
    const uint8_t first = Byte();
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
      const unsigned mask = 0x80u >> i;
      if ((first & mask) == 0) return value | (uint64_t{first & (mask - 1u)} << (8 * i));
      value |= uint64_t{Byte()} << (8 * i);
    }
    return value;
  }

  // A count of things of at least a byte each, so that no count asks for more than is there.
  size_t Count() {
    const uint64_t n = Number();
    if (n > Left()) throw Malformed{};
    return static_cast<size_t>(n);
  }

  std::vector<bool> Bits(size_t n) {
    const std::string_view b = Take((uint64_t{n} + 7) / 8);
    std::vector<bool> bits(n);
    for (size_t i = 0; i < n; ++i)
      bits[i] = (static_cast<unsigned char>(b[i / 8]) & (0x80u >> (i % 8))) != 0;
    return bits;
  }

  // A list of CRCs of n things, some of which may have none: which ones have one.
  std::vector<bool> Digests(size_t n) {
    std::vector<bool> defined = Byte() != 0 ? std::vector<bool>(n, true) : Bits(n);
    Take(uint64_t{4} * static_cast<uint64_t>(std::count(defined.begin(), defined.end(), true)));
    return defined;
  }

 private:
  std::string_view bytes_;
  Budget& budget_;
  size_t at_ = 0;
};

struct Coder {
  uint64_t id = 0;
  std::string_view properties;
  uint64_t inStreams = 1;
  uint64_t outStreams = 1;
};

struct Folder {
  std::vector<Coder> coders;
  std::vector<uint64_t> unpackSizes;  // one per out stream of its coders
  std::vector<uint64_t> boundOuts;    // out streams that feed another coder
  size_t packedStreams = 1;
  bool crcDefined = false;

  // The folder's output: the one out stream that feeds no other coder.
  size_t OutputIndex() const {
    for (size_t i = 0; i < unpackSizes.size(); ++i) {
      if (std::find(boundOuts.begin(), boundOuts.end(), i) == boundOuts.end()) return i;
    }
    throw Malformed{};
  }
  uint64_t Size() const { return unpackSizes[OutputIndex()]; }

  // What libarchive allocates to decode it: dictionaries and models, and for BCJ2 its side
  // streams, held whole (the outputs of its coders but the folder's and the main one, the
  // largest).
  uint64_t Memory() const {
    uint64_t memory = 0;
    bool bcj2 = false;
    for (const Coder& c : coders) {
      memory = AddOrThrow(memory, CoderMemory(c));
      bcj2 = bcj2 || c.id == kBcj2;
    }
    if (bcj2) {
      std::vector<uint64_t> sides = unpackSizes;
      sides.erase(sides.begin() + static_cast<std::ptrdiff_t>(OutputIndex()));
      std::sort(sides.begin(), sides.end());
      if (!sides.empty()) sides.pop_back();
      for (const uint64_t side : sides) memory = AddOrThrow(memory, side);
    }
    return memory;
  }

  static uint64_t CoderMemory(const Coder& c) {
    switch (c.id) {
      case kLzma:
      case kPpmd:
        if (c.properties.size() < 5) throw Malformed{};
        return Le32(c.properties, 1);
      case kLzma2: {
        if (c.properties.empty()) throw Malformed{};
        const unsigned p = static_cast<unsigned char>(c.properties[0]);
        if (p > 40) throw Malformed{};
        return p == 40 ? 0xFFFFFFFFu : uint64_t{2u | (p & 1u)} << (p / 2 + 11);
      }
      case kZstd:
        return kZstdWindow;
      default:
        return 0;  // copy, deflate, bzip2, the branch filters: small and fixed
    }
  }
};

// Pack streams, folders and the files' streams within them.
struct Streams {
  uint64_t packPosition = 0;
  std::vector<uint64_t> packSizes;
  std::vector<Folder> folders;
  std::vector<uint64_t> streamSizes;  // each file's stream, folder after folder
  std::vector<size_t> streamFolders;  // the folder of each
};

Folder ReadFolder(Cursor& c) {
  Folder f;
  const size_t coders = c.Count();
  if (coders == 0 || coders > 4) throw Malformed{};  // libarchive decodes no more
  uint64_t ins = 0;
  uint64_t outs = 0;
  for (size_t i = 0; i < coders; ++i) {
    Coder coder;
    const uint8_t flags = c.Byte();
    if ((flags & 0x80) != 0) throw Malformed{};  // alternative methods: never written
    const std::string_view id = c.Take(flags & 0x0F);
    if (id.size() > 8) throw Malformed{};
    for (const char b : id) coder.id = (coder.id << 8) | static_cast<unsigned char>(b);
    if ((flags & 0x10) != 0) {
      coder.inStreams = c.Number();
      coder.outStreams = c.Number();
      if (coder.inStreams > 64 || coder.outStreams == 0 || coder.outStreams > 64) throw Malformed{};
    }
    if ((flags & 0x20) != 0) coder.properties = c.Take(c.Number());
    ins += coder.inStreams;
    outs += coder.outStreams;
    f.coders.push_back(coder);
  }
  if (outs > c.Left()) throw Malformed{};  // each has its size written below
  for (uint64_t i = 0; i + 1 < outs; ++i) {
    c.Number();  // the in stream it feeds
    f.boundOuts.push_back(c.Number());
  }
  if (ins < outs) throw Malformed{};
  f.packedStreams = static_cast<size_t>(ins - (outs - 1));
  if (f.packedStreams > 1) {
    for (size_t i = 0; i < f.packedStreams; ++i) c.Number();
  }
  f.unpackSizes.resize(static_cast<size_t>(outs));
  return f;
}

void ReadPackInfo(Cursor& c, Streams& s) {
  s.packPosition = c.Number();
  const size_t n = c.Count();
  c.budget().Charge(n, kPackStreamCost);
  for (uint8_t id = c.Byte(); id != kEnd; id = c.Byte()) {
    if (id == kSize) {
      for (size_t i = 0; i < n; ++i) s.packSizes.push_back(c.Number());
    } else if (id == kCrc) {
      c.Digests(n);
    } else {
      throw Malformed{};
    }
  }
  if (s.packSizes.size() != n) throw Malformed{};
}

void ReadUnpackInfo(Cursor& c, Streams& s) {
  c.Expect(kFolder);
  const size_t n = c.Count();
  c.budget().Charge(n, kFolderCost);
  if (c.Byte() != 0) throw Malformed{};  // folders kept elsewhere: never written
  for (size_t i = 0; i < n; ++i) s.folders.push_back(ReadFolder(c));
  c.Expect(kCodersUnpackSize);
  for (Folder& f : s.folders) {
    for (uint64_t& size : f.unpackSizes) size = c.Number();
  }
  for (uint8_t id = c.Byte(); id != kEnd; id = c.Byte()) {
    if (id != kCrc) throw Malformed{};
    const std::vector<bool> defined = c.Digests(n);
    for (size_t i = 0; i < n; ++i) s.folders[i].crcDefined = defined[i];
  }
}

void ReadSubStreamsInfo(Cursor& c, Streams& s) {
  std::vector<uint64_t> counts(s.folders.size(), 1);
  uint8_t id = c.Byte();
  if (id == kNumUnpackStream) {
    uint64_t extra = 0;
    for (uint64_t& n : counts) {
      n = c.Number();
      // Each stream but a folder's last has its size written below.
      if (n > 1) extra = AddOrThrow(extra, n - 1);
      if (extra > c.Left()) throw Malformed{};
    }
    c.budget().Charge(extra, kStreamCost);
    id = c.Byte();
  }
  const bool sized = id == kSize;
  for (size_t f = 0; f < s.folders.size(); ++f) {
    if (counts[f] == 0) continue;
    if (counts[f] > 1 && !sized) throw Malformed{};
    uint64_t sum = 0;
    for (uint64_t i = 0; i + 1 < counts[f]; ++i) {
      const uint64_t size = c.Number();
      sum = AddOrThrow(sum, size);
      s.streamSizes.push_back(size);
      s.streamFolders.push_back(f);
    }
    const uint64_t whole = s.folders[f].Size();
    if (sum > whole) throw Malformed{};
    s.streamSizes.push_back(whole - sum);
    s.streamFolders.push_back(f);
  }
  if (sized) id = c.Byte();
  for (; id != kEnd; id = c.Byte()) {
    if (id != kCrc) throw Malformed{};
    uint64_t unknown = 0;
    for (size_t f = 0; f < s.folders.size(); ++f) {
      if (counts[f] != 1 || !s.folders[f].crcDefined) unknown += counts[f];
    }
    if (unknown > uint64_t{c.Left()} * 8) throw Malformed{};
    c.Digests(static_cast<size_t>(unknown));
  }
}

Streams ReadStreams(Cursor& c) {
  Streams s;
  uint8_t id = c.Byte();
  if (id == kPackInfo) {
    ReadPackInfo(c, s);
    id = c.Byte();
  }
  if (id == kUnpackInfo) {
    ReadUnpackInfo(c, s);
    id = c.Byte();
  }
  bool subStreams = false;
  if (id == kSubStreamsInfo) {
    ReadSubStreamsInfo(c, s);
    subStreams = true;
    id = c.Byte();
  }
  if (id != kEnd) throw Malformed{};
  if (!subStreams) {
    for (size_t f = 0; f < s.folders.size(); ++f) {
      s.streamSizes.push_back(s.folders[f].Size());
      s.streamFolders.push_back(f);
    }
  }
  uint64_t packed = 0;
  for (const Folder& f : s.folders) packed += f.packedStreams;
  if (packed > s.packSizes.size()) throw Malformed{};
  return s;
}

struct File {
  bool stream = true;
  bool link = false;    // a symbolic link, whose target libarchive reads with the header
  bool member = false;  // the description: a regular file of that name at the top level
};

// The name as the description's name is compared: ASCII or nothing.
std::string AsciiName(std::string_view utf16) {
  std::string name;
  for (size_t i = 0; i + 1 < utf16.size(); i += 2) {
    const unsigned unit = static_cast<unsigned char>(utf16[i]) |
                          (unsigned{static_cast<unsigned char>(utf16[i + 1])} << 8);
    if (unit >= 0x80) return {};
    name.push_back(static_cast<char>(unit));
  }
  return name;
}

std::vector<File> ReadFiles(Cursor& c) {
  const size_t n = c.Count();
  c.budget().Charge(n, kFileCost);
  std::vector<File> files(n);
  std::vector<bool> emptyStream(n, false);
  std::vector<bool> emptyFile;
  std::vector<bool> directory(n, false);
  std::vector<bool> named(n, false);
  for (uint64_t type = c.Number(); type != kEnd; type = c.Number()) {
    Cursor p(c.Take(c.Number()), c.budget());
    if (type == kEmptyStream) {
      emptyStream = p.Bits(n);
    } else if (type == kEmptyFile) {
      emptyFile =
          p.Bits(static_cast<size_t>(std::count(emptyStream.begin(), emptyStream.end(), true)));
    } else if (type == kName) {
      if (p.Byte() != 0) throw Malformed{};  // names kept elsewhere: never written
      for (size_t i = 0; i < n; ++i) named[i] = IsDescriptionMemberName(AsciiName(p.Utf16z()));
    } else if (type == kAttributes) {
      const std::vector<bool> defined = p.Byte() != 0 ? std::vector<bool>(n, true) : p.Bits(n);
      if (p.Byte() != 0) throw Malformed{};
      for (size_t i = 0; i < n; ++i) {
        if (!defined[i]) continue;
        const uint32_t attributes = p.Le32();
        directory[i] = (attributes & 0x10) != 0;
        // A Unix mode in the high half, flagged by 0x8000.
        files[i].link = (attributes & 0x8000) != 0 && ((attributes >> 16) & 0xF000) == 0xA000;
      }
    }
  }
  size_t empty = 0;
  for (size_t i = 0; i < n; ++i) {
    File& f = files[i];
    f.stream = !emptyStream[i];
    if (!f.stream) {
      // An empty stream is a folder unless it is marked an empty file.
      if (empty >= emptyFile.size() || !emptyFile[empty]) directory[i] = true;
      ++empty;
    }
    f.link = f.link && !directory[i];
    f.member = named[i] && !directory[i] && !f.link;
  }
  return files;
}

// The header: what libarchive reads before it hands out the first entry.
struct Header {
  Streams streams;
  std::vector<File> files;
};

Header ReadHeader(Cursor& c) {
  Header h;
  c.Expect(kHeader);
  uint8_t id = c.Byte();
  if (id == kArchiveProperties) {
    for (uint8_t type = c.Byte(); type != kEnd; type = c.Byte()) c.Take(c.Number());
    id = c.Byte();
  }
  if (id == kAdditionalStreamsInfo) {
    ReadStreams(c);
    id = c.Byte();
  }
  if (id == kMainStreamsInfo) {
    h.streams = ReadStreams(c);
    id = c.Byte();
  }
  if (id == kFilesInfo) {
    h.files = ReadFiles(c);
    id = c.Byte();
  }
  if (id != kEnd) throw Malformed{};
  size_t withStream = 0;
  for (const File& f : h.files) withStream += f.stream ? 1 : 0;
  if (withStream != h.streams.streamSizes.size()) throw Malformed{};
  return h;
}

// Walks the files as the reader does up to the description member. Skipped streams cost
// nothing until a stream is read (a link's target, or the member); from then on libarchive
// decodes from the start of that stream's folder through every stream up to the one read.
ArchiveDemand DemandOf(const Header& h) {
  ArchiveDemand d;
  d.verdict = ArchiveDemand::Verdict::kFits;
  const Streams& s = h.streams;
  std::vector<uint64_t> folderStart(s.folders.size(), 0);  // bytes of all streams before it
  std::vector<size_t> folderFirstFile(s.folders.size(), 0);
  uint64_t before = 0;  // all streams before the current one
  size_t stream = 0;
  bool started = false;
  size_t firstFolder = 0;
  size_t decodedUpTo = 0;
  for (size_t i = 0; i < h.files.size(); ++i) {
    const File& f = h.files[i];
    if (!f.stream) {
      if (f.member) break;
      continue;
    }
    const size_t folder = s.streamFolders[stream];
    if (stream == 0 || s.streamFolders[stream - 1] != folder) {
      folderStart[folder] = before;
      folderFirstFile[folder] = i;
    }
    if (f.member || f.link) {
      if (!started) {
        started = true;
        firstFolder = folder;
        decodedUpTo = folder;
        d.memory = std::max(d.memory, s.folders[folder].Memory());
      }
      for (; decodedUpTo < folder; ++decodedUpTo) {
        d.memory = std::max(d.memory, s.folders[decodedUpTo + 1].Memory());
      }
      d.unpacked = before - folderStart[firstFolder];
    }
    if (f.member) {
      d.readFrom = folderFirstFile[folder];
      d.readTo = i;
      break;
    }
    before = AddOrThrow(before, s.streamSizes[stream]);
    ++stream;
  }
  return d;
}

// Decodes a packed header: one folder of one LZMA or LZMA2 coder, as 7z writers make it.
std::string DecodeHeader(const Streams& s, const ReadAtFunction& read, uint64_t headerOffset,
                         const ArchiveReadLimits& limits) {
  if (s.folders.size() != 1 || s.folders[0].coders.size() != 1 || s.packSizes.empty()) {
    throw Malformed{};
  }
  const Folder& folder = s.folders[0];
  const Coder& coder = folder.coders[0];
  if (coder.id != kLzma && coder.id != kLzma2) throw Malformed{};
  if (folder.Memory() > limits.decoderMemory) throw TooMuch{};
  const uint64_t size = folder.Size();
  const uint64_t packedSize = s.packSizes[0];
  if (size > limits.seekableBytes || packedSize > limits.seekableBytes) throw TooMuch{};
  const uint64_t at = AddOrThrow(kSignatureHeaderSize, s.packPosition);
  if (AddOrThrow(at, packedSize) > headerOffset) throw Malformed{};

  std::string packed(static_cast<size_t>(packedSize), '\0');
  if (read(at, packed.data(), packed.size()) != packed.size()) throw Malformed{};

  lzma_filter filters[2] = {{coder.id == kLzma ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA2, nullptr},
                            {LZMA_VLI_UNKNOWN, nullptr}};
  if (lzma_properties_decode(&filters[0], nullptr,
                             reinterpret_cast<const uint8_t*>(coder.properties.data()),
                             coder.properties.size()) != LZMA_OK) {
    throw Malformed{};
  }
  const std::unique_ptr<void, decltype(&std::free)> options(filters[0].options, &std::free);
  if (lzma_raw_decoder_memusage(filters) > limits.decoderMemory) throw TooMuch{};
  lzma_stream z = LZMA_STREAM_INIT;
  if (lzma_raw_decoder(&z, filters) != LZMA_OK) throw Malformed{};
  const std::unique_ptr<lzma_stream, decltype(&lzma_end)> end(&z, &lzma_end);
  std::string header(static_cast<size_t>(size), '\0');
  z.next_in = reinterpret_cast<const uint8_t*>(packed.data());
  z.avail_in = packed.size();
  z.next_out = reinterpret_cast<uint8_t*>(header.data());
  z.avail_out = header.size();
  while (z.avail_out > 0) {
    const lzma_ret r = lzma_code(&z, LZMA_RUN);
    if (r == LZMA_STREAM_END) break;
    if (r != LZMA_OK) throw Malformed{};
  }
  if (z.avail_out != 0) throw Malformed{};
  return header;
}

ArchiveDemand Demand(const ReadAtFunction& read, uint64_t size, const ArchiveReadLimits& limits) {
  char start[kSignatureHeaderSize];
  if (read(0, start, sizeof start) != sizeof start) throw Malformed{};
  const std::string_view signature(start, sizeof start);
  if (!IsSevenZipSignature(signature)) throw Malformed{};
  const uint64_t offset = AddOrThrow(kSignatureHeaderSize, Le64(signature, 12));
  const uint64_t length = Le64(signature, 20);
  if (length > limits.seekableBytes) throw TooMuch{};
  if (AddOrThrow(offset, length) > size || length == 0) throw Malformed{};
  std::string header(static_cast<size_t>(length), '\0');
  if (read(offset, header.data(), header.size()) != header.size()) throw Malformed{};

  // A packed header holds the header, or once more a packed one.
  Budget budget(limits.decoderMemory);
  uint64_t memory = 0;
  for (int depth = 0; !header.empty() && static_cast<uint8_t>(header[0]) == kEncodedHeader;
       ++depth) {
    if (depth == 4) throw Malformed{};
    Cursor c(header, budget);
    c.Byte();
    const Streams packed = ReadStreams(c);
    if (!packed.folders.empty()) memory = std::max(memory, packed.folders[0].Memory());
    header = DecodeHeader(packed, read, offset, limits);
  }
  budget.Charge(header.size(), 1);  // libarchive keeps the header while it reads it
  Cursor c(header, budget);
  const Header h = ReadHeader(c);
  uint64_t packedEnd = AddOrThrow(kSignatureHeaderSize, h.streams.packPosition);
  for (const uint64_t p : h.streams.packSizes) packedEnd = AddOrThrow(packedEnd, p);
  if (packedEnd > offset) throw Malformed{};
  ArchiveDemand d = DemandOf(h);
  // The dictionaries and the tables, which libarchive holds at once.
  d.memory = std::max(d.memory, memory) + (limits.decoderMemory - budget.Left());
  if (d.memory > limits.decoderMemory || d.unpacked > limits.unpackedBytes) {
    d.verdict = ArchiveDemand::Verdict::kTooMuch;
  }
  return d;
}

}  // namespace

bool IsSevenZipSignature(std::string_view head) {
  return head.substr(0, kSignature.size()) == kSignature;
}

ArchiveDemand SevenZipDemandOf(const ReadAtFunction& read, uint64_t size,
                               const ArchiveReadLimits& limits) {
  try {
    return Demand(read, size, limits);
  } catch (const Malformed&) {
  } catch (const IoError&) {
  } catch (const TooMuch&) {
    ArchiveDemand d;
    d.verdict = ArchiveDemand::Verdict::kTooMuch;
    return d;
  }
  return {};
}

}  // namespace zentrova
