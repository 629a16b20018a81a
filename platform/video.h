// The VGA adapter of the emulated PC: text mode 03h and graphics mode 12h, the palette and
// overscan registers, the ROM 8x16 font and the video BIOS services (INT 10h) the program calls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/video_planes.h"

namespace brelix::platform {

using Font8x16 = std::array<std::uint8_t, 256 * 16>;

// The glyphs of the ROM character set (code page 437), made from data/font.
const Font8x16& RomFont();

enum class VideoMode : std::uint8_t {
  Text80x25 = 0x03,        // 80x25 cells of character and attribute, shown with the 8x16 font
  Graphics640x480 = 0x12,  // 16 colours in four bit planes, 80 bytes a pixel line
};

class Video {
 public:
  static constexpr std::size_t kPlaneBytes = 65536;
  static constexpr int kBytesPerLine = 80;
  static constexpr int kTextColumns = 80;
  static constexpr int kTextRows = 25;
  static constexpr int kMaxTextRows = 50;   // with the 8x8 font
  static constexpr int kScreenWidth = 640;  // mode 12h, in pixels
  static constexpr int kScreenHeight = 480;
  static constexpr int kCellHeight = 16;    // pixel lines of a character cell in mode 12h
  static constexpr int kGraphicsRows = 30;  // visible cell rows of mode 12h; row 30 is hidden
  static constexpr int kBytesPerCellRow = kCellHeight * kBytesPerLine;  // 1280
  // The palette registers after a mode set: 6-bit EGA colour values.
  static constexpr std::array<std::uint8_t, 16> kStandardPalette = {
      0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
      0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

  Video();

  // --- Video BIOS services (INT 10h) ---
  std::uint8_t GetMode() const;         // AH=0Fh
  void SetMode(std::uint8_t mode);      // AH=00h: clears, standard palette
  void SelectPage(std::uint8_t page);   // AX=0500h
  void SetCursor(int column, int row);  // AH=02h, page 0
  // AH=08h: mode 12h matches the cell's pixels that are not colour 0 against the font
  // (0 when none matches); mode 03h gives the cell's character.
  std::uint8_t ReadCharAtCursor() const;
  // AH=06h AL=00h: mode 12h fills the cells with colour index `colour`; mode 03h blanks them
  // with attribute `colour`.
  void ScrollUpFill(std::uint8_t colour, int left, int top, int right, int bottom);
  // AH=13h AL=01h: one attribute for all characters. Mode 12h: bit 7 of the attribute draws by
  // exclusive-or, bits 0..3 the colour; mode 03h stores characters and the attribute.
  void WriteString(int column, int row, std::uint8_t attribute, std::string_view text);
  void SetPaletteRegister(int reg, std::uint8_t value);  // AX=1000h, 6-bit EGA colour value
  void SetOverscan(std::uint8_t value);                  // AX=1001h
  void LoadRomFont8x16();                                // AX=1114h, BL=0
  void ReloadTextFont(std::uint8_t function);            // AH=11h, AL=14h (8x16) or 12h (8x8)
  int TextRowsMinusOne() const;                          // AX=1130h: DL
  const Font8x16& RomFont8x16() const;                   // AX=1130h BH=06h: ES:BP
  std::uint8_t DisplayCombinationCode() const;           // AX=1A00h: BL (8 = VGA colour)

  // --- Direct access to the planes of mode 12h (segment A000h): one byte to all four planes ---
  void WriteAllPlanes(std::size_t offset, std::uint8_t byte);
  // The same for consecutive bytes from offset on (a pixel line of several cells at once); the
  // part beyond the planes is dropped.
  void WriteAllPlanes(std::size_t offset, std::span<const std::uint8_t> bytes);

  // --- For hosts and tests: the state the adapter shows ---
  // A picture of the adapter as it stands, which takes its graphics memory along rather than
  // copy it: the adapter is left with its planes clear, as the mode set that follows would leave
  // them. Only a mode set observer calls it.
  Video TakeScreen();
  bool IsGraphicsMode() const {
    return mode_ == static_cast<std::uint8_t>(VideoMode::Graphics640x480);
  }
  std::uint8_t PixelAt(int x, int y) const;                     // colour index 0..15 of mode 12h
  std::uint8_t PlaneByte(int plane, std::size_t offset) const;  // 0 outside the planes
  // The kPlaneBytes bytes of a plane (0..3), for fast readers such as the cell decoder.
  const std::uint8_t* PlaneData(int plane) const { return planes_[plane]; }
  int CursorColumn() const { return cursor_column_; }
  int CursorRow() const { return cursor_row_; }
  // Where the program last put the cursor with AH=02h: a write of a string moves the cursor on
  // (the clock's, while the program waits for a key), this stays on the cell it chose.
  int PlacedCursorColumn() const { return placed_column_; }
  int PlacedCursorRow() const { return placed_row_; }
  std::uint8_t ActivePage() const { return page_; }
  std::uint8_t PaletteRegister(int reg) const;
  std::uint8_t Overscan() const;
  std::uint8_t TextCellChar(int column, int row) const;       // mode 03h
  std::uint8_t TextCellAttribute(int column, int row) const;  // mode 03h
  int TextRows() const;  // rows of the text screen: 25, or 50 after the 8x8 font
  // Bumps whenever video memory, the mode or the palette changes, so hosts present only then.
  std::uint64_t Generation() const { return generation_; }
  // The generation of the last write to a cell: in mode 12h its 8x16 pixels of the planes (the
  // rows go on to the planes' end), in mode 03h its character and attribute; 0 outside. A host
  // that remembers the generation it last showed redraws only the cells written since.
  std::uint64_t CellGeneration(int column, int row) const {
    if (column < 0 || column >= kTextColumns || row < 0 || row >= kStampRows) return 0;
    return cell_generations_[static_cast<std::size_t>(row) * kTextColumns + column];
  }
  // The generation of the last change that concerns every cell: a mode set, the palette, the
  // border, the font.
  std::uint64_t WholeScreenGeneration() const { return whole_screen_generation_; }

  // Set by the host before start: what the BIOS reports (8 = VGA colour, else e.g. 7 mono).
  void SetDisplayCombinationCode(std::uint8_t code);
  // For hosts: called by SetMode with the screen as it stands before the mode set clears it;
  // the observer may keep it with TakeScreen. A copy of the adapter (a picture of its state)
  // does not carry the observer along.
  using ModeSetObserver = std::function<void(Video& before, std::uint8_t new_mode)>;
  void SetModeSetObserver(ModeSetObserver observer) { observer_.call = std::move(observer); }

 private:
  void Changed() { ++generation_; }
  void ChangedEverywhere() { whole_screen_generation_ = ++generation_; }
  // Stamps with the current generation the cells a write touched: one cell, a rectangle, or
  // the cells of `count` bytes of the planes from `offset` on.
  void Stamp(int column, int row) {
    if (column < 0 || column >= kTextColumns || row < 0 || row >= kStampRows) return;
    cell_generations_[static_cast<std::size_t>(row) * kTextColumns + column] = generation_;
  }
  void StampPlaneBytes(std::size_t offset, std::size_t count);

  // Cell rows the stamps cover: the text screen's 50, the planes' 51.2 of mode 12h.
  static constexpr int kStampRows = (kPlaneBytes + kBytesPerCellRow - 1) / kBytesPerCellRow;
  void DrawGlyph(int column, int row, std::uint8_t character, std::uint8_t attribute);
  void ClearText(std::uint8_t attribute);

  std::uint8_t mode_ = static_cast<std::uint8_t>(VideoMode::Text80x25);
  VideoPlanes planes_{kPlaneBytes};
  bool planes_clear_ = true;  // nothing written to the planes since they were last cleared
  std::vector<std::uint8_t> text_cells_;  // 80 x 50 pairs of character and attribute
  std::array<std::uint8_t, 16> palette_ = kStandardPalette;
  std::uint8_t overscan_ = 0;
  int cursor_column_ = 0;
  int cursor_row_ = 0;
  int placed_column_ = 0;
  int placed_row_ = 0;
  std::uint8_t page_ = 0;
  int text_rows_ = 25;
  std::uint8_t display_code_ = 8;
  std::uint64_t generation_ = 0;
  std::uint64_t whole_screen_generation_ = 0;
  std::array<std::uint64_t, static_cast<std::size_t>(kTextColumns) * kStampRows>
      cell_generations_{};
  struct ObserverSlot {
    ModeSetObserver call;
    ObserverSlot() = default;
    ObserverSlot(const ObserverSlot&) {}
    ObserverSlot& operator=(const ObserverSlot&) { return *this; }
  };
  ObserverSlot observer_;
};

}  // namespace brelix::platform
