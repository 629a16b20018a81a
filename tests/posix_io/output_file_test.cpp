// The one way every file BRELIX writes by name goes (the map's -o, the headless host's screen
// files, and the Menu's BRELIX.CFG and BRELIX.DOC through the emulated DOS): what is written in
// place, what is replaced and what is refused, each case tried through both doors.
#include "base/posix_io/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "tests/support/own_device.h"
#include "tests/support/temp_dir.h"

namespace brelix::posix_io {
namespace {

using test_support::OwnDevice;
using test_support::TempDir;

// The id is only given away when the test runs as user 0, so the new owner always differs from the
// user who then writes.
constexpr uid_t kOtherUser = 65534;  // nobody

// The door is the parameter of the whole test: the same cases run through OutputFile directly and
// through the emulated DOS, and only the first gives a reason worth comparing.
enum class Door { kOutputFile, kDos };

// Writes "new" to `path` through the door; the reason when it fails.
std::optional<std::string> WriteNew(Door door, const std::string& path) {
  // Write and Finish must both succeed. A refusal that shows up in either step is read through
  // ErrorText while the object still exists.
  if (door == Door::kOutputFile) {
    OutputFile file(path);
    if (file.Write("new") && file.Finish()) return std::nullopt;
    return file.ErrorText();
  }
  platform::Dos dos;
  std::unique_ptr<platform::TextWriter> writer = dos.Create(path);
  // This door gives no reason text, so "refused" (no writer) and "failed" (a write or commit that
  // did not go through) only tell the two steps apart in a failure message.
  if (writer == nullptr) return "refused";
  if (writer->WriteLine("new") && writer->Commit()) return std::nullopt;
  return "failed";
}

// The open follows links, so the path of a link gives its target's text. O_NONBLOCK keeps the open
// from waiting on a special file, and at most 64 bytes are read.
std::string Contents(const std::string& path) {
  std::string text(64, '\0');
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return "(none)";
  const ssize_t n = read(fd, text.data(), text.size());
  close(fd);
  // Three bytes read cut the 64 zeros down to three characters; a read that returns -1 gives an
  // empty string instead of a huge size.
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

struct Case {
  const char* what;
  // Makes what lies at the path in `dir` and gives the path to write; empty when it cannot be
  // made here, with the reason in `skip`.
  std::function<std::string(const TempDir& dir, std::string& skip)> make;
  bool written;
  const char* error;       // through OutputFile, when not written
  // An empty string turns this check off. Otherwise it is compared with the first three bytes
  // read, so a longer text could not match.
  const char* file_after;  // the file the path leads to, read afterwards
};

// The path comes back even when the open fails, so that a case can use the call as its return
// value.
std::string PutOld(const std::string& path, mode_t mode) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    (void)!write(fd, "old", 3);
    // The mode is set on the open file because the umask would cut one given to open: 0666 under a
    // umask of 022 would come out as 0644.
    fchmod(fd, mode);
    close(fd);
  }
  return path;
}

// A folder inside the test's own that everyone may write to, with the sticky bit or without.
std::string OpenFolder(const TempDir& dir, bool sticky) {
  const std::string folder = dir.File(sticky ? "sticky" : "open");
  mkdir(folder.c_str(), 0700);
  // mkdir's mode passes through the umask, so chmod is what really makes the folder world-writable
  // and sets the sticky bit.
  chmod(folder.c_str(), sticky ? 01777 : 0777);
  return folder;
}

// A relative text is resolved from the folder the link lies in, not from the current directory.
// The assertion ends only this helper: the test is marked failed but its case goes on.
void MakeLink(const char* text, const std::string& path) {
  ASSERT_EQ(symlink(text, path.c_str()), 0) << path;
}

bool GiveToOtherUser(const std::string& path, std::string& skip) {
  if (geteuid() != 0) {
    skip = "a file of another user's needs root (chown)";
    return false;
  }
  // lchown changes a link itself, where chown would change the file behind it; the case of another
  // user's link to one's own file depends on this.
  return lchown(path.c_str(), kOtherUser, kOtherUser) == 0;
}

// The table is built once and shared by both doors. Its functions capture nothing and work only in
// the folder they are handed, so each can be run again in a fresh one.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"nothing there yet", [](const TempDir& d, std::string&) { return d.File("f"); }, true, "",
       "new"},
      {"a regular file", [](const TempDir& d, std::string&) { return PutOld(d.File("f"), 0644); },
       true, "", "new"},
      {"a link to a regular file in another folder",
       [](const TempDir& d, std::string&) {
         mkdir(d.File("elsewhere").c_str(), 0755);
         PutOld(d.File("elsewhere/f"), 0644);
         MakeLink("elsewhere/f", d.File("link").c_str());
         return d.File("link");
       },
       true, "", "new"},
      {"a read-only file", [](const TempDir& d, std::string&) { return PutOld(d.File("f"), 0444); },
       false, "Permission denied (a read-only file)", "old"},
      {"a link to a read-only file",
       [](const TempDir& d, std::string&) {
         // The read-only mode is on the target, not the link. The case is not skipped for root,
         // whom mode bits alone would not stop, so the refusal is expected there too.
         PutOld(d.File("f"), 0444);
         MakeLink("f", d.File("link").c_str());
         return d.File("link");
       },
       false, "Permission denied (a read-only file)", "old"},
      {"another user's file in a world-writable folder",
       [](const TempDir& d, std::string& skip) {
         // Mode 0666 lets everyone write, so the expected refusal rests on the owner and the
         // folder and not on the file's permissions.
         const std::string path = PutOld(OpenFolder(d, false) + "/f", 0666);
         return GiveToOtherUser(path, skip) ? path : std::string();
       },
       false, "Permission denied (another user's file in a world-writable folder)", "old"},
      {"another user's file in a world-writable sticky folder",
       [](const TempDir& d, std::string& skip) {
         const std::string path = PutOld(OpenFolder(d, true) + "/f", 0666);
         return GiveToOtherUser(path, skip) ? path : std::string();
       },
       false, "Permission denied (another user's file in a world-writable folder)", "old"},
      {"one's own file in a world-writable sticky folder",
       [](const TempDir& d, std::string&) { return PutOld(OpenFolder(d, true) + "/f", 0644); },
       true, "", "new"},
      {"another user's link in a world-writable sticky folder, to one's own file",
       [](const TempDir& d, std::string& skip) {
         // The target stays the test's own and only the link changes hands, so the link's owner
         // alone decides. A bare "f" as the link's text would be looked up inside the sticky
         // folder.
         PutOld(d.File("f"), 0644);
         const std::string link = OpenFolder(d, true) + "/link";
         MakeLink(d.File("f").c_str(), link.c_str());
         return GiveToOtherUser(link, skip) ? link : std::string();
       },
       false, "Permission denied (another user's link in a world-writable sticky folder)", "old"},
      {"a device that refuses every write",
       [](const TempDir& d, std::string& skip) {
         skip = test_support::MakeOwnDevice(d.File("full"), OwnDevice::kFull);
         return skip.empty() ? d.File("full") : std::string();
       },
       false, "No space left on device", ""},
      {"a link to a device that refuses every write",
       [](const TempDir& d, std::string& skip) {
         skip = test_support::MakeOwnDevice(d.File("full"), OwnDevice::kFull);
         // The link is made even when the device was not; it then dangles, and the empty path
         // returned below skips the case.
         MakeLink("full", d.File("link").c_str());
         return skip.empty() ? d.File("link") : std::string();
       },
       false, "No space left on device", ""},
  };
  return cases;
}

// Nothing but what the case made is left (no temporary file), a link is still a link and a
// device still a device.
void ExpectOnlyWhatWasMade(const TempDir& dir, const std::vector<std::string>& made) {
  std::vector<std::string> names;
  // The iterator lists a link under its own name and does not descend through one to a folder, so
  // these are the entries of the tree itself.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    names.push_back(std::filesystem::relative(entry.path(), dir.path()).string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, made) << "a temporary file stayed, or something was removed";
}

class OutputRules : public ::testing::TestWithParam<Door> {};

// Each case gets its own folder. The names in it and the state of the path are recorded before the
// write, then held against what is there afterwards.
TEST_P(OutputRules, WhatIsWrittenReplacedAndRefused) {
  std::string skipped;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string skip;
    const std::string path = c.make(dir, skip);
    if (path.empty()) {
      skipped += std::string(c.what) + ": " + skip + "; ";
      continue;
    }
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
      made.push_back(std::filesystem::relative(entry.path(), dir.path()).string());
    }
    // Only the first case leaves its folder empty, and the file it writes is the one new name
    // allowed.
    if (made.empty()) made.push_back("f");  // nothing there yet: the file itself after
    std::sort(made.begin(), made.end());
    struct stat before {};
    // lstat looks at the link itself; stat would describe the target and hide a link that was
    // replaced by a regular file.
    const bool was_there = lstat(path.c_str(), &before) == 0;

    const std::optional<std::string> error = WriteNew(GetParam(), path);
    EXPECT_EQ(!error, c.written) << error.value_or("");
    if (error && GetParam() == Door::kOutputFile) {
      EXPECT_EQ(*error, c.error);
    }
    if (*c.file_after != 0) {
      EXPECT_EQ(Contents(path).substr(0, 3), c.file_after);
    }
    struct stat after {};
    // The path must exist afterwards in every case tried, the refused ones included.
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    if (was_there) {
      EXPECT_EQ(S_ISLNK(after.st_mode), S_ISLNK(before.st_mode)) << "a link was replaced";
      EXPECT_EQ(S_ISCHR(after.st_mode), S_ISCHR(before.st_mode)) << "a device was replaced";
      // A refused write must leave the very same inode. After a successful one the inode may
      // differ, since a new file may take the old one's place.
      if (!c.written) {
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
      }
    }
    ExpectOnlyWhatWasMade(dir, made);
  }
  // GTEST_SKIP returns from the test, so it waits until the loop has tried every case that could
  // be made.
  if (!skipped.empty()) GTEST_SKIP() << "not tried: " << skipped;
}

INSTANTIATE_TEST_SUITE_P(BothDoors, OutputRules, ::testing::Values(Door::kOutputFile, Door::kDos),
                         [](const ::testing::TestParamInfo<Door>& door) {
                           // The returned name ends the test's full name, as in
                           // BothDoors/OutputRules.WhatIsWrittenReplacedAndRefused/MenuSave, and
                           // can be used in a filter.
                           return door.param == Door::kOutputFile ? "OutputFile" : "MenuSave";
                         });

}  // namespace
}  // namespace brelix::posix_io
