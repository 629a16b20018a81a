// The city file's bytes into entries: the pure reader gives, for the same bytes, the entries the
// Menu's pass over its DOS file gives, whole or a byte at a time.
#include "model/formats/city_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos.h"
#include "program/cities/city_file.h"
#include "tests/support/temp_dir.h"

namespace brelix {
namespace {

// Puts the same bytes through two readers and compares what comes out. ThroughDos writes them to a
// temporary file and reads that through the DOS layer; FromBytes hands them to a CityListReader in
// blocks. Both end in a Cities, which Texts turns into plain strings for the comparison. The last
// test looks at the reader alone, at what it returns once it wants no more.
std::vector<std::string> Texts(const cities::Cities& c) {
  std::vector<std::string> texts;
  for (int i = 0; i <= c.CityLast; ++i)
    texts.push_back(c.CityList[static_cast<std::size_t>(i)].text.str());
  return texts;
}

cities::Cities ThroughDos(const std::string& bytes, std::int16_t max_lines) {
  test_support::TempDir dir;
  dir.Write("CITYDATA.TXT", bytes);
  cities::Cities c;
  c.CityFilePath = dir.File("CITYDATA.TXT");
  c.MaxCityLines = max_lines;
  platform::Dos dos;
  cities::ReadCityFile(c, dos);
  return c;
}

// The loop stops at the first false from TakeBytes, as a caller reading a file would. EndOfBytes
// has to come before MoveInto, so that a last line without its end still becomes an entry. A block
// of 0 would never advance.
cities::Cities FromBytes(const std::string& bytes, std::int16_t max_lines, std::size_t block) {
  cities::CityListReader reader(max_lines);
  bool wanted = true;
  for (std::size_t at = 0; at < bytes.size() && wanted; at += block) {
    wanted = reader.TakeBytes(std::string_view(bytes).substr(at, block));
  }
  reader.EndOfBytes();
  cities::Cities c;
  reader.MoveInto(c);
  return c;
}

TEST(CityListReaderTest, GivesTheEntriesOfTheMenusPassOverItsDosFile) {
  const std::string long_line(70, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    std::int16_t max_lines = 2000;
  };
  const Case cases[] = {
      {"CR LF lines", "|Region\r\nTown 1:00:00 N 2:00:00 E\r\n"},
      {"LF and CR alone", "a\nb\rc\r\r\nd"},
      {"empty lines are entries", "\n\n\r\n\r"},
      {"comments", "{comment\r\n {not one\r\n{\r\nx\r\n"},
      {"a last line without its end", "a\r\nlast"},
      {"a Ctrl-Z ends the file",
       "a\r\nb\x1A"
       "c\r\nd\r\n"},
      {"a Ctrl-Z at a line's start",
       "a\r\n\x1A"
       "b\r\n"},
      {"a Ctrl-Z after a CR", "a\r\x1A\nb"},
      {"long lines keep their start", long_line + "\r\n" + long_line},
      {"zero bytes and high codes", std::string("a\0b\r\n\x81\xFE\r\n", 9)},
      {"the list is full after max_lines + 1", "a\nb\nc\nd\ne\n", 2},
      {"comments do not count", "{x\na\n{y\nb\nc\n", 1},
      {"no room at all", "a\nb\n", -1},
      {"nothing", ""},
      {"only a Ctrl-Z", "\x1A"},
  };
  for (const Case& c : cases) {
    const cities::Cities dos = ThroughDos(c.bytes, c.max_lines);
    // Size + 1 gives everything in one call and stays above zero for empty input; blocks of 1 part
    // every CR from its LF.
    for (const std::size_t block : {c.bytes.size() + 1, std::size_t{1}, std::size_t{2}}) {
      const cities::Cities pure = FromBytes(c.bytes, c.max_lines, block);
      EXPECT_EQ(pure.CityLast, dos.CityLast) << c.what << ", blocks of " << block;
      EXPECT_EQ(Texts(pure), Texts(dos)) << c.what << ", blocks of " << block;
      // Bounded by both lists, so a wrong count is reported without indexing past the shorter one.
      for (int i = 0; i <= pure.CityLast && i <= dos.CityLast; ++i) {
        EXPECT_EQ(pure.CityList[static_cast<std::size_t>(i)].order, i) << c.what;
      }
    }
  }
}

TEST(CityListReaderTest, WantsNoBytesOnceTheFileHasEndedOrTheListIsFull) {
  cities::CityListReader ended(10);
  EXPECT_TRUE(ended.TakeBytes("a\r\n"));
  EXPECT_FALSE(ended.TakeBytes("b\x1A"));
  EXPECT_FALSE(ended.TakeBytes("c\r\n"));
  cities::Cities list;
  ended.MoveInto(list);
  EXPECT_EQ(list.CityLast, 1);

  // The limit is max_lines + 1 entries, so 0 still admits "a" and is then full.
  cities::CityListReader full(0);
  EXPECT_FALSE(full.TakeBytes("a\r\nb\r\n"));
  EXPECT_TRUE(full.Full());
  EXPECT_FALSE(full.TakeLine("c"));
}

}  // namespace
}  // namespace brelix
