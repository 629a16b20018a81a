// A table to print on paper, as the commands hand it to the map's drawing module (the only part
// of BRELIX that links cairo): its title, its columns and rows of text, its notes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace brelix::commands {

struct PrintedColumn {
  std::string head;
  bool right_aligned = false;       // numbers
  std::size_t most_characters = 0;  // a longer cell is cut with "..." (0: never cut)
};

struct PrintedTable {
  std::string title;
  std::vector<PrintedColumn> columns;
  std::vector<std::vector<std::string>> rows;  // a cell for each column
  std::vector<std::string> notes;              // lines after the table, on its last page
};

// Writes `table` to the PDF file `path` on `paper` ("a4", "a3" or "letter"), in as many
// columns of rows as fit side by side; false with `error` saying why when it cannot.
using TablePrinter = std::function<bool(const PrintedTable& table, const std::string& path,
                                        const std::string& paper, std::string& error)>;

}  // namespace brelix::commands
