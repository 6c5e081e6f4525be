/*
 * Stores names in one buffer and finds them through a table probed slot by slot. One 64-bit hash
 * does three jobs: its low bits choose the first slot, its upper half is kept in the slot to spare
 * most text comparisons, and bits from 20 up choose a bit in the bitmap that Find asks first.
 * Names are not removed singly, so a probe may stop at the first empty slot.
 */
#include "base/name_table.h"

#include <algorithm>
#include <cstring>

namespace zentrova {
namespace {

constexpr uint64_t kIndexBits = 0xFFFFFFFFu;

// A quick hash of a short name, eight bytes at a time, well mixed in all its bits.
uint64_t HashName(std::string_view s) {
  // The length goes in because the zero-filled tail alone would not tell "a" from "a" followed by
  // a NUL.
  uint64_t h = 0x9E3779B97F4A7C15ull * (s.size() + 1);
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  uint64_t tail = 0;
  for (size_t k = 0; i + k < s.size(); ++k) {
    tail |= uint64_t{static_cast<unsigned char>(s[i + k])} << (8 * k);
  }
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 32);
}

}  // namespace

int NameTable::Set(std::string_view name, uint8_t value) {
  // Grown before the probe, which needs an empty slot to end on. With 16 slots the ninth name
  // gives 18 > 16 and doubles the table.
  if (2 * (entries_.size() + 1) > slots_.size()) Grow();
  const uint64_t hash = HashName(name);
  const size_t slot = SlotOf(name, hash);
  if (slots_[slot] != 0) {
    const auto index = static_cast<int>((slots_[slot] & kIndexBits) - 1);
    entries_[index].value = value;
    return index;
  }
  entries_.push_back(
      {static_cast<uint32_t>(names_.size()), static_cast<uint32_t>(name.size()), value});
  names_.append(name);
  names_.push_back('\0');
  // The size is already the new index + 1, so a used slot is never 0.
  slots_[slot] = (hash & ~kIndexBits) | entries_.size();
  Mark(hash);
  return static_cast<int>(entries_.size()) - 1;
}

int NameTable::Find(std::string_view name) const {
  // Without entries the bitmap may have no words at all, and Marked would read outside it.
  if (entries_.empty()) return kNone;
  const uint64_t hash = HashName(name);
  // A clear bit proves the name absent; a set one may belong to another name.
  if (!Marked(hash)) return kNone;
  const uint64_t slot = slots_[SlotOf(name, hash)];
  return slot == 0 ? kNone : static_cast<int>((slot & kIndexBits) - 1);
}

size_t NameTable::SlotOf(std::string_view name, uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  const uint64_t high = hash & ~kIndexBits;
  for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
    const uint64_t slot = slots_[i];
    if (slot == 0) return i;
    if ((slot & ~kIndexBits) == high && Name(static_cast<int>((slot & kIndexBits) - 1)) == name) {
      return i;
    }
  }
}

// The bitmap takes bits 20 and up of the hash; the slots take the lowest ones.
void NameTable::Mark(uint64_t hash) {
  // The bit count is a power of two, so the mask works: 16 slots have 2 words, or 128 bits.
  const size_t bit = static_cast<size_t>(hash >> 20) & (bits_.size() * 64 - 1);
  bits_[bit / 64] |= uint64_t{1} << (bit % 64);
}

bool NameTable::Marked(uint64_t hash) const {
  const size_t bit = static_cast<size_t>(hash >> 20) & (bits_.size() * 64 - 1);
  return (bits_[bit / 64] >> (bit % 64)) & 1;
}

void NameTable::Grow() {
  std::vector<uint64_t> old(std::max<size_t>(16, 2 * slots_.size()));
  old.swap(slots_);
  bits_.assign(slots_.size() / 8, 0);
  const size_t mask = slots_.size() - 1;
  for (const uint64_t slot : old) {
    if (slot == 0) continue;
    // Hashed again because a slot keeps only the upper half, while its new place depends on the
    // lower bits.
    const uint64_t hash = HashName(Name(static_cast<int>((slot & kIndexBits) - 1)));
    size_t i = static_cast<size_t>(hash) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
    Mark(hash);
  }
}

void NameTable::Clear() {
  names_.clear();
  entries_.clear();
  // With no slots left, the next Set grows the table afresh.
  slots_.clear();
  bits_.clear();
}

}  // namespace zentrova
