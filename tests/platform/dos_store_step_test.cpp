// The store step of a host whose files live in memory until it stores them (the browser): it runs
// once for each save that put its file in place, and a refusal fails the save.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos.h"
#include "tests/support/temp_dir.h"

namespace brelix::platform {
namespace {

bool SaveOneLine(Dos& dos, const std::string& name, const std::string& line) {
  auto writer = dos.Create(name);
  return writer && writer->WriteLine(line) && writer->Commit();
}

TEST(DosStoreStep, RunsAfterEachSaveAndItsRefusalFailsTheSave) {
  test_support::TempDir temp;
  ASSERT_TRUE(temp.ok());
  Dos dos;
  dos.SetCurrentDirectory(temp.path());
  int stores = 0;
  bool storage_works = true;
  dos.SetStoreStep([&] {
    ++stores;
    return storage_works;
  });

  EXPECT_TRUE(SaveOneLine(dos, "BRELIX.CFG", "first"));
  EXPECT_EQ(stores, 1);
  const int operations = dos.FileOperations();

  storage_works = false;
  EXPECT_FALSE(SaveOneLine(dos, "BRELIX.CFG", "second")) << "told as a failed save";
  EXPECT_EQ(stores, 2);
  // The step is no file operation of the program's: fault injection counts as before.
  EXPECT_EQ(dos.FileOperations() - operations, 5);

  // A save that fails before its file is in place never reaches the store step.
  dos.FailFileOperation(2);
  EXPECT_FALSE(SaveOneLine(dos, "BRELIX.CFG", "third"));
  EXPECT_EQ(stores, 2);
}

}  // namespace
}  // namespace brelix::platform
