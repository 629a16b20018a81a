// The bearing table on paper: the DXCC entities with their call areas on one A3 page or two A4
// pages (pdfinfo counts them), in type of 6 points or more, and more pages rather than smaller
// type for a long table.
#include "commands/map/table_pdf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands/bearings/bearings_table.h"
#include "commands/bearings/call_areas.h"
#include "commands/common/country_data.h"
#include "commands/common/menu_numbers.h"
#include "tests/support/temp_dir.h"

namespace brelix::map {
namespace {

const std::string kCountryDir = std::string(BRELIX_SOURCE_DIR) + "/data/country";

int PdfPages(const std::string& pdf) {
  FILE* p = popen(("pdfinfo '" + pdf + "' 2>/dev/null").c_str(), "r");
  if (p == nullptr) return -1;
  char line[256];
  int pages = -1;
  while (std::fgets(line, sizeof line, p) != nullptr) {
    std::sscanf(line, "Pages: %d", &pages);
  }
  pclose(p);
  return pages;
}

commands::PrintedTable Table(bool dxcc_only, bool areas,
                             std::vector<commands::CallArea>& call_areas) {
  static commands::CountryData countries(commands::CountryFileChoice{kCountryDir + "/cty.dat", ""});
  const country::CountryFile* file = countries.File();
  EXPECT_NE(file, nullptr);
  const commands::CallAreaReading reading =
      commands::LoadCallAreas(kCountryDir + "/call_areas.txt");
  EXPECT_TRUE(reading.areas.has_value()) << reading.error;
  call_areas = reading.areas.value_or(std::vector<commands::CallArea>{});
  commands::TakePositionsFromCountryFile(*file, call_areas);
  const commands::BearingsTable table = commands::BearingsFrom(
      commands::PositionOfDegrees(52.52, 13.405), "JO62QM", *file, DistanceUnit::kKilometres,
      commands::BearingsOrder::kPrefix, dxcc_only, areas ? &call_areas : nullptr);
  return commands::BearingsPrinted(table);
}

TEST(TablePdf, TheDxccTableWithItsCallAreasFitsOneA3PageOrTwoA4) {
  if (std::system("pdfinfo -v >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  }
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::vector<commands::CallArea> areas;
  const commands::PrintedTable dxcc = Table(true, true, areas);
  ASSERT_EQ(dxcc.rows.size(), 340u - 10 + 72);
  struct Case {
    const char* name;
    PaperSize paper;
    int pages;
  };
  const Case cases[] = {{"a3", kA3, 1}, {"a4", kA4, 2}, {"letter", kLetter, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TablePages arranged = ArrangeTable(dxcc, c.paper);
    EXPECT_EQ(arranged.pages, c.pages);
    EXPECT_GE(arranged.font_pt, kSmallestTablePoints);
    EXPECT_GE(arranged.blocks, 3);
    const std::string pdf = dir.File(std::string(c.name) + ".pdf");
    std::string error;
    ASSERT_TRUE(WriteTablePdf(dxcc, pdf, c.paper, error)) << error;
    EXPECT_EQ(PdfPages(pdf), c.pages);
  }
  // Every entity (the WAE list's too) with the areas: more pages, never smaller type.
  const commands::PrintedTable all = Table(false, true, areas);
  const TablePages a4 = ArrangeTable(all, kA4);
  EXPECT_GE(a4.font_pt, kSmallestTablePoints);
  EXPECT_GE(a4.pages * a4.blocks * a4.rows_per_block, static_cast<int>(all.rows.size()));
  std::string error;
  ASSERT_TRUE(WriteTablePdf(all, dir.File("all.pdf"), kA4, error)) << error;
  EXPECT_EQ(PdfPages(dir.File("all.pdf")), a4.pages);
  // A file that cannot be written is named with the reason, and nothing is left.
  EXPECT_FALSE(WriteTablePdf(all, dir.File("no/such/dir/t.pdf"), kA4, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace brelix::map
