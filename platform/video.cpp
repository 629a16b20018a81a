// The VGA adapter: video memory of both modes, the palette and the INT 10h services on them.
#include "platform/video.h"

#include <algorithm>

#include "platform/glyph_index.h"

namespace brelix::platform {

namespace {

// Code 20h, the space. A cleared text cell reads back as 20h, while 0 is what the readers return
// for a position outside the cells.
constexpr std::uint8_t kBlank = 0x20;
constexpr std::uint8_t kLightGreyOnBlack = 0x07;  // what a mode set leaves in the text cells
constexpr std::uint8_t kXorDrawing = 0x80;        // attribute bit 7 in graphics modes

// Characters that the write-string service acts on instead of drawing.
constexpr std::uint8_t kBell = 0x07, kBackspace = 0x08, kLineFeed = 0x0A, kCarriageReturn = 0x0D;

// Glyph lookup as the BIOS does it: the lowest code whose glyph matches.
const GlyphIndex& BiosGlyphIndex() {
  // Built on the first lookup and kept for the later ones.
  static const GlyphIndex index(RomFont(), GlyphIndex::AscendingOrder());
  return index;
}

}  // namespace

Video::Video() {
  // Room for all 50 rows from the start (80 x 50 x 2 = 8000 bytes), so a font change only sets
  // text_rows_ and never resizes or moves the cells.
  text_cells_.assign(static_cast<std::size_t>(kTextColumns) * kMaxTextRows * 2, 0);
  ClearText(kLightGreyOnBlack);
}

// Blanks all 50 rows, shown or not, so that none of the old text appears if the 8x8 font is loaded
// later. It stamps nothing; SetMode reports the change.
void Video::ClearText(std::uint8_t attribute) {
  for (std::size_t i = 0; i < text_cells_.size(); i += 2) {
    text_cells_[i] = kBlank;
    text_cells_[i + 1] = attribute;
  }
}

std::uint8_t Video::GetMode() const {
  return mode_;
}

Video Video::TakeScreen() {
  // The picture gets this adapter's planes; the adapter gets fresh ones, clear as a mode set
  // leaves them, so that neither is copied.
  VideoPlanes drawn = std::move(planes_);
  // The copy below takes every member except the observer. With the planes emptied first, there is
  // no graphics memory for it to duplicate.
  planes_ = VideoPlanes(0);
  Video picture(*this);
  picture.planes_ = std::move(drawn);
  planes_ = VideoPlanes(kPlaneBytes);
  // Set only after the copy, so the picture keeps the flag that belongs to the planes it received.
  // The SetMode in progress then finds the flag set and skips its own clearing.
  planes_clear_ = true;
  return picture;
}

void Video::SetMode(std::uint8_t mode) {
  // Must come before anything is changed: the observer sees the old mode, palette, cells and
  // planes, and may move the planes out with TakeScreen.
  if (observer_.call) observer_.call(*this, mode);
  mode_ = mode;
  // Planes that nothing was written to since the last mode set are clear already.
  if (!planes_clear_) {
    planes_.Clear();
    planes_clear_ = true;
  }
  ClearText(kLightGreyOnBlack);
  palette_ = kStandardPalette;
  overscan_ = 0;
  text_rows_ = kTextRows;
  cursor_column_ = 0;
  cursor_row_ = 0;
  placed_column_ = 0;
  placed_row_ = 0;
  page_ = 0;
  // The cell stamps keep their old values here, so a host has to compare WholeScreenGeneration as
  // well as CellGeneration.
  ChangedEverywhere();
}

void Video::SelectPage(std::uint8_t page) {
  page_ = page;
}

// Stores the position unchecked; the code that reads or writes at the cursor does the range tests.
void Video::SetCursor(int column, int row) {
  cursor_column_ = column;
  cursor_row_ = row;
  placed_column_ = column;
  placed_row_ = row;
}

std::uint8_t Video::ReadCharAtCursor() const {
  if (!IsGraphicsMode()) return TextCellChar(cursor_column_, cursor_row_);
  // Negative values have to be caught here, because the casts below would turn them into huge
  // offsets. A row that is too large is caught by the offset test in the loop.
  if (cursor_column_ < 0 || cursor_column_ >= kTextColumns || cursor_row_ < 0) return 0;
  GlyphLines pattern{};
  for (int line = 0; line < kCellHeight; ++line) {
    const std::size_t offset = static_cast<std::size_t>(cursor_row_) * kBytesPerCellRow +
                               static_cast<std::size_t>(line) * kBytesPerLine +
                               static_cast<std::size_t>(cursor_column_);
    // Row 50 still fits, ending at 64000 + 15 * 80 + 79 = 65279. Row 51 starts at 65280 and runs
    // past the planes by its fifth line, so it gives 0.
    if (offset >= kPlaneBytes) return 0;
    // A pixel belongs to the pattern when it is not colour 0: set in any plane.
    pattern[line] = static_cast<std::uint8_t>(planes_[0][offset] | planes_[1][offset] |
                                              planes_[2][offset] | planes_[3][offset]);
  }
  return BiosGlyphIndex().Find(pattern).value_or(0);
}

// Both corners are inclusive and are clamped to the visible rows, so the hidden row 30 of mode 12h
// cannot be filled from here.
void Video::ScrollUpFill(std::uint8_t colour, int left, int top, int right, int bottom) {
  const int rows = IsGraphicsMode() ? kGraphicsRows : text_rows_;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, kTextColumns - 1);
  bottom = std::min(bottom, rows - 1);
  // An empty rectangle returns before the generation is bumped, so hosts have nothing to redraw.
  if (left > right || top > bottom) return;
  // Bumps the generation before stamping, as Stamp records the current number; in the other order,
  // hosts would miss the cells.
  Changed();
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) Stamp(column, row);
  }
  if (IsGraphicsMode()) {
    planes_clear_ = false;
    for (int plane = 0; plane < 4; ++plane) {
      // Each plane holds one bit of the colour: colour 5 (0101b) fills planes 0 and 2 with FFh and
      // planes 1 and 3 with 0.
      const std::uint8_t fill = (colour >> plane) & 1 ? 0xFF : 0x00;
      for (int row = top; row <= bottom; ++row) {
        for (int line = 0; line < kCellHeight; ++line) {
          std::uint8_t* first = planes_[plane] + row * kBytesPerCellRow + line * kBytesPerLine;
          // A cell is 8 pixels wide, which is one byte of a line, so columns serve directly as
          // byte offsets.
          std::fill(first + left, first + right + 1, fill);
        }
      }
    }
  } else {
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        const std::size_t cell = (static_cast<std::size_t>(row) * kTextColumns + column) * 2;
        text_cells_[cell] = kBlank;
        text_cells_[cell + 1] = colour;
      }
    }
  }
}

void Video::DrawGlyph(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  const std::uint8_t* glyph = RomFont().data() + character * 16;
  const std::uint8_t colour = attribute & 0x0F;
  const bool exclusive_or = (attribute & kXorDrawing) != 0;
  const std::size_t first =
      static_cast<std::size_t>(row) * kBytesPerCellRow + static_cast<std::size_t>(column);
  // Tests the glyph's last line, 1200 bytes below its first, so a glyph is drawn whole or not at
  // all. The caller ensures that column and row are not negative.
  if (first + (kCellHeight - 1) * kBytesPerLine >= kPlaneBytes) return;
  planes_clear_ = false;
  for (int plane = 0; plane < 4; ++plane) {
    std::uint8_t* byte = planes_[plane] + first;
    const bool in_colour = (colour >> plane) & 1;
    for (int line = 0; line < kCellHeight; ++line, byte += kBytesPerLine) {
      // With attribute 8Ah, colour 10 (1010b) flips planes 1 and 3, and the other two are XORed
      // with 0 and stay. Drawing the same glyph again restores the pixels. With 0Ah, planes 0 and
      // 2 are written with 0 instead, which erases what was there.
      const std::uint8_t bits = in_colour ? glyph[line] : 0;
      // Exclusive-or flips the set pixels by the colour and leaves the clear ones; plain drawing
      // gives set pixels the colour and clear pixels colour 0.
      *byte = exclusive_or ? static_cast<std::uint8_t>(*byte ^ bits) : bits;
    }
  }
}

void Video::WriteString(int column, int row, std::uint8_t attribute, std::string_view text) {
  const bool graphics = IsGraphicsMode();
  const int rows = graphics ? kGraphicsRows + 1 : text_rows_;  // the hidden row is memory too
  Changed();
  for (const char c : text) {
    const auto character = static_cast<std::uint8_t>(c);
    // Inside this switch, continue goes on to the next character without drawing, while break only
    // leaves the switch and falls through to the drawing below.
    switch (character) {
      case kBell:
        continue;
      case kBackspace:
        column = std::max(column - 1, 0);
        continue;
      case kLineFeed:
        ++row;
        continue;
      case kCarriageReturn:
        column = 0;
        continue;
      default:
        break;
    }
    // The text is cut at the right edge of the screen.
    if (column >= kTextColumns || row >= rows) break;
    // Characters left of or above the screen are not drawn but still advance the column: "ABC"
    // from column -1 puts B in column 0 and C in column 1.
    if (column >= 0 && row >= 0) {
      Stamp(column, row);
      if (graphics) {
        DrawGlyph(column, row, character, attribute);
      } else {
        const std::size_t cell = (static_cast<std::size_t>(row) * kTextColumns + column) * 2;
        text_cells_[cell] = character;
        text_cells_[cell + 1] = attribute;
      }
    }
    ++column;
  }
  // After a write up to the right edge, column is 80 and the cursor stays at 79; it does not wrap
  // to the next row. The placed position is left alone.
  cursor_column_ = std::min(column, kTextColumns - 1);
  cursor_row_ = row;
}

void Video::SetPaletteRegister(int reg, std::uint8_t value) {
  if (reg < 0 || reg >= 16) return;
  palette_[reg] = value & 0x3F;
  ChangedEverywhere();
}

void Video::SetOverscan(std::uint8_t value) {
  overscan_ = value;
  ChangedEverywhere();
}

void Video::LoadRomFont8x16() {
  text_rows_ = kTextRows;
  ChangedEverywhere();
}

void Video::ReloadTextFont(std::uint8_t function) {
  // Subfunction 12h loads the 8x8 font, which gives 50 rows on 400 lines; 14h the 8x16 font.
  if (function == 0x12) {
    text_rows_ = kMaxTextRows;
  } else if (function == 0x14 || function == 0x11) {
    text_rows_ = kTextRows;
  }
  ChangedEverywhere();
}

// Gives 29 in mode 12h, and 24 or 49 in text mode depending on the font.
int Video::TextRowsMinusOne() const {
  return (IsGraphicsMode() ? kGraphicsRows : text_rows_) - 1;
}

const Font8x16& Video::RomFont8x16() const {
  return RomFont();
}

std::uint8_t Video::DisplayCombinationCode() const {
  return display_code_;
}

void Video::SetDisplayCombinationCode(std::uint8_t code) {
  display_code_ = code;
}

// The same bits in all four planes make set pixels colour 15 and clear ones colour 0: 80h at
// offset 81 sets pixel (8, 1) to 15.
void Video::WriteAllPlanes(std::size_t offset, std::uint8_t byte) {
  if (offset >= kPlaneBytes) return;
  planes_clear_ = false;
  for (int plane = 0; plane < VideoPlanes::kPlanes; ++plane) planes_[plane][offset] = byte;
  Changed();
  StampPlaneBytes(offset, 1);
}

void Video::WriteAllPlanes(std::size_t offset, std::span<const std::uint8_t> bytes) {
  if (offset >= kPlaneBytes) return;
  // Cannot underflow, since offset is below kPlaneBytes here: 10 bytes at offset 65530 are cut to
  // 6.
  const std::size_t count = std::min(bytes.size(), kPlaneBytes - offset);
  planes_clear_ = false;
  for (int plane = 0; plane < VideoPlanes::kPlanes; ++plane) {
    std::copy_n(bytes.begin(), count, planes_[plane] + offset);
  }
  Changed();
  StampPlaneBytes(offset, count);
}

void Video::StampPlaneBytes(std::size_t offset, std::size_t count) {
  for (std::size_t i = offset; i < offset + count && i < kPlaneBytes; ++i) {
    // Offset 1361 is row 1361 / 1280 = 1 and column 1361 % 80 = 1. The last byte, 65535, falls in
    // row 51, which kStampRows still covers.
    const auto row = static_cast<int>(i / kBytesPerCellRow);
    Stamp(static_cast<int>(i % kBytesPerLine), row);
  }
}

std::uint8_t Video::PixelAt(int x, int y) const {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
  const std::size_t offset = static_cast<std::size_t>(y) * kBytesPerLine + x / 8;
  // Bit 7 is the leftmost pixel: x = 10, y = 2 reads bit 5 of offset 161, and plane n supplies bit
  // n of the colour.
  const int bit = 7 - x % 8;
  std::uint8_t colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    colour |= static_cast<std::uint8_t>(((planes_[plane][offset] >> bit) & 1) << plane);
  }
  return colour;
}

std::uint8_t Video::PlaneByte(int plane, std::size_t offset) const {
  if (plane < 0 || plane >= 4 || offset >= kPlaneBytes) return 0;
  return planes_[plane][offset];
}

std::uint8_t Video::PaletteRegister(int reg) const {
  return reg >= 0 && reg < 16 ? palette_[reg] : 0;
}

std::uint8_t Video::Overscan() const {
  return overscan_;
}

std::uint8_t Video::TextCellChar(int column, int row) const {
  // Checked against 50 rows rather than text_rows_, so cells below a 25-row screen can be read
  // too.
  if (column < 0 || column >= kTextColumns || row < 0 || row >= kMaxTextRows) return 0;
  return text_cells_[(static_cast<std::size_t>(row) * kTextColumns + column) * 2];
}

std::uint8_t Video::TextCellAttribute(int column, int row) const {
  if (column < 0 || column >= kTextColumns || row < 0 || row >= kMaxTextRows) return 0;
  return text_cells_[(static_cast<std::size_t>(row) * kTextColumns + column) * 2 + 1];
}

int Video::TextRows() const {
  return text_rows_;
}

}  // namespace brelix::platform
