// Glyph lookup by pattern: a sorted table of the font's glyphs, one code per distinct glyph.
#include "platform/glyph_index.h"

#include <algorithm>
#include <cstring>

namespace brelix::platform {

// Turns a font into a table sorted by glyph pattern, so that a 16-line pattern leads back to a
// character code by binary search. The constructor cuts each preferred code's glyph out of the
// font, packs it into a key of two 64-bit halves and keeps one code per key; Find packs its
// pattern the same way and searches. The two order functions supply the ranking that decides which
// code a shared glyph yields.
GlyphLines GlyphOf(const Font8x16& font, std::uint8_t code) {
  GlyphLines lines;
  std::memcpy(lines.data(), font.data() + code * 16, 16);
  return lines;
}

// The halves take the machine's byte order, so sorting by key means nothing in pixels; it only has
// to agree between the table and Find.
GlyphIndex::Key GlyphIndex::KeyOf(const GlyphLines& lines) {
  Key key{0, 0};
  std::memcpy(&key.first, lines.data(), 8);
  std::memcpy(&key.second, lines.data() + 8, 8);
  return key;
}

GlyphIndex::GlyphIndex(const Font8x16& font, std::span<const std::uint8_t> preference) {
  entries_.reserve(preference.size());
  for (std::size_t rank = 0; rank < preference.size(); ++rank) {
    entries_.emplace_back(KeyOf(GlyphOf(font, preference[rank])), preference[rank]);
  }
  // A stable sort keeps the preferred code first among equal glyphs; then drop the others.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  entries_.erase(std::unique(entries_.begin(), entries_.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 entries_.end());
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
  const Key key = KeyOf(pattern);
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const auto& entry, const Key& k) { return entry.first < k; });
  // lower_bound stops at the first entry not below the key; for an unknown pattern that is the end
  // or another glyph, so both are tested.
  if (it == entries_.end() || it->first != key) return std::nullopt;
  return it->second;
}

}  // namespace brelix::platform
