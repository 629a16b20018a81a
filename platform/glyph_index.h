// Finds the character code whose glyph matches a pattern of 16 pixel lines: how the video BIOS
// reads a character back from the graphics screen, and how the cell decoder recognises cells.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/video.h"

namespace brelix::platform {

using GlyphLines = std::array<std::uint8_t, 16>;  // one byte a pixel line, bit 7 the leftmost

class GlyphIndex {
 public:
  // Where several codes share a glyph, the first of `preference` wins; codes missing from it
  // are not found.
  GlyphIndex(const Font8x16& font, std::span<const std::uint8_t> preference);

  // Codes 0..255 in order: the first code whose glyph matches, as the video BIOS scans.
  static std::vector<std::uint8_t> AscendingOrder();
  // Printable ASCII first, then the other graphic characters, the empty codes 0 and 0xFF last,
  // so that a blank reads as 0x20.
  static std::vector<std::uint8_t> ReadableOrder();

  std::optional<std::uint8_t> Find(const GlyphLines& pattern) const;

  // A glyph as two words: lines 0..7 and 8..15, line j in bits 8 (j % 8) to 8 (j % 8) + 7.
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  static Key KeyOf(const GlyphLines& lines);
  std::optional<std::uint8_t> Find(const Key& key) const;

 private:
  struct Slot {
    Key key{0, 0};
    std::uint8_t code = 0;
    bool used = false;
  };
  static constexpr std::size_t kSlots = 1024;  // a hash table at most a quarter full
  static std::size_t SlotOf(const Key& key);
  std::vector<Slot> slots_;
};

GlyphLines GlyphOf(const Font8x16& font, std::uint8_t code);

}  // namespace brelix::platform
