#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zentrova {

// A small INI file: sections and keys stay in file order (new ones go to the end), section
// and key names compare without regard to the case of a to z, and comments and lines it does
// not understand are written back as they were. A value with a blank at either end (or one
// that is itself wrapped in double quotes) is stored in double quotes, so it reads back
// exactly; an unquoted value loses the blanks around it. The file is UTF-8 with CR LF line
// ends; a file that is not valid UTF-8 is read as Windows-1251. Every write goes straight to
// disk through a temporary file.
class IniFile {
 public:
  // Reads the file if there is one; throws IoError when it exists but cannot be read.
  explicit IniFile(std::string path);

  // The value, or def when the section or key is missing (an empty value is returned as is).
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) const;
  // Stores and writes the file; throws IoError("Unable to write to <path>") and then leaves
  // both the file and this object as they were.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  // key=value pairs of the section in file order, without those whose value is empty.
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(
      const std::string& section) const;

  const std::string& Path() const { return path_; }

 private:
  // One line of the file. Lines nobody changed are written back as their original text.
  struct Line {
    std::string text;  // as written in the file, without its line end
    bool isEntry = false;
    std::string key;  // for entries: the name as spelled in the file
    std::string value;
  };
  struct Section {
    std::string name;
    std::string header;     // the "[...]" line as written
    bool hasHeader = true;  // false only for the lines before the first "[...]"
    std::vector<Line> lines;
  };
  const Section* Find(const std::string& section) const;
  Section* Find(const std::string& section);
  void Parse(const std::string& text);
  void Save() const;

  std::string path_;
  std::vector<Section> sections_;
};

}  // namespace zentrova
