// `brelix map` as a user meets it: a map file for good stations (PNG, SVG, PDF, or a PNG on
// standard output); for a bad station, a missing city or a file that cannot be written, a clear
// message, exit status 1 and nothing half-done (an older map stays as it was, no temporary file
// is left); usage errors give 2.
#include "commands/map/map_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "commands/map/coastline_file.h"
#include "model/formats/city_list.h"
#include "tests/support/own_device.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unreadable_files.h"

namespace brelix::map {
namespace {

// The tests call the command inside the test process through RunMap and judge it by exit status,
// by the texts meant for standard output and standard error, and by the files found afterwards.
// The source root comes in at build time and has to be an absolute path: PngOnStandardOutput
// changes the working directory before its run, and a relative root would no longer lead to the
// data.
const std::string kSource = BRELIX_SOURCE_DIR;

MapDataFiles ShippedFiles() {
  return {kSource + "/data/coastlines/coastlines.bin", kSource + "/data/CITYDATA.TXT",
          kSource + "/data/country"};
}

struct CommandRun {
  int status = 0;
  std::string out, err;
};

// The views point into the strings of `arguments`, which outlive the call even when a caller
// passes a braced list, since that temporary lasts to the end of the caller's full expression. A
// test passes `files` itself when the data should be missing.
CommandRun RunMap(const std::vector<std::string>& arguments,
                  const MapDataFiles& files = ShippedFiles()) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  const MapCommandResult result = RunMapCommand(views, files);
  return {result.status, result.out, result.err};
}

// Directory iteration has no fixed order, so the names go into a set that compares directly with
// the expected one. It does not descend: a subdirectory or a symbolic link counts as one name.
std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename());
  return names;
}

TEST(MapCommand, WritesAPngAnSvgOrAPdfByTheExtension) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  struct Case {
    std::vector<std::string> arguments;
    std::string file;
    std::string starts_with;
  };
  // Options come both as `--size 300` and `--size=200`, and b.SVG shows that the case of the
  // extension does not matter.
  const Case cases[] = {
      {{"52.52,13.40", "40.71,-74.0", "-o", dir.File("a.png"), "--size", "300"},
       "a.png",
       "\x89PNG"},
      {{"--city", "Sydney", "--city", "London", "--unit", "nmi", "-o", dir.File("b.SVG")},
       "b.SVG",
       "<?xml"},
      {{"-33.87,151.21", "--unit=mi", "--size=200", "--output=" + dir.File("c.png")},
       "c.png",
       "\x89PNG"},
      {{"jo62qm", "FN30", "33:52:20S,151:12:30E", "RF73jd12AB", "-o", dir.File("d.png"), "--size",
        "200"},
       "d.png",
       "\x89PNG"},
      // A name with a letter beyond ASCII (code page 437 in the file) drawn as text.
      {{"--city", "Abidjan", "JO62QM", "-o", dir.File("e.svg")}, "e.svg", "<?xml"},
      {{"JO62QM", "FN30AS", "--time", "2026-12-22T06:00Z", "--grid", "--paper", "letter", "-o",
        dir.File("f.pdf")},
       "f.pdf",
       "%PDF"},
      {{"JO62QM", "--time=now", "--grid", "--size", "256", "-o", dir.File("g.png")},
       "g.png",
       "\x89PNG"},
  };
  for (const Case& c : cases) {
    const CommandRun r = RunMap(c.arguments);
    EXPECT_EQ(r.status, 0) << c.file << ": " << r.err;
    EXPECT_EQ(r.err, "");
    // A file shorter than the expected start, or an empty one, gives a shorter substring and so
    // fails the comparison too.
    EXPECT_EQ(dir.Read(c.file).substr(0, c.starts_with.size()), c.starts_with) << c.file;
  }
  // Comparing the whole listing also catches a temporary file that one of the runs left behind.
  EXPECT_EQ(Listing(dir.path()),
            (std::set<std::string>{"a.png", "b.SVG", "c.png", "d.png", "e.svg", "f.pdf", "g.png"}));
}

// --time with an offset is the same moment in UTC; without a zone it is read as UTC, and the
// user is told so.
TEST(MapCommand, TimesWithAZoneAnOffsetOrNone) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  const struct {
    const char* time;
    const char* file;
    const char* note;
  } cases[] = {
      {"2026-12-22T06:00Z", "z.png", ""},
      {"2026-12-22T07:00+01:00", "plus.png", ""},
      {"2026-12-22T01:00-0500", "minus.png", ""},
      {"2026-12-22T06:00", "t.png",
       "brelix map: --time has no zone: read as UTC (2026-12-22 06:00 UTC)\n"},
      {"2026-12-22 06:00", "blank.png",
       "brelix map: --time has no zone: read as UTC (2026-12-22 06:00 UTC)\n"},
  };
  for (const auto& c : cases) {
    const CommandRun r =
        RunMap({"JO62QM", "--size", "200", "--time", c.time, "-o", dir.File(c.file)});
    EXPECT_EQ(r.status, 0) << c.time << ": " << r.err;
    EXPECT_EQ(r.err, c.note) << c.time;
    EXPECT_EQ(dir.Read(c.file), dir.Read("z.png")) << c.time;
  }
}

// An SVG gives its size in pixels, as --size does, and stays small: coastlines are simplified
// to the picture's resolution.
TEST(MapCommand, SvgInPixelsCompactWithItsTextsAsText) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  const CommandRun r = RunMap({"JO62QM", "FN30AS", "QF56OD", "--city", "Tokyo", "--time",
                               "2026-12-22T06:00Z", "--grid", "-o", dir.File("m.svg")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string svg = dir.Read("m.svg");
  EXPECT_NE(svg.find("width=\"1024px\""), std::string::npos) << svg.substr(0, 300);
  EXPECT_NE(svg.find("viewBox=\"0 0 1024 "), std::string::npos) << svg.substr(0, 300);
  EXPECT_LE(svg.size(), 800u * 1024) << "bytes";
  // The texts as text elements in the map's font, which an editor can change: the title, a
  // label with its halo, a rim number; no glyph outlines.
  EXPECT_NE(svg.find("<g font-family=\"DejaVu Sans\""), std::string::npos);
  EXPECT_NE(svg.find("font-weight=\"bold\" fill=\"#FFFF55\">Great-circle map from JO62QM"),
            std::string::npos);
  EXPECT_NE(svg.find("paint-order=\"stroke\">Tokyo, Japan</text>"), std::string::npos);
  EXPECT_NE(svg.find(">120\u00B0</text>"), std::string::npos);
  EXPECT_EQ(svg.find("<symbol"), std::string::npos);
  EXPECT_EQ(svg.find("glyph"), std::string::npos);
  // The rim numbered every 10 degrees where they have room (1024 pixels), every 30 where not.
  EXPECT_NE(svg.find(">10\u00B0</text>"), std::string::npos);
  ASSERT_EQ(RunMap({"JO62QM", "--size", "480", "-o", dir.File("small.svg")}).status, 0);
  const std::string small = dir.Read("small.svg");
  EXPECT_EQ(small.find(">10\u00B0</text>"), std::string::npos);
  EXPECT_NE(small.find(">30\u00B0</text>"), std::string::npos);
  // --prefixes: the country file's prefixes at their entities' points, as text too: many of
  // them, the largest entities' among them.
  const auto texts = [&](bool with_prefixes) {
    const std::string file = dir.File(with_prefixes ? "prefixes.svg" : "plain.svg");
    std::vector<std::string> arguments = {"JO62QM", "--size", "800", "-o", file};
    if (with_prefixes) arguments.push_back("--prefixes");
    EXPECT_EQ(RunMap(arguments).status, 0);
    return dir.Read(with_prefixes ? "prefixes.svg" : "plain.svg");
  };
  const auto count = [](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = text.find("<text"); at != std::string::npos;
         at = text.find("<text", at + 1)) {
      ++n;
    }
    return n;
  };
  const std::string with = texts(true);
  EXPECT_NE(with.find(">VK</text>"), std::string::npos);
  EXPECT_NE(with.find(">ZS</text>"), std::string::npos);
  EXPECT_GT(count(with), count(texts(false)) + 100);
}

// -o - writes the PNG to standard output and no file.
TEST(MapCommand, PngOnStandardOutput) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  // The working directory belongs to the whole process. Running inside the temporary directory
  // makes a file wrongly named "-" show up in the listing; the old directory is restored before
  // the first check, so a failed assertion cannot leave later tests in the wrong place.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const CommandRun r = RunMap({"JO62QM", "FN30AS", "--size", "300", "-o", "-"});
  std::filesystem::current_path(before);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // This has to stop the test on failure: with fewer than 8 bytes, size() - 8 below would wrap
  // round and substr would throw.
  ASSERT_GT(r.out.size(), 1000u);
  EXPECT_EQ(r.out.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // A PNG ends with the IEND chunk, whose last 8 bytes are the 4-letter type and a 4-byte
  // checksum.
  EXPECT_EQ(r.out.substr(r.out.size() - 8, 4), "IEND");
  EXPECT_TRUE(Listing(dir.path()).empty());
}

TEST(MapCommand, RefusesWithAMessageAndLeavesNothingHalfDone) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string old_map = "an older map";
  dir.Write("map.png", old_map);
  std::filesystem::create_directory(dir.File("taken.png"));
  const std::string out = dir.File("map.png");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {{"XX99ZZ", "-o", out}, 1, "'XX99ZZ' is not a position: not a locator"},
      {{"JO62Q", "-o", out}, 1, "'JO62Q' is not a position"},
      {{"52,13", "33:60:00S,151:12:30E", "-o", out}, 1, "'33:60:00S,151:12:30E' is not a position"},
      {{"52,13", "33:52:20E,151:12:30E", "-o", out}, 1, "'33:52:20E,151:12:30E' is not a position"},
      {{"91,0", "-o", out}, 1, "'91,0' is not a position"},
      {{"52,13", "10,181", "-o", out}, 1, "'10,181' is not a position"},
      {{"52,13", "1O,20", "-o", out}, 1, "'1O,20' is not a position"},
      {{"52,13", "--city", "Atlantis", "-o", out}, 1, "no place named 'Atlantis' in CITYDATA.TXT"},
      {{"52,13", "-o", dir.File("no/such/dir/map.png")}, 1, "cannot write"},
      {{"52,13", "-o", dir.File("taken.png")}, 1, "cannot write"},
      {{"52,13"}, 2, "no map file"},
      {{"-o", out}, 2, "no station"},
      {{"52,13", "-o", dir.File("map.gif")}, 2, "the map file must end in .png, .svg or .pdf"},
      {{"52,13", "-o", out, "--time", "yesterday"}, 2, "--time takes now or an ISO 8601 time"},
      {{"52,13", "-o", out, "--time", "2026-02-29T06:00Z"},
       2,
       "--time takes now or an ISO 8601 time"},
      {{"52,13", "-o", out, "--time", "2026-12-22T06:00+25:00"},
       2,
       "--time takes now or an ISO 8601 time"},
      {{"52,13", "-o", out, "--time"}, 2, "option '--time' needs a value"},
      {{"52,13", "-o", out, "--grid=yes"}, 2, "option '--grid' takes no value"},
      {{"52,13", "-o", out, "--paper", "a4"}, 2, "--paper is for a PDF map"},
      {{"52,13", "-o", dir.File("m.pdf"), "--paper", "a5"}, 2, "--paper takes a4, a3 or letter"},
      {{"52,13", "-o", out, "--landscape"}, 2, "--landscape is for a PDF map"},
      {{"52,13", "-o", dir.File("m.pdf"), "--long-path", "dotted"},
       2,
       "--long-path takes none, dashed or solid"},
      {{"52,13", "-o", dir.File("m.pdf"), "--print", "--screen-palette"},
       2,
       "--print and --screen-palette exclude each other"},
      {{"52,13", "-o", out, "--unit", "furlong"}, 2, "--unit furlong: the unit is km, mi or nmi"},
      {{"52,13", "-o", out, "--size", "50"}, 2, "--size takes a width"},
      {{"52,13", "-o", out, "--size", "4097"}, 2, "--size takes a width"},
      {{"52,13", "-o", out, "--size", "1e3"}, 2, "--size takes a width"},
      {{"52,13", "-o", out, "--frobnicate"}, 2, "unknown option '--frobnicate'"},
      {{"52,13", "-o"}, 2, "option '-o' needs a value"},
  };
  for (const Case& c : cases) {
    const CommandRun r = RunMap(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_EQ(r.err.find("brelix map: " + c.message), 0u) << r.err;
    EXPECT_EQ(dir.Read("map.png"), old_map) << c.message;
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"map.png", "taken.png"})) << c.message;
  }
}

TEST(MapCommand, WritesThroughASymbolicLink) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::filesystem::create_directory(dir.File("maps"));
  // The target is relative to the link's own directory and does not exist yet, so the command has
  // to create the file through a dangling link.
  std::filesystem::create_symlink("maps/home.png", dir.File("link.png"));
  const CommandRun r = RunMap({"JO62QM", "-o", dir.File("link.png"), "--size", "200"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Renaming a finished file over the link itself would turn it into a regular file and leave
  // maps/ empty.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.png")));
  EXPECT_EQ(dir.Read("maps/home.png").substr(0, 4), "\x89PNG");
  EXPECT_EQ(Listing(dir.File("maps")), std::set<std::string>{"home.png"});
}

TEST(MapCommand, MissingDataFilesAreNamed) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  const MapDataFiles missing{dir.File("coastlines.bin"), dir.File("CITYDATA.TXT"), dir.path()};
  CommandRun r = RunMap({"52,13", "-o", dir.File("m.png")}, missing);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot read the coastline file " + missing.coastline_path +
                       ": No such file or directory"),
            std::string::npos)
      << r.err;
  r = RunMap({"--city", "Sydney", "-o", dir.File("m.png")}, missing);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot read the city list"), std::string::npos) << r.err;
  EXPECT_TRUE(Listing(dir.path()).empty());
}

// Data files that are no files to read (a directory, a FIFO that nobody writes, a device, one
// beyond the bound) are refused at once with one line and status 1, never an abort, a hang or
// all the memory.
TEST(MapCommand, DataFilesThatCannotBeReadAreNamedWithTheReason) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  for (const test_support::UnreadableFile& c :
       test_support::UnreadableFiles(kCoastlineFileMaxBytes)) {
    const MapDataFiles files{dir.File("coastlines.bin"), dir.File("CITYDATA.TXT"), dir.path()};
    c.make(files.coastline_path);
    c.make(files.city_path);
    CommandRun r = RunMap({"52,13", "-o", dir.File("m.png"), "--size", "200"}, files);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err, "brelix map: cannot read the coastline file " + files.coastline_path + ": " +
                         c.reason + "\n")
        << c.what;
    r = RunMap({"--city", "Sydney", "-o", dir.File("m.png")}, files);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err,
              "brelix map: cannot read the city list " + files.city_path + ": " +
                  (c.reason.starts_with("larger")
                       ? "larger than " + std::to_string(cities::kCityFileMaxBytes) + " bytes"
                       : c.reason) +
                  "\n")
        << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir.File("m.png"))) << c.what;
    std::filesystem::remove_all(files.coastline_path);
    std::filesystem::remove_all(files.city_path);
  }
}

// A map file that is, or is a link to, a device or a FIFO is written in place, never replaced:
// a link to a null device stays a link to the device, a FIFO gets the whole picture; a device
// that refuses the bytes (as /dev/full does) fails with the reason. The devices are the test's
// own, in its folder.
TEST(MapCommand, ADeviceOrAFifoIsWrittenInPlace) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string no_devices =
      test_support::MakeOwnDevice(dir.File("null"), test_support::OwnDevice::kNull) +
      test_support::MakeOwnDevice(dir.File("full"), test_support::OwnDevice::kFull);
  std::set<std::string> names = {"fifo.png"};
  CommandRun r;
  if (no_devices.empty()) {
    names.insert({"full", "full.svg", "null", "null.png"});
    ASSERT_EQ(symlink("null", dir.File("null.png").c_str()), 0);
    r = RunMap({"JO62QM", "IO91WM", "-o", dir.File("null.png"), "--size", "200"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::filesystem::read_symlink(dir.File("null.png")), "null");
    ASSERT_EQ(symlink("full", dir.File("full.svg").c_str()), 0);
    r = RunMap({"JO62QM", "-o", dir.File("full.svg")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "brelix map: cannot write " + dir.File("full.svg") + ": No space left on device\n");
    for (const char* device : {"null", "full"}) {
      struct stat info {};
      ASSERT_EQ(lstat(dir.File(device).c_str(), &info), 0);
      EXPECT_TRUE(S_ISCHR(info.st_mode)) << device << " is no longer a device";
    }
  }

  // A FIFO with a reader: the smallest map (some 27 kB) fits the FIFO's buffer of 64 kB, so it
  // is read once the command has ended.
  ASSERT_EQ(mkfifo(dir.File("fifo.png").c_str(), 0600), 0);
  const int reader = open(dir.File("fifo.png").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  r = RunMap({"JO62QM", "-o", dir.File("fifo.png"), "--size", "200"});
  std::string got;
  char block[4096];
  for (ssize_t n = 0; (n = read(reader, block, sizeof block)) > 0;) {
    got.append(block, static_cast<std::size_t>(n));
  }
  close(reader);
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_GE(got.size(), 12u);
  EXPECT_EQ(got.substr(0, 4), "\x89PNG");
  EXPECT_EQ(got.substr(got.size() - 8, 4), "IEND") << "the picture was cut short";
  EXPECT_EQ(Listing(dir.path()), names);
  if (!no_devices.empty()) GTEST_SKIP() << "the cases of a device, not tried: " << no_devices;
}

// --log: the centre is --from, else the own station of most QSOs; a log with neither is told.
TEST(MapCommand, DrawsALogFromItsMostCommonOwnStation) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  dir.Write("log.adi",
            "<EOH><CALL:4>W1AW<BAND:3>20m<MY_GRIDSQUARE:6>JO62QM<EOR>"
            "<CALL:5>VK2XY<BAND:3>40m<MY_GRIDSQUARE:6>JO62QM<GRIDSQUARE:4>QF56<EOR>"
            "<CALL:5>JA1AA<BAND:2>2m<MY_GRIDSQUARE:4>IO91<EOR><CALL:x>K1<EOR>");
  dir.Write("bare.adi", "<CALL:4>W1AW<EOR>");
  const CommandRun drawn =
      RunMap({"--log", dir.File("log.adi"), "-o", dir.File("log.png"), "W1AW"});
  EXPECT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_EQ(drawn.err, "brelix map: " + dir.File("log.adi") +
                           ": record 4: field CALL: the length \"x\" is not a number of bytes\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("log.png")));
  const CommandRun bare = RunMap({"--log", dir.File("bare.adi"), "-o", dir.File("bare.png")});
  EXPECT_EQ(bare.status, 1);
  EXPECT_NE(bare.err.find("no QSO has its own station"), std::string::npos) << bare.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("bare.png")));
  EXPECT_EQ(RunMap({"--log", dir.File("bare.adi"), "--from", "JO62QM", "-o", dir.File("bare.png")})
                .status,
            0);
  EXPECT_EQ(RunMap({"--log", dir.File("none.adi"), "-o", dir.File("none.png")}).status, 1);
}

TEST(MapCommand, HelpOnStandardOutput) {
  const CommandRun r = RunMap({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("Usage: brelix map FROM [TO ...] -o FILE"), 0u);
  EXPECT_EQ(r.err, "");
}

TEST(MapCommand, DataFilesInTheDataFolder) {
  const MapDataFiles f = MapDataFilesIn("/usr/share/brelix");
  EXPECT_EQ(f.coastline_path, "/usr/share/brelix/coastlines.bin");
  EXPECT_EQ(f.city_path, "/usr/share/brelix/CITYDATA.TXT");
  EXPECT_EQ(f.country_directory, "/usr/share/brelix");
  EXPECT_EQ(MapDataFilesIn("").coastline_path, "") << "no file of the current directory";
}

}  // namespace
}  // namespace brelix::map
