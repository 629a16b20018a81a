// Finds the character code whose glyph matches a pattern of 16 pixel lines: how the video BIOS
// reads a character back from the graphics screen, and how the cell decoder recognises cells.
#pragma once

#include <array>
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

 private:
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  static Key KeyOf(const GlyphLines& lines);
  std::vector<std::pair<Key, std::uint8_t>> entries_;  // sorted by key, one code per key
};

GlyphLines GlyphOf(const Font8x16& font, std::uint8_t code);

}  // namespace brelix::platform
