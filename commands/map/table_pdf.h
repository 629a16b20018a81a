// A command's table on paper (`brelix bearings -o FILE.pdf`): cairo sets it in as many columns
// of rows as fit side by side at 6 points or more, the type then as large as the same number of
// pages allows.
#pragma once

#include <string>

#include "commands/common/printed_table.h"
#include "commands/map/map_file.h"

namespace brelix::map {

inline constexpr double kSmallestTablePoints = 6;

// How the table goes onto its pages.
struct TablePages {
  double font_pt = kSmallestTablePoints;
  int blocks = 1;          // columns of rows side by side
  int rows_per_block = 0;  // on a full page
  int pages = 1;
};

// The arrangement for `table` on `paper`: the fewest pages at 6 points, then the largest type
// that keeps them.
TablePages ArrangeTable(const commands::PrintedTable& table, PaperSize paper);

// Writes the PDF through posix_io's OutputFile (renamed into place when whole); false with
// `error` when it cannot.
bool WriteTablePdf(const commands::PrintedTable& table, const std::string& path, PaperSize paper,
                   std::string& error);

}  // namespace brelix::map
