// The ADIF reader on the forms loggers really write, and the writer's promise: the fields set,
// every other byte kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/adif/adif_location.h"
#include "model/adif/adif_log.h"
#include "model/adif/log_edit.h"

namespace brelix::adif {
namespace {

// Checks that ADI and ADX text is parsed into records of named fields, that edits change only what
// they must, and that the location form converts both ways. The table tests walk an array of
// cases, each under a SCOPED_TRACE naming the failing one. ReadAdi and ReadAdx give a LogReading,
// whose begin, end and close offsets refer to the text it was read from, so EditLog is always
// handed that same text together with its reading. A fault inside a record is told in that
// record's problem, while LogReading::problems stays empty for well-formed input.
struct WellFormedCase {
  const char* what;
  std::string text;
  bool has_header;
  std::vector<std::vector<std::pair<std::string, std::string>>> records;  // name, value
};

TEST(AdiReader, ReadsTheFormsLoggersWrite) {
  const WellFormedCase cases[] = {
      {"a header, CRLF, type indicators",
       "Exported\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n<CALL:5:S>DL1AB<BAND:3>20m\r\n<EOR>\r\n",
       true,
       {{{"CALL", "DL1AB"}, {"BAND", "20m"}}}},
      {"no header (WSJT-X), lower case tags",
       "<call:4>K1AB <gridsquare:4>FN42 <eor>\n<CALL:3>G4X<EOR>",
       false,
       {{{"CALL", "K1AB"}, {"GRIDSQUARE", "FN42"}}, {{"CALL", "G4X"}}}},
      {"a length in bytes of UTF-8",
       "<EOH><NAME:7>J\xC3\xBCrgen<CALL:4>DL1X<EOR>",
       true,
       {{{"NAME", "J\xC3\xBCrgen"}, {"CALL", "DL1X"}}}},
      {"'<' and '>' inside a value, counted by its length",
       "h<EOH><COMMENT:9>5<9 >x <a<CALL:3>W1A<EOR>",
       true,
       {{{"COMMENT", "5<9 >x <a"}, {"CALL", "W1A"}}}},
      {"a '<' in the header's free text, an empty value",
       "made by <me> 1 < 2\n<EOH><CALL:0><CALL:3>W1A<EOR>",
       true,
       {{{"CALL", ""}, {"CALL", "W1A"}}}},
      {"a header given where the file begins with '<'",
       "<ADIF_VER:5>3.1.0<EOH><CALL:3>W1A<EOR>",
       true,
       {{{"CALL", "W1A"}}}},
  };
  for (const WellFormedCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LogReading reading = ReadAdi(c.text);
    EXPECT_EQ(reading.has_header, c.has_header);
    EXPECT_TRUE(reading.problems.empty());
    // The sizes are asserted, not just expected, because the loops below index both lists and
    // would run past the end on a mismatch. The same holds for the fields of each record.
    ASSERT_EQ(reading.records.size(), c.records.size());
    for (std::size_t r = 0; r < c.records.size(); ++r) {
      const Record& record = reading.records[r];
      // Record numbers count from 1, unlike the index into records.
      EXPECT_EQ(record.number, r + 1);
      EXPECT_EQ(record.problem, "");
      ASSERT_EQ(record.fields.size(), c.records[r].size());
      for (std::size_t f = 0; f < record.fields.size(); ++f) {
        // Names are compared in upper case even where the text has <call:4>, so the reader folds
        // names; values keep their own spelling.
        EXPECT_EQ(record.fields[f].name, c.records[r][f].first);
        EXPECT_EQ(record.fields[f].value, c.records[r][f].second);
      }
    }
  }
  // The table leaves the type unchecked, so the letter after the second colon is tested here:
  // CALL:5:S has length 5 and type S.
  EXPECT_EQ(ReadAdi("<EOH><CALL:5:S>DL1AB<EOR>").records[0].fields[0].type, "S");
}

// A text with a broken record, and the exact message expected for each record. A record that
// cannot be read still takes its place in the list, so the numbers in the messages match the order
// in the file.
struct BrokenCase {
  const char* what;
  std::string text;
  std::vector<std::string> problems;  // each record's, in order
};

TEST(AdiReader, NamesABrokenRecordAndKeepsTheOthers) {
  const BrokenCase cases[] = {
      {"a length that is no number",
       "<EOH><CALL:3>W1A<EOR><CALL:x>W1B<BAND:3>40m<EOR><CALL:3>W1C<EOR>",
       {"", "record 2: field CALL: the length \"x\" is not a number of bytes", ""}},
      {"a length beyond any file",
       "<EOH><CALL:3>W1A<EOR><CALL:99999999999999999999>W<EOR><CALL:3>W1C<EOR>",
       {"", "record 2: field CALL: the length \"99999999999999999999\" is not a number of bytes",
        ""}},
      {"a value cut short by the end of the file",
       "<EOH><CALL:3>W1A<EOR><CALL:3>W1C<EOR><CALL:10>W1",
       {"", "", "record 3: field CALL: cut short, 10 bytes given and 2 left in the file"}},
      {"a last record with no <EOR>",
       "<EOH><CALL:3>W1A<EOR><CALL:3>W1C",
       {"", "record 2: cut short: no <EOR> after its last field"}},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LogReading reading = ReadAdi(c.text);
    ASSERT_EQ(reading.records.size(), c.problems.size());
    for (std::size_t r = 0; r < c.problems.size(); ++r) {
      EXPECT_EQ(reading.records[r].problem, c.problems[r]);
      if (c.problems[r].empty()) {
        // The intact neighbours are W1A and W1C, so two letters suffice to show they were read.
        // The lower case "call" also shows that lookup by name ignores case.
        EXPECT_EQ(reading.records[r].Value("call").substr(0, 2), "W1");
      }
    }
  }
}

TEST(AdxReader, ReadsRecordsAppFieldsAndEntities) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX>\n <HEADER>\n  <ADIF_VER>3.1.4</ADIF_VER>\n"
      " </HEADER>\n <RECORDS>\n  <RECORD>\n   <CALL>E73A</CALL>\n"
      "   <COUNTRY>Bosnia &amp; Herzegovina</COUNTRY>\n"
      "   <APP PROGRAMID=\"MONOLOG\" FIELDNAME=\"Compression\" TYPE=\"s\">off</APP>\n"
      "   <NAME>J\xC3\xBCrgen</NAME><QTH/>\n  </RECORD>\n  <record><call>k1ab</call></record>\n"
      " </RECORDS>\n</ADX>\n";
  const LogReading reading = ReadAdx(text);
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_TRUE(reading.has_header);
  ASSERT_EQ(reading.records.size(), 2u);
  const Record& first = reading.records[0];
  EXPECT_EQ(first.Value("CALL"), "E73A");
  EXPECT_EQ(first.Value("COUNTRY"), "Bosnia & Herzegovina");
  // The name is joined from the APP element's attributes, PROGRAMID and FIELDNAME, as
  // APP_MONOLOG_COMPRESSION, with "Compression" put in upper case.
  EXPECT_EQ(first.Value("APP_MONOLOG_COMPRESSION"), "off");
  EXPECT_EQ(first.Value("NAME"), "J\xC3\xBCrgen");
  // An empty element still counts as a field. The assertion must come before the lines below that
  // dereference Find("QTH").
  ASSERT_NE(first.Find("QTH"), nullptr);
  // The offsets cover the whole element, tags included, in the raw text: the slice still holds
  // &amp; although Value gives the decoded &. The end is exclusive.
  EXPECT_EQ(text.substr(first.Find("COUNTRY")->begin,
                        first.Find("COUNTRY")->end - first.Find("COUNTRY")->begin),
            "<COUNTRY>Bosnia &amp; Herzegovina</COUNTRY>");
  EXPECT_EQ(text.substr(first.Find("QTH")->begin, 6), "<QTH/>");
  EXPECT_EQ(first.Find("QTH")->end - first.Find("QTH")->begin, 6u);
  // close is the offset where the record's closing tag starts, here right after the line break and
  // indent that follow <QTH/>.
  EXPECT_EQ(text.substr(first.close, 9), "</RECORD>");
  EXPECT_EQ(reading.records[1].Value("CALL"), "k1ab");

  // Cut short inside the second record: the first stays, the second says so.
  const LogReading cut = ReadAdx(text.substr(0, text.find("<call>k1") + 8));
  ASSERT_EQ(cut.records.size(), 2u);
  EXPECT_EQ(cut.records[0].problem, "");
  EXPECT_TRUE(cut.records[1].problem.starts_with(
      "record 2: cut short or not XML, line 13: no element found"))
      << cut.records[1].problem;
  // With no record to carry the fault, it is told in the problems of the whole reading.
  EXPECT_FALSE(ReadAdx("not xml").problems.empty());
  // A field an entity of the DTD makes has no place in the file: its record is not written.
  const LogReading entity = ReadAdx(
      "<?xml version=\"1.0\"?><!DOCTYPE ADX [<!ENTITY c \"<CALL>W1A</CALL>\">]>"
      "<ADX><RECORDS><RECORD>&c;</RECORD><RECORD><CALL>W1B</CALL></RECORD></RECORDS></ADX>");
  // The refused record stays in the list, so the one after it keeps index 1.
  ASSERT_EQ(entity.records.size(), 2u);
  EXPECT_EQ(entity.records[0].problem,
            "record 1: field CALL made by an entity, not written in the file");
  EXPECT_EQ(entity.records[1].problem, "");
}

TEST(LogEdit, SetsFieldsAndKeepsEveryOtherByte) {
  struct Case {
    const char* what;
    std::string text, expected;
    Existing existing;
  };
  const Case cases[] = {
      {"one field a line, CRLF: the new ones on lines of their own",
       "hdr\r\n<EOH>\r\n<CALL:3>W1A\r\n<DXCC:3>291\r\n<EOR>\r\n",
       "hdr\r\n<EOH>\r\n<CALL:3>W1A\r\n<DXCC:3>291\r\n<DISTANCE:4>6000\r\n<EOR>\r\n",
       Existing::kKeep},
      {"replaced where it is, its spelling kept", "<call:3>W1A <dxcc:1>1 <app_x_y:2>ab <eor>",
       "<call:3>W1A <dxcc:3>291 <app_x_y:2>ab <DISTANCE:4>6000 <eor>", Existing::kReplace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LogReading reading = ReadAdi(c.text);
    // The 0 is an index into reading.records, not a Record::number. DXCC is present in both texts
    // and DISTANCE in neither, so each case covers a field already there and one to be added. In
    // the second text <dxcc:1>1 becomes <dxcc:3>291: the length is recomputed while the lower case
    // name stays, and the added field follows the text's own style, parted by a space instead of
    // CRLF.
    const std::vector<RecordEdit> edits = {{0, {{"DXCC", "291"}, {"DISTANCE", "6000"}}}};
    EXPECT_EQ(EditLog(c.text, reading, edits, c.existing), c.expected);
  }
  // A record with a problem is left as it is.
  const std::string broken = "<EOH><CALL:x>W1A<EOR>";
  EXPECT_EQ(EditLog(broken, ReadAdi(broken), {{0, {{"DISTANCE", "1"}}}}, Existing::kReplace),
            broken);
  // ADX: the element after the last, with its indent; the values escaped.
  const std::string adx =
      "<ADX><RECORDS>\n <RECORD>\n  <CALL>W1A</CALL>\n </RECORD>\n</RECORDS></ADX>";
  // The new element copies the line break and two-space indent standing before <CALL>, not the
  // single space before </RECORD>.
  EXPECT_EQ(
      EditLog(adx, ReadAdx(adx), {{0, {{"COUNTRY", "A & <B>"}}}}, Existing::kKeep),
      "<ADX><RECORDS>\n <RECORD>\n  <CALL>W1A</CALL>\n  <COUNTRY>A &amp; &lt;B&gt;</COUNTRY>\n"
      " </RECORD>\n</RECORDS></ADX>");
}

TEST(AdifLocation, ReadsAndWritesTheLocationForm) {
  // The form is a hemisphere letter in either case, three digits of degrees, a space, then minutes
  // with decimals: 51 + 30/60 = 51.5. S and W make the result negative, even with zero degrees as
  // in W000 07.638. Minutes of 60, latitude 91, longitude 181 and a point with no digits after it
  // are refused.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"N051 30.000", 51.5},         {"S033 52.332", -(33 + 52.332 / 60)},
      {"W000 07.638", -7.638 / 60},  {"e151 12.500", 151 + 12.5 / 60},
      {"N091 00.000", std::nullopt}, {"E181 00.000", std::nullopt},
      {"N051 60.000", std::nullopt}, {"51.5", std::nullopt},
      {"N051", std::nullopt},        {"X051 30.000", std::nullopt},
      {"N051 30.", std::nullopt},
  };
  for (const auto& [text, degrees] : cases) {
    SCOPED_TRACE(text);
    const std::optional<double> read = ReadLocation(text);
    // Asserted so that *read below is only reached when it holds a value.
    ASSERT_EQ(read.has_value(), degrees.has_value());
    if (degrees) {
      EXPECT_NEAR(*read, *degrees, 1e-12);
    }
  }
  // The flag chooses longitude letters over latitude ones. The fraction becomes minutes: 0.8722 *
  // 60 = 52.332.
  EXPECT_EQ(LocationText(-33.8722, false), "S033 52.332");
  EXPECT_EQ(LocationText(-0.1273, true), "W000 07.638");
  // 0.99999999 * 60 is 59.9999994, which rounds to 60.000 at three decimals. It has to carry into
  // the degrees, since ReadLocation refuses 60 minutes.
  EXPECT_EQ(LocationText(10.99999999, true), "E011 00.000");
}

}  // namespace
}  // namespace brelix::adif
