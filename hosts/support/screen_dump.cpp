// Text and colour dumps from the cell decoder.
#include "hosts/support/screen_dump.h"

#include "base/textmode/cp437.h"

namespace brelix::platform {

// Decodes afresh on each call; a caller that already holds a DecodedScreen avoids that through the
// other overload.
std::vector<std::string> TextDump(const Video& video) {
  return TextDump(DecodeCells(video, video.RomFont8x16()));
}

std::vector<std::string> TextDump(const DecodedScreen& screen) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(screen.rows));
  for (int row = 0; row < screen.rows; ++row) {
    std::string line;
    for (int column = 0; column < screen.columns; ++column) {
      // One cell may add several bytes: the full block 0xDB becomes U+2588, three bytes in UTF-8.
      // A byte offset in the line is therefore no column number.
      textmode::AppendUtf8(line, textmode::Cp437ToUnicode(screen.at(column, row).character));
    }
    rows.push_back(std::move(line));
  }
  return rows;
}

std::vector<std::string> ColourDump(const Video& video) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const DecodedScreen screen = DecodeCells(video, video.RomFont8x16());
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(screen.rows));
  for (int row = 0; row < screen.rows; ++row) {
    std::string line;
    line.reserve(static_cast<std::size_t>(screen.columns) * 2);
    for (int column = 0; column < screen.columns; ++column) {
      const DecodedCell& cell = screen.at(column, row);
      // The mask keeps the index inside the 16 digits of kHex. Foreground 7 on background 1 gives
      // "71", so column n starts at character 2n.
      line.push_back(kHex[cell.foreground & 0x0F]);
      line.push_back(kHex[cell.background & 0x0F]);
    }
    rows.push_back(std::move(line));
  }
  return rows;
}

// No rows give an empty string, one empty row a lone line feed.
std::string JoinRows(const std::vector<std::string>& rows) {
  std::string text;
  for (const auto& row : rows) {
    text += row;
    text += '\n';
  }
  return text;
}

}  // namespace brelix::platform
