// The country file's reader: the signs of its positions and offsets, its marks and overrides,
// and the messages for damaged files.
#include "model/country/country_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using brelix::country::CountryFile;
using brelix::country::ReadCountryFile;

// Binary mode keeps the line ends as they are in the file. A file that can't be opened gives an
// empty text, which ReadCountryFile refuses with "no entity in the file".
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kCountryDir = std::string(BRELIX_SOURCE_DIR) + "/data/country/";

// The file is read once, at the first call, and shared by the tests after that, so they must not
// change it.
const CountryFile& Shipped() {
  static const CountryFile file = [] {
    auto reading = ReadCountryFile(FileText(kCountryDir + "cty.dat"));
    EXPECT_TRUE(reading.file) << reading.error;
    // The ADIF numbers are merged into the reading in place, so this has to come before the copy
    // is returned.
    brelix::country::AddAdifNumbers(FileText(kCountryDir + "cty.csv"), *reading.file);
    return *reading.file;
  }();
  return file;
}

// Compares primary prefixes only, exactly and with their case; aliases are not searched. The
// pointer leads into f.entities and is good only while f lives. Null means that no entity has the
// prefix.
const brelix::country::Entity* ByPrefix(const CountryFile& f, std::string_view prefix) {
  for (const auto& e : f.entities) {
    if (e.primary_prefix == prefix) return &e;
  }
  return nullptr;
}

TEST(CountryFile, ShippedFileHasEveryEntityOfItsCsv) {
  const CountryFile& f = Shipped();
  // cty.csv has one line an entity; every one of them got its ADIF number.
  std::istringstream csv(FileText(kCountryDir + "cty.csv"));
  std::size_t lines = 0;
  // Empty lines are left out, so a blank line at the end of the CSV does not upset the count.
  for (std::string line; std::getline(csv, line);) lines += line.empty() ? 0 : 1;
  EXPECT_EQ(f.entities.size(), lines);
  for (const auto& e : f.entities) EXPECT_TRUE(e.adif) << e.name;
  // A lower bound and not the exact number, so a country file with more aliases still passes.
  EXPECT_GT(f.aliases.size(), 25000u);
}

// Known places: the file holds west and the offsets to the west positive; we hold the ISO signs.
TEST(CountryFile, SignsOfPositionsAndOffsetsAreIso) {
  struct Case {
    std::string_view prefix, name;
    double lat, lon, offset;
    int cq, itu, adif;
  };
  // Both signs occur in latitude, longitude and offset. The United States, for example, stand in
  // the file with longitude 91.87 and offset 5.0, and must come out as -91.87 and -5.0.
  const Case cases[] = {
      {"DL", "Fed. Rep. of Germany", 51.00, 10.00, 1.0, 14, 28, 230},
      {"K", "United States of America", 37.60, -91.87, -5.0, 5, 8, 291},
      {"VK", "Australia", -23.70, 132.33, 10.0, 30, 59, 150},
      {"KH6", "Hawaii", 21.12, -157.48, -10.0, 31, 61, 110},
      {"3D2", "Fiji", -17.78, 177.92, 12.0, 32, 56, 176},
  };
  for (const Case& c : cases) {
    const auto* e = ByPrefix(Shipped(), c.prefix);
    ASSERT_NE(e, nullptr) << c.prefix;
    EXPECT_EQ(e->name, c.name);
    EXPECT_DOUBLE_EQ(e->latitude_deg, c.lat) << c.prefix;
    EXPECT_DOUBLE_EQ(e->longitude_deg, c.lon) << c.prefix;
    EXPECT_DOUBLE_EQ(e->utc_offset_h, c.offset) << c.prefix;
    EXPECT_EQ(e->cq_zone, c.cq) << c.prefix;
    EXPECT_EQ(e->itu_zone, c.itu) << c.prefix;
    EXPECT_EQ(e->adif, c.adif) << c.prefix;
    EXPECT_FALSE(e->wae_only) << c.prefix;
  }
  // An entity marked with '*' in the file, to set against the unmarked ones above.
  const auto* vienna = ByPrefix(Shipped(), "4U1V");
  ASSERT_NE(vienna, nullptr);
  EXPECT_TRUE(vienna->wae_only);
}

TEST(CountryFile, AliasesCarryTheirMarksAndOverrides) {
  // The heading has the '*' mark, the list runs over two lines, and the lines end in "\r\n"; none
  // of these may leave a trace in the texts read.
  const auto reading = ReadCountryFile(
      "Testland:  14:  28:  EU:   51.00:   -10.00:    -1.0:  *TL:\r\n"
      "    TL,tl2(15)[29],=TL3ABC/P<-33.5/-151.25>{OC}~-10.0~,\r\n"
      "    TL4;\n");
  ASSERT_TRUE(reading.file) << reading.error;
  const CountryFile& f = *reading.file;
  ASSERT_EQ(f.entities.size(), 1u);
  EXPECT_TRUE(f.entities[0].wae_only);
  EXPECT_EQ(f.entities[0].primary_prefix, "TL");
  // The entity's own prefix is listed as an alias too, so the four are TL, TL2, TL3ABC/P and TL4.
  ASSERT_EQ(f.aliases.size(), 4u);
  // Aliases are put into capitals. The number in round brackets is the CQ zone, the one in square
  // brackets the ITU zone.
  EXPECT_EQ(f.aliases[1].text, "TL2");
  EXPECT_EQ(f.ChangesOf(f.aliases[1]).cq_zone, 15);
  EXPECT_EQ(f.ChangesOf(f.aliases[1]).itu_zone, 29);
  // The '=' becomes exact_call and is cut from the text. Overrides change sign as headings do:
  // longitude -151.25 becomes 151.25 and offset -10.0 becomes 10.0, while latitude -33.5 stays.
  const auto& exact = f.aliases[2];
  EXPECT_TRUE(exact.exact_call);
  EXPECT_EQ(exact.text, "TL3ABC/P");
  EXPECT_EQ(f.ChangesOf(exact).latitude_deg, -33.5);
  EXPECT_EQ(f.ChangesOf(exact).longitude_deg, 151.25);
  EXPECT_EQ(f.ChangesOf(exact).continent, "OC");
  EXPECT_EQ(f.ChangesOf(exact).utc_offset_h, 10.0);
  // An alias without overrides has empty changes, not copies of the entity's values.
  EXPECT_FALSE(f.ChangesOf(f.aliases[0]).cq_zone);
  EXPECT_FALSE(f.aliases[3].exact_call);
}

// A damaged file is refused with the line of its fault.
TEST(CountryFile, DamagedFilesNameTheLine) {
  const std::string good = "Testland:  14:  28:  EU:   51.00:   -10.00:    -1.0:  TL:\n    TL;\n";
  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {"", "no entity in the file"},
      {"\n \r\n", "no entity in the file"},
      {good + "Cut:  14:  28:  EU:   51.00:   -10.00:    -1.0:  CT:\n    CT,CU",
       "line 3: the prefixes of \"Cut\" end without ';' (is the file cut short?)"},
      {good + "Short:  14:  28:  EU:   51.00\n", "line 3: an entity's heading is one line of 8"},
      {good + good + "X:  41:  28:  EU:   51.00:   -10.00:    -1.0:  X:\n X;\n",
       "line 5: a CQ zone outside 1 to 40"},
      {"X:  14:  28:  XX:   51.00:   -10.00:    -1.0:  X:\n X;\n", "line 1: a continent"},
      {"X:  14:  28:  EU:   91.00:   -10.00:    -1.0:  X:\n X;\n", "line 1: a latitude outside"},
      {"X:  14:  28:  EU:   1e999:   -10.00:    -1.0:  X:\n X;\n", "line 1: a latitude, longitude"},
      {"X:  14:  28:  EU:   nan:   -10.00:    -1.0:  X:\n X;\n", "line 1: a latitude outside"},
      {"X:  14:  28:  EU:   1:   -10.00:    -1.0:  X:\n X,\n Y(12;\n", "line 3: a '(' without"},
      {"X:  14:  28:  EU:   1:   -10.00:    -1.0:  X:\n X,,Y;\n", "line 2: an empty prefix"},
      {"X:  14:  28:  EU:   1:   -10.00:    -1.0:  X:\n X Y;\n", "line 2: a prefix list's items"},
      {"X:  14:  28:  EU:   1:   -10.00:    -1.0:  X:\n X<1/2/3>;\n", "line 2: a change of X"},
      {"X:  14:  28:  EU:   1:   -10.00:    -1.0:  :\n X;\n",
       "line 1: an entity without a primary"},
  };
  for (const Case& c : cases) {
    const auto reading = ReadCountryFile(c.text);
    EXPECT_FALSE(reading.file) << c.text;
    // Only the start of the message is compared, so a case may give it shortened. A message
    // shorter than the expected text fails.
    EXPECT_EQ(reading.error.substr(0, c.error.size()), c.error) << reading.error;
  }
}

}  // namespace
