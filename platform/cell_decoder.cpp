// Reads the text grid back from video memory: per cell its colours and the glyph they draw.
#include "platform/cell_decoder.h"

#include <array>
#include <bit>

#include "platform/glyph_index.h"

namespace brelix::platform {

namespace {

constexpr int kCursorLines[] = {13, 14};  // the overwrite cursor's underline
constexpr std::uint8_t kFullBlock = 0xDB;
constexpr std::uint8_t kWhite = 15;

// Glyphs with the underline of the overwrite cursor drawn over them.
GlyphLines WithUnderline(GlyphLines lines) {
  for (const int line : kCursorLines) lines[line] = 0xFF;
  return lines;
}

class CellMatcher {
 public:
  explicit CellMatcher(const Font8x16& font)
      : plain_(font, GlyphIndex::ReadableOrder()), underlined_(UnderlinedFont(font)) {}

  // The character whose glyph the pattern shows, plain or under the cursor's underline.
  std::optional<DecodedCell> Match(const GlyphLines& pattern) const {
    DecodedCell cell;
    if (auto code = plain_.Find(pattern)) {
      cell.character = *code;
      return cell;
    }
    if (pattern[kCursorLines[0]] == 0xFF && pattern[kCursorLines[1]] == 0xFF) {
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

// The pixels of one cell, as the set of pixels of each colour present, line by line.
struct CellColours {
  std::array<int, 16> pixel_count{};
  std::array<GlyphLines, 16> mask{};  // mask[colour][line]: the pixels of that colour
};

CellColours ReadCell(const Video& video, int column, int row) {
  CellColours cell;
  for (int line = 0; line < Video::kCellHeight; ++line) {
    const std::size_t offset = static_cast<std::size_t>(row) * Video::kBytesPerCellRow +
                               static_cast<std::size_t>(line) * Video::kBytesPerLine +
                               static_cast<std::size_t>(column);
    const std::uint8_t planes[4] = {video.PlaneByte(0, offset), video.PlaneByte(1, offset),
                                    video.PlaneByte(2, offset), video.PlaneByte(3, offset)};
    std::uint8_t left = 0xFF;  // pixels of this line whose colour is still to be found
    while (left != 0) {
      // The colour of the leftmost pixel not yet assigned, then all pixels of that colour.
      const int bit = 7 - std::countl_zero(left);
      int colour = 0;
      for (int plane = 0; plane < 4; ++plane) colour |= ((planes[plane] >> bit) & 1) << plane;
      std::uint8_t same = left;
      for (int plane = 0; plane < 4; ++plane) {
        same &= (colour >> plane) & 1 ? planes[plane] : static_cast<std::uint8_t>(~planes[plane]);
      }
      cell.mask[colour][line] = same;
      cell.pixel_count[colour] += std::popcount(same);
      left &= static_cast<std::uint8_t>(~same);
    }
  }
  return cell;
}

DecodedCell DecodeGraphicsCell(const CellColours& colours, const CellMatcher& matcher) {
  // The two most frequent colours; the lower index first among equals.
  int first = -1, second = -1;
  for (int colour = 0; colour < 16; ++colour) {
    const int count = colours.pixel_count[colour];
    if (count == 0) continue;
    if (first < 0 || count > colours.pixel_count[first]) {
      second = first;
      first = colour;
    } else if (second < 0 || count > colours.pixel_count[second]) {
      second = colour;
    }
  }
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
    GlyphLines pattern;
    for (int line = 0; line < 16; ++line) {
      pattern[line] = static_cast<std::uint8_t>(~colours.mask[background][line]);
    }
    auto matched = matcher.Match(pattern);
    if (matched) {
      matched->foreground = static_cast<std::uint8_t>(foreground);
      matched->background = static_cast<std::uint8_t>(background);
    }
    return matched;
  };
  const auto majority = reading(first, second);
  const auto minority = reading(second, first);
  if (majority && (!minority || first < second)) return *majority;
  if (minority) return *minority;
  cell.foreground = static_cast<std::uint8_t>(second);
  cell.background = static_cast<std::uint8_t>(first);
  return cell;
}

}  // namespace

DecodedScreen DecodeCells(const Video& video, const Font8x16& font) {
  DecodedScreen screen;
  screen.columns = Video::kTextColumns;
  if (!video.IsGraphicsMode()) {
    screen.text_mode = true;
    screen.rows = video.TextRows();
    screen.cells.resize(static_cast<std::size_t>(screen.columns) * screen.rows);
    for (int row = 0; row < screen.rows; ++row) {
      for (int column = 0; column < screen.columns; ++column) {
        DecodedCell& cell = screen.cells[row * screen.columns + column];
        const std::uint8_t attribute = video.TextCellAttribute(column, row);
        cell.character = video.TextCellChar(column, row);
        cell.foreground = attribute & 0x0F;
        cell.background = attribute >> 4;
      }
    }
    return screen;
  }
  screen.rows = Video::kGraphicsRows;
  screen.cells.resize(static_cast<std::size_t>(screen.columns) * screen.rows);
  const CellMatcher matcher(font);
  for (int row = 0; row < screen.rows; ++row) {
    for (int column = 0; column < screen.columns; ++column) {
      screen.cells[row * screen.columns + column] =
          DecodeGraphicsCell(ReadCell(video, column, row), matcher);
    }
  }
  return screen;
}

}  // namespace brelix::platform
