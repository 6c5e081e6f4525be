#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentrova {

// Names with a small value each (the entries of a directory), found again fast: one buffer
// holds the names and an open-addressing table their places, so 100,000 names cost a few
// allocations. A bitmap of the names' hashes, small enough to stay in the cache, answers
// most lookups of absent names without touching the table.
class NameTable {
 public:
  static constexpr int kNone = -1;

  // Adds name with value, or gives a name already there the new value; returns its index.
  int Set(std::string_view name, uint8_t value);
  int Find(std::string_view name) const;  // the index of name, or kNone
  std::string_view Name(int index) const { return {CName(index), entries_[index].size}; }
  const char* CName(int index) const { return names_.data() + entries_[index].offset; }
  uint8_t Value(int index) const { return entries_[index].value; }
  void SetValue(int index, uint8_t value) { entries_[index].value = value; }
  int Size() const { return static_cast<int>(entries_.size()); }
  void Clear();

 private:
  struct Entry {
    uint32_t offset;  // in names_, where the name is followed by a NUL
    uint32_t size;
    uint8_t value;
  };
  void Grow();
  size_t SlotOf(std::string_view name, uint64_t hash) const;  // its slot or the empty one
  void Mark(uint64_t hash);
  bool Marked(uint64_t hash) const;

  std::string names_;
  std::vector<Entry> entries_;
  // Each slot: the upper half of the name's hash above the entry index + 1 (0 when empty).
  // A power of two, at most half full.
  std::vector<uint64_t> slots_;
  std::vector<uint64_t> bits_;  // eight bits per slot, one set for each name's hash
};

}  // namespace zentrova
