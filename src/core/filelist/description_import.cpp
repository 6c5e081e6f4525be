#include "filelist/description_import.h"

#include <system_error>

#include "base/directory_files.h"
#include "base/encoding.h"
#include "base/errors.h"
#include "base/file_text.h"
#include "base/html_text.h"
#include "base/name_rules.h"
#include "base/paths.h"
#include "base/text_lines.h"

namespace zentrova {
namespace {

constexpr std::string_view kDescriptIon = "descript.ion";
// The end of a descript.ion line whose description holds "\n" line breaks.
constexpr std::string_view kMultiLineMark = "\x04\xC2";
// A descript.ion beyond this is no list of descriptions.
constexpr size_t kMaxDescriptIonBytes = 64 << 20;

bool IsRussianLetter(char32_t c) {
  return (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451;
}
bool IsLatinLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsLetter(char32_t c) { return IsRussianLetter(c) || IsLatinLetter(c); }
// Box drawing, blocks and the black square of the DOS code page.
bool IsFrameChar(char32_t c) { return (c >= 0x2500 && c <= 0x259F) || c == 0x25A0; }
bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0x00A0; }

// Marks that Russian texts use in both code pages: quotes, dashes, the ellipsis, the number
// sign, the degree, middle dots, the no-break space.
bool IsCommonMark(char32_t c) {
  switch (c) {
    case 0x00AB:
    case 0x00BB:
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2018:
    case 0x2019:
    case 0x2013:
    case 0x2014:
    case 0x2026:
    case 0x2116:
    case 0x00B0:
    case 0x00B7:
    case 0x2022:
    case 0x2219:
    case 0x00A0:
    case 0x00A9:
      return true;
    default:
      return false;
  }
}

bool IsPunctuation(char32_t c) {
  if (c < 0x80)
    return (c > ' ' && c < '0') || (c > '9' && c < 'A') || (c > 'Z' && c < 'a') ||
           (c > 'z' && c < 0x7F);
  return IsCommonMark(c) || (c >= 0x2010 && c <= 0x205E) || c == 0x221A || c == 0x00A4 ||
         c == 0x00A6 || c == 0x00A7 || c == 0x00B1;
}

std::u32string Decode(std::string_view bytes, TextCharset charset) {
  std::u32string out;
  out.reserve(bytes.size());
  if (charset == TextCharset::kUtf8) {
    for (size_t i = 0; i < bytes.size();) {
      char32_t cp = 0;
      const size_t len = DecodeUtf8At(bytes, i, cp);
      if (len == 0) {
        out.push_back(0xFFFD);
        ++i;
      } else {
        out.push_back(cp);
        i += len;
      }
    }
    return out;
  }
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out.push_back(charset == TextCharset::kCp866 ? Cp866ToUnicode(b) : Cp1251ToUnicode(b));
  }
  return out;
}

std::string Encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) AppendUtf8Char(out, c);
  return out;
}

// How much a decoding reads like text: letters next to letters count for it, frame
// characters count for it only away from letters (a frame is drawn around words, never
// inside them), and every other character outside ASCII counts against it. A run of three
// equal letters is a frame line read in the wrong code page.
int Plausibility(const std::u32string& text, size_t limit) {
  int score = 0;
  for (size_t i = 0; i < text.size() && i < limit; ++i) {
    const char32_t c = text[i];
    if (c < 0x80) continue;
    const char32_t prev = i > 0 ? text[i - 1] : U'\n';
    const char32_t next = i + 1 < text.size() ? text[i + 1] : U'\n';
    if (IsRussianLetter(c)) {
      if (prev == c && next == c) {
        score -= 1;
      } else if (IsRussianLetter(prev) || IsRussianLetter(next)) {
        score += 2;
      }
    } else if (IsFrameChar(c)) {
      score += IsLetter(prev) || IsLetter(next) ? -2 : 1;
    } else if (!IsCommonMark(c)) {
      score -= 1;
    }
  }
  return score;
}

// Drops ESC [ ... final-byte sequences (colours of DOS screens) and control characters but
// tab and the line ends.
std::u32string DropControls(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
      i += 2;
      while (i < text.size() && !(text[i] >= 0x40 && text[i] <= 0x7E)) ++i;
      continue;
    }
    const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
    if (control && c != '\t' && c != '\r' && c != '\n') continue;
    out.push_back(c);
  }
  return out;
}

// A line of frame characters, blocks and punctuation only (and at least one of them).
bool IsFrameLine(std::u32string_view line) {
  bool any = false;
  for (const char32_t c : line) {
    if (IsBlank(c)) continue;
    if (!IsFrameChar(c) && !IsPunctuation(c)) return false;
    any = true;
  }
  return any;
}

// Strips frame characters at either end of a line, with the blanks beside them, and the
// blanks at its end.
std::u32string_view TrimLine(std::u32string_view line) {
  size_t start = 0;
  bool frame = false;
  while (start < line.size() && (IsBlank(line[start]) || IsFrameChar(line[start]))) {
    frame = frame || IsFrameChar(line[start]);
    ++start;
  }
  if (!frame) start = 0;
  size_t end = line.size();
  while (end > start && (IsBlank(line[end - 1]) || IsFrameChar(line[end - 1]))) --end;
  return line.substr(start, end - start);
}

// The lines of UTF-8 text, cleaned as CleanDescriptionLines says.
std::vector<std::string> CleanLines(std::string_view utf8) {
  std::vector<std::string> lines;
  size_t blanks = 0;  // blank lines seen since the last line kept
  for (LineCursor cursor(utf8, LineEnds::kAny, CtrlZ::kIsText); !cursor.AtEnd();) {
    const std::u32string line = DropControls(Decode(cursor.ReadLine(), TextCharset::kUtf8));
    if (IsFrameLine(line)) continue;
    const std::u32string_view kept = TrimLine(line);
    if (kept.empty()) {
      ++blanks;
      continue;
    }
    if (!lines.empty()) lines.insert(lines.end(), blanks, std::string());
    blanks = 0;
    lines.push_back(Encode(kept));
  }
  return lines;
}

// Bytes from outside as UTF-8: a byte-order mark says UTF-8, else the charset is guessed.
std::string DecodeWithBom(std::string_view bytes) {
  const std::string_view text = SkipUtf8Bom(bytes);
  if (text.size() != bytes.size()) return Encode(Decode(text, TextCharset::kUtf8));
  return Encode(Decode(bytes, GuessCharset(bytes)));
}

// The bytes of a descript.ion file; none when it does not open or is too large to be one.
bool ReadDescriptIon(const std::string& path, std::string& bytes) {
  WholeFile file = ReadWholeFile(path, kMaxDescriptIonBytes);
  bytes = file.Opened() && file.whole ? std::move(file.text) : std::string();
  return file.Opened() && file.whole;
}

}  // namespace

TextCharset GuessCharset(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return TextCharset::kUtf8;
  return GuessForeignCharset(bytes);
}

TextCharset GuessForeignCharset(std::string_view bytes) {
  // The first 64 KiB tell enough.
  constexpr size_t kSample = kCharsetSample;
  const std::string_view sample = bytes.substr(0, kSample);
  const int dos = Plausibility(Decode(sample, TextCharset::kCp866), kSample);
  const int windows = Plausibility(Decode(sample, TextCharset::kCp1251), kSample);
  // Most texts of this kind come from DOS disks: a tie goes to code page 866.
  return windows > dos ? TextCharset::kCp1251 : TextCharset::kCp866;
}

std::string DecodeForeignText(std::string_view bytes) { return DecodeWithBom(bytes); }

std::vector<std::string> CleanDescriptionLines(std::string_view utf8) { return CleanLines(utf8); }

std::string DescriptionFileText(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out.append(line).append("\r\n");
  return out;
}

namespace {

// Calls fn(line, multiLine) for each raw line of a descript.ion, without its end and its
// multi-line mark (whose 0xC2 would otherwise make every such file invalid UTF-8).
template <typename Fn>
void ForEachRawLine(std::string_view text, Fn fn) {
  for (LineCursor cursor(text, LineEnds::kAny, CtrlZ::kIsText); !cursor.AtEnd();) {
    std::string_view line = cursor.ReadLine();
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    const bool multiLine = line.ends_with(kMultiLineMark);
    if (multiLine) line.remove_suffix(kMultiLineMark.size());
    fn(line, multiLine);
  }
}

// The file name of one line (UTF-8) and its description lines (cleaned); false when the line
// names no file.
bool ParseEntry(std::string_view raw, bool multiLine, TextCharset charset, std::string& name,
                std::vector<std::string>& lines) {
  const std::u32string line = Decode(raw, charset);
  std::u32string_view rest(line);
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  if (rest.empty()) return false;
  std::u32string_view nameText;
  if (rest.front() == '"') {
    const size_t close = rest.find('"', 1);
    if (close == std::u32string_view::npos) return false;  // no name
    nameText = rest.substr(1, close - 1);
    rest.remove_prefix(close + 1);
  } else {
    size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    nameText = rest.substr(0, end);
    rest.remove_prefix(end);
  }
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  if (nameText.empty()) return false;
  std::u32string text;
  text.reserve(rest.size());
  for (size_t i = 0; i < rest.size(); ++i) {
    if (multiLine && rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == 'n') {
      text.push_back('\n');
      ++i;
    } else {
      text.push_back(rest[i]);
    }
  }
  name = Encode(nameText);
  lines = CleanLines(Encode(text));
  return true;
}

}  // namespace

DescriptIonTable::DescriptIonTable(std::string_view bytes) {
  const std::string_view unmarked = SkipUtf8Bom(bytes);
  const bool bom = unmarked.size() != bytes.size();
  bytes_.assign(unmarked);
  const std::string_view text(bytes_);
  // The character set of the whole: UTF-8 when every line is, else judged by a sample. Only
  // the entries' places are kept; their lines are decoded again when asked for, so a large
  // file costs little more than its bytes.
  bool utf8 = true;
  std::string sample;
  ForEachRawLine(text, [&](std::string_view line, bool) {
    if (utf8 && !IsValidUtf8(line)) utf8 = false;
    if (sample.size() < kCharsetSample) sample.append(line).push_back('\n');
  });
  charset_ = bom || utf8 ? TextCharset::kUtf8 : GuessForeignCharset(sample);

  std::string name;
  std::vector<std::string> lines;
  ForEachRawLine(text, [&](std::string_view line, bool multiLine) {
    if (!ParseEntry(line, multiLine, charset_, name, lines) || lines.empty()) return;
    entries_.try_emplace(FoldNameCase(name), Entry{static_cast<size_t>(line.data() - text.data()),
                                                   line.size(), multiLine});
  });
}

const std::vector<std::string>* DescriptIonTable::Find(std::string_view fileName) const {
  const auto it = entries_.find(NameCaseKey(fileName));
  if (it == entries_.end()) return nullptr;
  const Entry& e = it->second;
  std::string name;
  ParseEntry(std::string_view(bytes_).substr(e.start, e.size), e.multiLine, charset_, name, found_);
  return &found_;
}

void DescriptionImporter::LoadFolder(const std::string& folder) {
  folder_ = folder;
  haveFolder_ = true;
  table_ = DescriptIonTable();
  // The usual spelling first; a disk from DOS may have it in capitals.
  const std::string exact = JoinPath(folder, kDescriptIon);
  if (ReadDescriptIon(exact, bytes_)) {
    table_ = DescriptIonTable(bytes_);
    bytes_ = std::string();  // the table keeps its own copy
    return;
  }
  DirectoryFiles files(folder, PathStyle::Native().separator);
  std::vector<std::string> names;
  try {
    files.FileNames(names);
  } catch (const IoError&) {
    return;  // a folder that cannot be listed holds no other spelling for the scan to use
  }
  for (const std::string& name : names) {
    if (SameNameIgnoringCase(name, kDescriptIon) && name != kDescriptIon) {
      if (ReadDescriptIon(files.PathOf(name), bytes_)) {
        table_ = DescriptIonTable(bytes_);
        bytes_ = std::string();
      }
      return;
    }
  }
}

bool DescriptionImporter::Find(const std::string& folder, std::string_view name,
                               ImportedDescription& found) {
  if (!haveFolder_ || folder != folder_) LoadFolder(folder);
  std::vector<std::string> fromArchive;
  const std::vector<std::string>* lines = table_.Find(name);
  if (lines == nullptr && IsArchiveName(name)) {
    switch (ReadArchiveDescription(JoinPath(folder, name), bytes_, limits_)) {
      case ArchiveLookup::kFound:
        fromArchive = CleanLines(DecodeWithBom(bytes_));
        if (!fromArchive.empty()) lines = &fromArchive;
        break;
      case ArchiveLookup::kUnreadable:
        ++unreadableArchives_;
        break;
      case ArchiveLookup::kAbsent:
        break;
    }
  }
  if (lines == nullptr) return false;
  // Imported text is plain text; the description file it becomes holds markup, so it goes
  // there escaped and reads as it was until its author edits it.
  escaped_.clear();
  for (const std::string& line : *lines) escaped_.push_back(HtmlEscape(line));
  found.title = escaped_.front();
  found.fileText = DescriptionFileText(escaped_);
  return true;
}

}  // namespace zentrova
