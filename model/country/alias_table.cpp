// Linear probing in a table at most half full, the texts hashed by FNV-1a.
#include "model/country/alias_table.h"

namespace brelix::country {

namespace {

std::size_t HashOf(std::string_view text) {
  std::uint64_t h = 14695981039346656037u;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211u;
  }
  // Multiplying carries bits upwards only, so the low bits that mask_ keeps would miss the high
  // ones without this fold.
  return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace

AliasTable::AliasTable(const std::vector<Alias>& aliases, std::size_t count) : aliases_(aliases) {
  // A power of two, so that mask_ gives the remainder: 20 texts get 64 slots. The slots left empty
  // are what ends the probing in SlotOf.
  std::size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  slots_.assign(slots, kNone);
  mask_ = slots - 1;
}

std::size_t AliasTable::SlotOf(std::string_view text) const {
  std::size_t slot = HashOf(text) & mask_;
  while (slots_[slot] != kNone && aliases_[slots_[slot]].text != text) slot = (slot + 1) & mask_;
  return slot;
}

std::size_t AliasTable::Find(std::string_view text) const {
  return slots_[SlotOf(text)];
}

std::size_t& AliasTable::Add(std::size_t index) {
  std::size_t& slot = slots_[SlotOf(aliases_[index].text)];
  if (slot == kNone) {
    slot = index;
    ++size_;
  }
  // The caller may overwrite the index through this reference, but only with an alias of the same
  // text, or SlotOf would miss it.
  return slot;
}

}  // namespace brelix::country
