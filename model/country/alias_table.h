// The aliases of a country file by their text: one open-addressed table of indices into the
// file's aliases, built in one pass with no allocation per alias.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/country/country_file.h"

namespace brelix::country {

class AliasTable {
 public:
  // Room for `count` texts; the aliases are those of `aliases`, which outlive the table.
  AliasTable(const std::vector<Alias>& aliases, std::size_t count);

  // The slot of `text`: the index of its alias, or kNone.
  std::size_t Find(std::string_view text) const;
  // Adds alias `index` under its text unless the text is there; the index the text has then.
  std::size_t& Add(std::size_t index);
  std::size_t size() const { return size_; }
  static constexpr std::size_t kNone = SIZE_MAX;

 private:
  std::size_t SlotOf(std::string_view text) const;  // where it is, or the empty slot it takes
  const std::vector<Alias>& aliases_;
  std::vector<std::size_t> slots_;  // alias indices, kNone where empty
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

}  // namespace brelix::country
