#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zentrova {

// A small INI file: sections and keys stay in file order; values keep their leading and
// trailing blanks (written in double quotes when they have any). Every write goes straight
// to disk through a temporary file.
class IniFile {
 public:
  explicit IniFile(std::string path);  // reads the file if there is one; throws IoError

  // The value, or def when the section or key is missing (an empty value is returned as is).
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) const;
  // Stores and writes the file; throws IoError("Unable to write to <path>").
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  // key=value pairs of the section in file order, without those whose value is empty.
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(
      const std::string& section) const;

  const std::string& Path() const { return path_; }

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  const Section* Find(const std::string& section) const;
  void Save() const;

  std::string path_;
  std::vector<Section> sections_;
};

}  // namespace zentrova
