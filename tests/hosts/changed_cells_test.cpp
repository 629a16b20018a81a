// The video memory's record of the cells each write touched, and the decoder that reads back only
// those: after every kind of write, bringing the last decoded screen up to date gives exactly the
// screen a full decode gives, and only the cells written are decoded again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hosts/support/cell_decoder.h"

namespace brelix::platform {
namespace {

bool SameCells(const DecodedScreen& a, const DecodedScreen& b) {
  if (a.rows != b.rows || a.columns != b.columns || a.text_mode != b.text_mode) return false;
  for (std::size_t i = 0; i < a.cells.size(); ++i) {
    const DecodedCell &x = a.cells[i], &y = b.cells[i];
    if (x.character != y.character || x.foreground != y.foreground ||
        x.background != y.background || x.underline_cursor != y.underline_cursor) {
      return false;
    }
  }
  return true;
}

struct WriteCase {
  const char* what;
  std::function<void(Video&)> write;
  std::vector<int> decoded_again;  // the cells read back; {-1} for the whole screen
};

int Cell(int column, int row) {
  return row * Video::kTextColumns + column;
}

// The bytes of one pixel line of a cell row: `line` of the cells from `column` on.
std::size_t PlaneOffset(int column, int row, int line) {
  return static_cast<std::size_t>(row) * Video::kBytesPerCellRow +
         static_cast<std::size_t>(line) * Video::kBytesPerLine + static_cast<std::size_t>(column);
}

TEST(ChangedCells, DecodingTheWrittenCellsGivesTheWholeScreensDecoding) {
  const std::uint8_t underline[] = {0xFF, 0xFF};
  const WriteCase cases[] = {
      {"a string", [](Video& v) { v.WriteString(10, 3, 0x0E, "Az"); }, {Cell(10, 3), Cell(11, 3)}},
      {"the cursor's underline drawn by exclusive-or",
       [](Video& v) { v.WriteString(10, 3, 0x8F, "_"); },
       {Cell(10, 3)}},
      {"a filled rectangle",
       [](Video& v) { v.ScrollUpFill(1, 78, 28, 90, 40); },
       {Cell(78, 28), Cell(79, 28), Cell(78, 29), Cell(79, 29)}},
      {"one byte of the planes",
       [](Video& v) { v.WriteAllPlanes(PlaneOffset(5, 7, 13), 0xFF); },
       {Cell(5, 7)}},
      {"a pixel line across two cells",
       [&underline](Video& v) { v.WriteAllPlanes(PlaneOffset(79, 2, 14), underline); },
       {Cell(0, 2), Cell(79, 2)}},  // the next pixel line begins at column 0 of the row
      {"the hidden row", [](Video& v) { v.WriteString(0, 30, 0x0F, "x"); }, {}},
      {"a palette register", [](Video& v) { v.SetPaletteRegister(1, 0x3F); }, {-1}},
      {"the border", [](Video& v) { v.SetOverscan(4); }, {-1}},
      {"a mode set", [](Video& v) { v.SetMode(0x12); }, {-1}},
      {"nothing", [](Video&) {}, {}},
  };
  Video video;
  video.SetMode(0x12);
  video.ScrollUpFill(1, 0, 0, 79, 29);
  video.WriteString(20, 9, 0x0F, "Station A Latitude..");
  DecodedScreen shown = DecodeCells(video, RomFont());
  std::uint64_t since = video.Generation();
  std::vector<int> changed;
  for (const WriteCase& c : cases) {
    c.write(video);
    DecodeChangedCells(video, RomFont(), since, shown, &changed);
    since = video.Generation();
    EXPECT_TRUE(SameCells(shown, DecodeCells(video, RomFont()))) << c.what;
    EXPECT_EQ(changed, c.decoded_again) << c.what;
  }
}

TEST(ChangedCells, TextModeCellsAndItsRows) {
  Video video;
  video.SetMode(0x03);
  DecodedScreen shown;
  DecodeChangedCells(video, RomFont(), 0, shown, nullptr);  // 0: everything
  std::uint64_t since = video.Generation();
  std::vector<int> changed;
  video.WriteString(3, 24, 0x1F, "ok");
  DecodeChangedCells(video, RomFont(), since, shown, &changed);
  EXPECT_EQ(changed, (std::vector<int>{Cell(3, 24), Cell(4, 24)}));
  EXPECT_TRUE(SameCells(shown, DecodeCells(video, RomFont())));
  since = video.Generation();
  video.ReloadTextFont(0x12);  // 50 rows
  DecodeChangedCells(video, RomFont(), since, shown, &changed);
  EXPECT_EQ(changed, (std::vector<int>{-1}));
  EXPECT_EQ(shown.rows, 50);
  EXPECT_TRUE(SameCells(shown, DecodeCells(video, RomFont())));
}

}  // namespace
}  // namespace brelix::platform
