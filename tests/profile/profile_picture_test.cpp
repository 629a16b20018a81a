// The profile's picture (`brelix profile -o`) in each of its forms, through the executable and
// its map module, and refused for a name of another kind with nothing written.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/temp_dir.h"

namespace brelix {
namespace {

std::string RunBrelix(const std::string& arguments, int& status) {
  FILE* pipe = popen((std::string(BRELIX_COMMAND) + " " + arguments + " 2>&1").c_str(), "r");
  std::string out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  status = pclose(pipe);
  return out;
}

TEST(ProfilePicture, PngSvgAndPdfOfNtiasPath) {
  test_support::TempDir dir;
  const std::string pfl = std::string(BRELIX_TEST_DATA) + "/itm/pfl.txt";
  const struct {
    const char* name;
    std::string starts;
  } kinds[] = {{"path.png", "\x89PNG"}, {"path.svg", "<?xml"}, {"path.pdf", "%PDF"}};
  for (const auto& kind : kinds) {
    int status = 0;
    const std::string out = RunBrelix(
        "profile --pfl '" + pfl + "' --freq 3500 -o '" + dir.File(kind.name) + "'", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("ITM loss    114.54 dB"), std::string::npos) << out;
    EXPECT_EQ(dir.Read(kind.name).substr(0, kind.starts.size()), kind.starts) << kind.name;
  }
  int status = 0;
  const std::string out =
      RunBrelix("profile --pfl '" + pfl + "' -o '" + dir.File("path.gif") + "'", status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(out, "brelix profile: the picture file must end in .png, .svg or .pdf: " +
                     dir.File("path.gif") + "\n");
}

}  // namespace
}  // namespace brelix
