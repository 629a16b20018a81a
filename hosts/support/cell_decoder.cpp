// Reads the text grid back from video memory: per cell its colours and the glyph they draw.
#include "hosts/support/cell_decoder.h"

#include <array>
#include <bit>
#include <memory>

#include "platform/glyph_index.h"

namespace brelix::platform {

namespace {

constexpr int kCursorLines[] = {13, 14};  // the overwrite cursor's underline
constexpr std::uint8_t kFullBlock = 0xDB;
constexpr std::uint8_t kWhite = 15;

using Key = GlyphIndex::Key;

// Glyphs with the underline of the overwrite cursor drawn over them.
GlyphLines WithUnderline(GlyphLines lines) {
  for (const int line : kCursorLines) lines[line] = 0xFF;
  return lines;
}

// Lines 13 and 14 as bits of the second word of a key.
constexpr std::uint64_t kUnderlineBits =
    0xFFull << ((kCursorLines[0] - 8) * 8) | 0xFFull << ((kCursorLines[1] - 8) * 8);

class CellMatcher {
 public:
  explicit CellMatcher(const Font8x16& font)
      : plain_(font, GlyphIndex::ReadableOrder()), underlined_(UnderlinedFont(font)) {}

  // The character whose glyph the pattern shows, plain or under the cursor's underline.
  std::optional<DecodedCell> Match(const Key& pattern) const {
    DecodedCell cell;
    if (auto code = plain_.Find(pattern)) {
      cell.character = *code;
      return cell;
    }
    if ((pattern.second & kUnderlineBits) == kUnderlineBits) {
      if (auto code = underlined_.Find(pattern)) {
        cell.character = *code;
        cell.underline_cursor = true;
        return cell;
      }
    }
    return std::nullopt;
  }

 private:
  static GlyphIndex UnderlinedFont(const Font8x16& font) {
    Font8x16 underlined{};
    for (int code = 0; code < 256; ++code) {
      const GlyphLines lines = WithUnderline(GlyphOf(font, static_cast<std::uint8_t>(code)));
      for (int line = 0; line < 16; ++line) underlined[code * 16 + line] = lines[line];
    }
    return GlyphIndex(underlined, GlyphIndex::ReadableOrder());
  }

  GlyphIndex plain_;
  GlyphIndex underlined_;
};

// The cached matcher of the font last decoded with; building one indexes every glyph,
// plain and underlined.
const CellMatcher& MatcherFor(const Font8x16& font) {
  thread_local std::unique_ptr<Font8x16> cached_font;
  thread_local std::unique_ptr<CellMatcher> cached_matcher;
  if (!cached_matcher || *cached_font != font) {
    cached_font = std::make_unique<Font8x16>(font);
    cached_matcher = std::make_unique<CellMatcher>(font);
  }
  return *cached_matcher;
}

// One cell of the four planes, each plane's 16 lines as a key (two words of eight lines), so
// that a colour's pixels are found for the whole cell at once.
struct CellPlanes {
  Key plane[4];

  // The colour of the pixel at a bit of the words: word 0 or 1, bit 0..63.
  int ColourAt(int word, int bit) const {
    int colour = 0;
    for (int p = 0; p < 4; ++p) {
      const std::uint64_t w = word == 0 ? plane[p].first : plane[p].second;
      colour |= static_cast<int>((w >> bit) & 1) << p;
    }
    return colour;
  }
  // The pixels that have the colour.
  Key Mask(int colour) const {
    Key same{~0ull, ~0ull};
    for (int p = 0; p < 4; ++p) {
      const bool set = (colour >> p) & 1;
      same.first &= set ? plane[p].first : ~plane[p].first;
      same.second &= set ? plane[p].second : ~plane[p].second;
    }
    return same;
  }
  int Count(int colour) const {
    const Key same = Mask(colour);
    return std::popcount(same.first) + std::popcount(same.second);
  }
};

// The glyph a cell shows over the background colour: every pixel not of that colour.
Key PatternOver(const CellPlanes& cell, int background) {
  const Key same = cell.Mask(background);
  return {~same.first, ~same.second};
}

// The two most frequent colours of a cell: `first` the majority (the lower index among equals),
// `second` -1 when the cell has one colour.
struct MainColours {
  int first = -1, second = -1;
};

MainColours CountColours(const CellPlanes& cell) {
  // Most cells have two colours: that of the first pixel in memory order and one other.
  const int one = cell.ColourAt(0, 0);
  const Key same = cell.Mask(one);
  const Key rest{~same.first, ~same.second};
  if (rest.first == 0 && rest.second == 0) return {one, -1};
  const int other = rest.first != 0 ? cell.ColourAt(0, std::countr_zero(rest.first))
                                    : cell.ColourAt(1, std::countr_zero(rest.second));
  const Key other_same = cell.Mask(other);
  if ((same.first | other_same.first) == ~0ull && (same.second | other_same.second) == ~0ull) {
    const int one_count = std::popcount(same.first) + std::popcount(same.second);
    const int other_count = 128 - one_count;
    if (one_count > other_count || (one_count == other_count && one < other)) return {one, other};
    return {other, one};
  }
  // More colours: count each.
  MainColours main;
  int first_count = 0, second_count = 0;
  for (int colour = 0; colour < 16; ++colour) {
    const int count = cell.Count(colour);
    if (count == 0) continue;
    if (main.first < 0 || count > first_count) {
      main.second = main.first;
      second_count = first_count;
      main.first = colour;
      first_count = count;
    } else if (main.second < 0 || count > second_count) {
      main.second = colour;
      second_count = count;
    }
  }
  return main;
}

DecodedCell DecodeGraphicsCell(const CellPlanes& planes, const CellMatcher& matcher) {
  const auto [first, second] = CountColours(planes);
  DecodedCell cell;
  if (second < 0) {
    // One colour throughout. White is the full block (the insert cursor, a solid glyph); any
    // other colour is a filled blank.
    if (first == kWhite) {
      cell.character = kFullBlock;
      cell.foreground = kWhite;
      cell.background = 0;
    } else {
      cell.background = static_cast<std::uint8_t>(first);
    }
    return cell;
  }
  // The background is the majority and the glyph every pixel of another colour; a glyph with
  // more set than clear pixels shows the other way round. Where both readings are glyphs (an
  // inverse bullet in white on black is a black bullet on white), the darker background wins:
  // text is drawn in the bright colours over the dark ones.
  auto reading = [&](int background, int foreground) -> std::optional<DecodedCell> {
    auto matched = matcher.Match(PatternOver(planes, background));
    if (matched) {
      matched->foreground = static_cast<std::uint8_t>(foreground);
      matched->background = static_cast<std::uint8_t>(background);
    }
    return matched;
  };
  const auto majority = reading(first, second);
  if (majority && first < second) return *majority;
  const auto minority = reading(second, first);
  if (minority) return *minority;
  if (majority) return *majority;
  cell.foreground = static_cast<std::uint8_t>(second);
  cell.background = static_cast<std::uint8_t>(first);
  return cell;
}

}  // namespace

namespace {

DecodedCell DecodeTextCell(const Video& video, int column, int row) {
  DecodedCell cell;
  const std::uint8_t attribute = video.TextCellAttribute(column, row);
  cell.character = video.TextCellChar(column, row);
  cell.foreground = attribute & 0x0F;
  cell.background = attribute >> 4;
  return cell;
}

DecodedCell DecodeCellAt(const Video& video, const CellMatcher& matcher, int column, int row) {
  CellPlanes cell;
  const std::size_t first =
      static_cast<std::size_t>(row) * Video::kBytesPerCellRow + static_cast<std::size_t>(column);
  for (int p = 0; p < 4; ++p) {
    const std::uint8_t* byte = video.PlaneData(p) + first;
    std::uint64_t low = 0, high = 0;
    for (int line = 0; line < 8; ++line) {
      low |= static_cast<std::uint64_t>(byte[line * Video::kBytesPerLine]) << (8 * line);
      high |= static_cast<std::uint64_t>(byte[(line + 8) * Video::kBytesPerLine]) << (8 * line);
    }
    cell.plane[p] = {low, high};
  }
  return DecodeGraphicsCell(cell, matcher);
}

// The screen's shape: its rows and whether it is text, with every cell at its default.
void Shape(const Video& video, DecodedScreen& screen) {
  screen.columns = Video::kTextColumns;
  screen.text_mode = !video.IsGraphicsMode();
  screen.rows = screen.text_mode ? video.TextRows() : Video::kGraphicsRows;
  screen.cells.assign(static_cast<std::size_t>(screen.columns) * screen.rows, DecodedCell{});
}

}  // namespace

DecodedScreen DecodeCells(const Video& video, const Font8x16& font) {
  DecodedScreen screen;
  DecodeChangedCells(video, font, 0, screen, nullptr);
  return screen;
}

void DecodeChangedCells(const Video& video, const Font8x16& font, std::uint64_t since,
                        DecodedScreen& screen, std::vector<int>* changed) {
  const bool same_shape =
      since != 0 && video.WholeScreenGeneration() <= since &&
      screen.text_mode == !video.IsGraphicsMode() &&
      screen.rows == (screen.text_mode ? video.TextRows() : Video::kGraphicsRows) &&
      screen.cells.size() == static_cast<std::size_t>(Video::kTextColumns) * screen.rows;
  if (!same_shape) Shape(video, screen);
  if (changed) changed->clear();
  const CellMatcher* matcher = screen.text_mode ? nullptr : &MatcherFor(font);
  for (int row = 0; row < screen.rows; ++row) {
    for (int column = 0; column < screen.columns; ++column) {
      if (same_shape && video.CellGeneration(column, row) <= since) continue;
      const int index = row * screen.columns + column;
      screen.cells[static_cast<std::size_t>(index)] =
          matcher ? DecodeCellAt(video, *matcher, column, row) : DecodeTextCell(video, column, row);
      if (changed && same_shape) changed->push_back(index);
    }
  }
  // A new shape: every cell counts as changed, which a null list says more cheaply.
  if (changed && !same_shape) changed->push_back(-1);
}

}  // namespace brelix::platform
