// Glyph lookup by pattern: a hash table of the font's glyphs, one code per distinct glyph.
#include "platform/glyph_index.h"

#include <cstring>

namespace brelix::platform {

// Glyphs are cut from the font as 16 bytes a code, packed into two words and hashed into a fixed
// table of slots. The constructor fills that table once, and both Find overloads then only read
// it, so the font is not needed afterwards. KeyOf and SlotOf are shared by filling and searching
// and must stay in step, or stored glyphs are no longer found.
GlyphLines GlyphOf(const Font8x16& font, std::uint8_t code) {
  GlyphLines lines;
  std::memcpy(lines.data(), font.data() + code * 16, 16);
  return lines;
}

GlyphIndex::Key GlyphIndex::KeyOf(const GlyphLines& lines) {
  Key key{0, 0};
  for (int line = 0; line < 8; ++line) {
    // The cast comes before the shift because a byte would be promoted to int, too narrow for
    // shifts up to 56.
    key.first |= static_cast<std::uint64_t>(lines[line]) << (8 * line);
    key.second |= static_cast<std::uint64_t>(lines[line + 8]) << (8 * line);
  }
  return key;
}

std::size_t GlyphIndex::SlotOf(const Key& key) {
  const std::uint64_t mixed =
      (key.first * 0x9E3779B97F4A7C15ull) ^ (key.second * 0xC2B2AE3D27D4EB4Full);
  return static_cast<std::size_t>(mixed >> 54);  // the top 10 bits: 0..1023
}

// Collisions step to the next slot, from 1023 back to 0. One-byte codes give at most 256 distinct
// glyphs, so the probe always reaches a free slot.
GlyphIndex::GlyphIndex(const Font8x16& font, std::span<const std::uint8_t> preference)
    : slots_(kSlots) {
  for (const std::uint8_t code : preference) {
    const Key key = KeyOf(GlyphOf(font, code));
    std::size_t slot = SlotOf(key);
    while (slots_[slot].used && slots_[slot].key != key) slot = (slot + 1) % kSlots;
    // The first code of the preference keeps a glyph that several codes share.
    if (!slots_[slot].used) slots_[slot] = Slot{key, code, true};
  }
}

std::vector<std::uint8_t> GlyphIndex::AscendingOrder() {
  std::vector<std::uint8_t> order(256);
  for (int code = 0; code < 256; ++code) order[code] = static_cast<std::uint8_t>(code);
  return order;
}

std::vector<std::uint8_t> GlyphIndex::ReadableOrder() {
  std::vector<std::uint8_t> order;
  order.reserve(256);
  for (int code = 0x20; code <= 0x7E; ++code) order.push_back(static_cast<std::uint8_t>(code));
  for (int code = 0x80; code <= 0xFE; ++code) order.push_back(static_cast<std::uint8_t>(code));
  for (int code = 0x01; code <= 0x1F; ++code) order.push_back(static_cast<std::uint8_t>(code));
  order.push_back(0x7F);
  order.push_back(0x00);
  order.push_back(0xFF);
  return order;
}

std::optional<std::uint8_t> GlyphIndex::Find(const GlyphLines& pattern) const {
  return Find(KeyOf(pattern));
}

std::optional<std::uint8_t> GlyphIndex::Find(const Key& key) const {
  // An unused slot ends the search, which works because slots are never emptied after
  // construction.
  for (std::size_t slot = SlotOf(key); slots_[slot].used; slot = (slot + 1) % kSlots) {
    if (slots_[slot].key == key) return slots_[slot].code;
  }
  return std::nullopt;
}

}  // namespace brelix::platform
