// CITYDATA.TXT into the CityList: what counts as an entry, the limits, the memory rule.
#include "program/cities/city_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos.h"
#include "platform/leave.h"
#include "tests/support/scripted_host.h"

namespace brelix {
namespace {

// Each test runs on a fresh fixture: it puts bytes into a CITYDATA.TXT in its own temporary
// directory, has LoadCityList fill c through dos, then checks CityLast and CityList. CityLast is
// the index of the last entry, not a count, so -1 means that no entry was found.
class CityFileTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  platform::Dos dos;
  cities::Cities c;

  void Load(const std::string& bytes) {
    dir.Write("CITYDATA.TXT", bytes);
    c.CityFilePath = dir.File("CITYDATA.TXT");
    cities::LoadCityList(c, dos);
  }
  // The index must be below CityList.size(); CityLast alone does not ensure that, as a single
  // entry gives CityLast 0 with an empty list.
  std::string Text(int i) const { return c.CityList[static_cast<std::size_t>(i)].text.str(); }
};

TEST_F(CityFileTest, CommentsAreSkippedAndEveryOtherLineIsAnEntryInFileOrder) {
  Load(
      "{ a comment\r\n"
      "|Example region\r\n"
      "\r\n"
      "Example Town 12:34:56 N 123:45:06 W\r\n"
      "{another comment\r\n"
      " { not a comment: the brace is not first\r\n"
      "Sample City  5:04:03 s  7:08:09 e\r\n");
  ASSERT_EQ(c.CityLast, 4);
  EXPECT_EQ(Text(0), "|Example region");
  EXPECT_EQ(Text(1), "");  // an empty line is an entry
  EXPECT_EQ(Text(2), "Example Town 12:34:56 N 123:45:06 W");
  EXPECT_EQ(Text(3), " { not a comment: the brace is not first");
  EXPECT_EQ(Text(4), "Sample City  5:04:03 s  7:08:09 e");
  for (int i = 0; i <= c.CityLast; ++i) EXPECT_EQ(c.CityList[static_cast<std::size_t>(i)].order, i);
}

TEST_F(CityFileTest, AnEntryKeepsItsFirst55Characters) {
  const std::string exactly55(55, 'x');
  const std::string longer = std::string(55, 'y') + "lost";
  Load("title\r\n" + exactly55 + "\r\n" + longer + "\r\n");
  ASSERT_EQ(c.CityLast, 2);
  EXPECT_EQ(Text(1), exactly55);
  EXPECT_EQ(Text(2), std::string(55, 'y'));
}

TEST_F(CityFileTest, LinesEndAtLfCrOrCrLfAndCtrlZEndsTheFile) {
  // The literal is split after \x1A because a hex escape takes every hex digit that follows, and
  // the f of "five" is one. "four" has no line end of its own, yet still counts as an entry.
  Load(
      "one\ntwo\rthree\r\nfour\x1A"
      "five\r\n");
  ASSERT_EQ(c.CityLast, 3);
  EXPECT_EQ(Text(0), "one");
  EXPECT_EQ(Text(1), "two");
  EXPECT_EQ(Text(2), "three");
  EXPECT_EQ(Text(3), "four");
}

TEST_F(CityFileTest, ASingleEntryGivesAnEmptyListAndNothingIsAllocated) {
  Load("{ comment\r\nOnly Town 1 N 2 E\r\n");
  EXPECT_EQ(c.CityLast, 0);
  EXPECT_TRUE(c.CityList.empty());
}

TEST_F(CityFileTest, AMissingFileGivesAnEmptyList) {
  c.CityFilePath = dir.File("CITYDATA.TXT");
  cities::LoadCityList(c, dos);
  EXPECT_EQ(c.CityLast, -1);
  EXPECT_TRUE(c.CityList.empty());
}

// A comment precedes every seventh place, 286 of them up to Place 2000. If they counted towards
// the limit, index 2000 would hold an earlier place.
TEST_F(CityFileTest, ThreeThousandEntriesLoadTheFirst2001AndCommentsDoNotCount) {
  std::string bytes;
  for (int i = 0; i < 3000; ++i) {
    if (i % 7 == 0) bytes += "{ comment " + std::to_string(i) + "\r\n";
    bytes += "Place " + std::to_string(i) + "\r\n";
  }
  Load(bytes);
  ASSERT_EQ(c.CityLast, 2000);
  EXPECT_EQ(Text(0), "Place 0");
  EXPECT_EQ(Text(2000), "Place 2000");
  EXPECT_EQ(c.CityList[2000].order, 2000);
}

// A file operation that fails part way ends the pass it falls in, with the places read before it
// kept; nothing ends the program. Each pass is an open, four lines and a close.
TEST_F(CityFileTest, AReadErrorKeepsThePlacesReadBeforeIt) {
  dir.Write("CITYDATA.TXT", "one\r\ntwo\r\nthree\r\nfour\r\n");
  struct Case {
    int failing_operation;
    int city_last;
  };
  // Operation 1 is the open, 2 to 5 read the lines and 6 is the close. Failing operation 4 loses
  // "three", so "two" at index 1 is the last place kept.
  const Case cases[] = {
      {1, -1}, {2, -1}, {3, 0}, {4, 1}, {5, 2}, {6, 3},  // the one pass over the file
      {7, 3},                                            // past the load
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("failing operation " + std::to_string(k.failing_operation));
    // A new Cities drops the previous case's list and its path, so the path has to be set again
    // before the load.
    c = cities::Cities{};
    c.CityFilePath = dir.File("CITYDATA.TXT");
    dos.FailFileOperation(k.failing_operation);
    cities::LoadCityList(c, dos);
    dos.FailFileOperation(0);
    EXPECT_EQ(c.CityLast, k.city_last);
    const char* names[] = {"one", "two", "three", "four"};
    // The size check covers a CityLast of 0 with nothing stored.
    for (int i = 0; i <= c.CityLast && i < static_cast<int>(c.CityList.size()); ++i) {
      EXPECT_EQ(Text(i), names[i]);
    }
  }
}

TEST_F(CityFileTest, ShortMemoryStopsTheStorePassEarlierWithTheRoomCountedFirst) {
  // The memory rule gives (32290 - 32000) / 58 = 5. That is a highest index, so six places are
  // stored, Place 0 to Place 5.
  dos.SetFreeMemoryOverride(32000 + 58 * 5);
  std::string bytes;
  for (int i = 0; i < 10; ++i) bytes += "Place " + std::to_string(i) + "\r\n";
  Load(bytes);
  EXPECT_EQ(c.MaxCityLines, 5);
  EXPECT_EQ(c.CityLast, 5);
  EXPECT_EQ(c.CityList.size(), 10u);  // the allocation of the count pass stays
  EXPECT_EQ(Text(5), "Place 5");
}

TEST(CityMemoryRule, LowersTheLimitOnlyWhenMemoryIsShort) {
  struct Case {
    std::uint64_t free_memory;
    std::int16_t counted;
    std::int16_t expected;
  };
  // Memory suffices from 100000 + 58 * counted bytes, 216000 for 2000 lines. Below that the result
  // is (free - 32000) / 58, truncated towards zero: 90000 gives 1000 and 20000 gives -206, so the
  // subtraction has to be signed.
  const Case cases[] = {
      {10'000'000'000ULL, 2000, 2000},   // far more than 32 bits can say
      {100000 + 58 * 2000, 2000, 2000},  // exactly enough
      {100000 + 58 * 2000 - 1, 2000, (100000 + 58 * 2000 - 1 - 32000) / 58},
      {90000, 10, (90000 - 32000) / 58},
      {20000, 10, (20000 - 32000) / 58},  // negative: nothing is stored
  };
  for (const Case& k : cases) {
    EXPECT_EQ(cities::MaxLinesForMemory(k.free_memory, k.counted, 2000), k.expected)
        << k.free_memory << " bytes, " << k.counted;
  }
}

}  // namespace
}  // namespace brelix
