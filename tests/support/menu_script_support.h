// What the Menu's end-to-end tests check on a text dump: a span of cells of one row, compared as
// the characters the screen shows (the dump is UTF-8; the Menu's frame and arrows are not ASCII).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brelix::menu_e2e {

// The code points of a UTF-8 text.
inline std::u32string CodePoints(const std::string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    }
    out.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// Cells expected at a place of the screen, as the dump writes them.
struct Cells {
  int row;
  int column;
  std::string text;
};

inline ::testing::AssertionResult ShowsCells(const std::vector<std::string>& screen,
                                             const Cells& cells) {
  if (cells.row < 0 || static_cast<std::size_t>(cells.row) >= screen.size()) {
    return ::testing::AssertionFailure() << "no row " << cells.row << " in the dump";
  }
  const std::u32string row = CodePoints(screen[static_cast<std::size_t>(cells.row)]);
  const std::u32string expected = CodePoints(cells.text);
  if (row.substr(static_cast<std::size_t>(cells.column), expected.size()) == expected) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "row " << cells.row << " from column " << cells.column
                                       << " should show \"" << cells.text << "\"\n  it is:\n"
                                       << screen[static_cast<std::size_t>(cells.row)];
}

}  // namespace brelix::menu_e2e
