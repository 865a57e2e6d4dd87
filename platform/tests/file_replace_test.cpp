/*
 * Tests for replaceFile and readWholeFile: a replaced file holds only the last bytes written, the
 * folder keeps no leftover temporaries, and each refused target (a missing folder, a device, a
 * symlink, a directory) leaves the existing file's content as it was.
 */
#include "platform/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace vp = velmora::platform;
using Bytes = std::vector<std::uint8_t>;

TEST(FileReplace, ReplacesWholeFilesAndLeavesNoTemporaries) {
  TempFolder dir;
  const std::string path = dir.path() + "KQREC.TXT";
  // A file that does not exist reads as an empty byte vector with a value; only the folder read at
  // the end yields no value.
  EXPECT_EQ(vp::readWholeFile(path), Bytes {});  // missing: empty
  ASSERT_TRUE(vp::replaceFile(path, Bytes {'a', 'b'}));
  ASSERT_TRUE(vp::replaceFile(path, Bytes {'c'}));
  EXPECT_EQ(vp::readWholeFile(path), Bytes {'c'});
  // Exactly one directory entry after two replacements is the target itself, so nothing written
  // beside it survives once replaceFile returns.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(FileReplace, FailureLeavesTheOldContent) {
  TempFolder dir;
  const std::string path = dir.path() + "f";
  ASSERT_TRUE(vp::replaceFile(path, Bytes {'o', 'l', 'd'}));
  EXPECT_FALSE(vp::replaceFile(dir.path() + "missing/f", Bytes {'x'}));
  EXPECT_FALSE(vp::replaceFile("/dev/null", Bytes {'x'}));  // a device is never replaced
  std::filesystem::create_symlink(path, dir.path() + "link");
  // The link points at the real file, so refusing it is what keeps the old bytes checked below.
  EXPECT_FALSE(vp::replaceFile(dir.path() + "link", Bytes {'x'}));
  std::filesystem::create_directory(dir.path() + "folder");
  EXPECT_FALSE(vp::replaceFile(dir.path() + "folder", Bytes {'x'}));  // a folder is not replaced
  EXPECT_EQ(vp::readWholeFile(path), (Bytes {'o', 'l', 'd'}));
  EXPECT_FALSE(vp::readWholeFile(dir.path() + "folder").has_value());
}
