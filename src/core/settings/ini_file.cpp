#include "settings/ini_file.h"

#include <exception>

#include <string_view>
#include <system_error>

#include "base/atomic_file.h"
#include "base/encoding.h"
#include "base/errors.h"
#include "base/file_text.h"
#include "base/paths.h"
#include "base/text_lines.h"

namespace zentrova {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsQuoted(std::string_view v) { return v.size() >= 2 && v.front() == '"' && v.back() == '"'; }

// Quotes are the one way to keep blanks at the ends of a value, and a value that is itself
// quoted needs a second pair so that reading it back strips only ours.
bool NeedsQuotes(std::string_view v) {
  return !v.empty() && (IsBlank(v.front()) || IsBlank(v.back()) || IsQuoted(v));
}

std::string EntryText(std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  if (NeedsQuotes(value)) {
    line += '"';
    line.append(value);
    line += '"';
  } else {
    line.append(value);
  }
  return line;
}

// The file is line-based: a line break inside a value would end the entry there and let the
// rest pass for other keys or sections, so it is stored as a blank.
std::string OneLine(std::string value) {
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return value;
}

// Lines end at CR LF, LF or a lone CR.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  sections_.push_back(Section{{}, {}, false, {}});
  const WholeFile file = ReadWholeFile(path_);
  if (!file.Opened()) {
    if (file.notOpened == std::errc::no_such_file_or_directory) return;  // no file yet: defaults
    // Rewriting a file we could not read would lose what it holds.
    throw IoError("Unable to read", path_, file.notOpened);
  }
  const std::string_view text = SkipUtf8Bom(file.text);
  if (IsValidUtf8(text)) {
    Parse(std::string(text));
  } else {
    Parse(Cp1251ToUtf8(text));
  }
}

void IniFile::Parse(const std::string& text) {
  for (const std::string_view raw : SplitLines(text)) {
    const std::string_view line = Trim(raw);
    if (line.starts_with('[')) {
      if (const size_t close = line.find(']'); close != std::string_view::npos) {
        sections_.push_back(
            Section{std::string(Trim(line.substr(1, close - 1))), std::string(raw), true, {}});
        continue;
      }
    }
    Line entry{std::string(raw), false, {}, {}};
    if (!line.starts_with(';')) {
      if (const size_t eq = line.find('='); eq != std::string_view::npos) {
        const std::string_view key = Trim(line.substr(0, eq));
        std::string_view value = Trim(line.substr(eq + 1));
        if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
        if (!key.empty()) {
          entry.isEntry = true;
          entry.key = key;
          entry.value = value;
        }
      }
    }
    sections_.back().lines.push_back(std::move(entry));
  }
}

const IniFile::Section* IniFile::Find(const std::string& section) const {
  for (const Section& s : sections_) {
    if (s.hasHeader && SameTextAscii(s.name, section)) return &s;
  }
  return nullptr;
}

IniFile::Section* IniFile::Find(const std::string& section) {
  return const_cast<Section*>(std::as_const(*this).Find(section));
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& def) const {
  const Section* s = Find(section);
  if (s == nullptr) return def;
  for (const Line& line : s->lines) {
    if (line.isEntry && SameTextAscii(line.key, key)) return line.value;
  }
  return def;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(
    const std::string& section) const {
  std::vector<std::pair<std::string, std::string>> result;
  const Section* s = Find(section);
  if (s == nullptr) return result;
  std::vector<const std::string*> seen;
  for (const Line& line : s->lines) {
    if (!line.isEntry) continue;
    // A repeated key is read as its first occurrence, as ReadString reads it.
    bool repeated = false;
    for (const std::string* k : seen) repeated = repeated || SameTextAscii(*k, line.key);
    if (repeated) continue;
    seen.push_back(&line.key);
    if (!line.value.empty()) result.emplace_back(line.key, line.value);
  }
  return result;
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
  const std::string stored = OneLine(value);
  const std::vector<Section> before = sections_;
  Section* s = Find(section);
  if (s == nullptr) {
    // A blank line keeps the new section apart from the text before it.
    const Section& last = sections_.back();
    if (!last.lines.empty() ? !Trim(last.lines.back().text).empty() : last.hasHeader) {
      sections_.back().lines.push_back(Line{});
    }
    sections_.push_back(Section{section, "[" + section + "]", true, {}});
    s = &sections_.back();
  }
  size_t insertAt = 0;  // after the section's last entry, or right after its header
  bool found = false;
  for (size_t i = 0; i < s->lines.size(); ++i) {
    Line& line = s->lines[i];
    if (!line.isEntry) continue;
    if (SameTextAscii(line.key, key)) {
      if (line.value != stored) {
        line.value = stored;
        line.text = EntryText(line.key, stored);  // keeps the key as the file spells it
      }
      found = true;
      break;
    }
    insertAt = i + 1;
  }
  if (!found) {
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                    Line{EntryText(key, stored), true, key, stored});
  }
  try {
    Save();
  } catch (...) {
    sections_ = before;
    throw;
  }
}

void IniFile::Save() const {
  std::string text;
  for (const Section& s : sections_) {
    if (s.hasHeader) {
      text += s.header;
      text += "\r\n";
    }
    for (const Line& line : s.lines) {
      text += line.text;
      text += "\r\n";
    }
  }
  try {
    AtomicFile file(path_);
    file.Write(text);
    file.Commit();
  } catch (const std::exception&) {
    throw IoError("Unable to write to " + path_);
  }
}

}  // namespace zentrova
