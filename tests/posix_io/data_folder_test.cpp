// The data folder: share/brelix of an installed tree wherever the tree stands, else the
// executable's own folder (a build, a folder the program was copied into with its files).
#include "base/posix_io/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace brelix::posix_io {
namespace {

using test_support::TempDir;

TEST(DataFolder, InstalledTreeOrBesideTheExecutable) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string root = dir.path();
  for (const char* folder :
       {"usr/lib/brelix", "usr/share/brelix", "multi/lib/x86_64-linux-gnu/brelix",
        "multi/share/brelix", "bare/lib/brelix", "odd/xlib/brelix", "odd/share/brelix",
        "opt/program", "srv/data"}) {
    std::filesystem::create_directories(root + "/" + folder);
  }
  const InstalledLayout usual{"lib/brelix", "share/brelix"};
  const InstalledLayout multiarch{"lib/x86_64-linux-gnu/brelix", "share/brelix"};
  const std::string opt = root + "/opt/program", srv = root + "/srv/data";
  const InstalledLayout absolute{opt, srv};
  struct Case {
    const char* name;
    std::string executable_folder;
    InstalledLayout layout;
    std::string data_folder;
  } cases[] = {
      {"an installed tree", root + "/usr/lib/brelix", usual, root + "/usr/share/brelix"},
      {"a multiarch library folder", root + "/multi/lib/x86_64-linux-gnu/brelix", multiarch,
       root + "/multi/share/brelix"},
      {"a tree without its data folder", root + "/bare/lib/brelix", usual,
       root + "/bare/lib/brelix"},
      {"a folder that only ends like the program's", root + "/odd/xlib/brelix", usual,
       root + "/odd/xlib/brelix"},
      {"a build", root + "/build/release", usual, root + "/build/release"},
      {"absolute folders, where installed", opt, absolute, srv},
      {"absolute folders, elsewhere", root + "/usr/lib/brelix", absolute, root + "/usr/lib/brelix"},
      {"an unknown executable", "", usual, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataFolderFor(c.executable_folder, c.layout), c.data_folder) << c.name;
  }
}

TEST(DataFolder, TheRunningExecutablesFolderAndTheFilesInIt) {
  EXPECT_EQ(FolderOf("/usr/lib/brelix/brelix"), "/usr/lib/brelix");
  EXPECT_EQ(FolderOf("/brelix"), "/");
  EXPECT_EQ(FolderOf("brelix"), "");
  EXPECT_EQ(PathIn("/usr/share/brelix", "CITYDATA.TXT"), "/usr/share/brelix/CITYDATA.TXT");
  EXPECT_EQ(PathIn("/", "CITYDATA.TXT"), "/CITYDATA.TXT");
  EXPECT_EQ(PathIn("", "CITYDATA.TXT"), "") << "never a file of the current directory";
  // The test's executable lies in a build, whose data folder is its own.
  const std::string executable = ExecutablePath();
  ASSERT_FALSE(executable.empty());
  // This test's own binary (under qemu-user too, which answers the readlink for the guest).
  EXPECT_TRUE(std::filesystem::path(executable).is_absolute()) << executable;
  EXPECT_EQ(std::filesystem::path(executable).filename(), "brelix_tests");
  EXPECT_TRUE(std::filesystem::exists(executable)) << executable;
  EXPECT_EQ(ExecutableFolder(), FolderOf(executable));
  EXPECT_EQ(DataFolder(), ExecutableFolder());
}

}  // namespace
}  // namespace brelix::posix_io
