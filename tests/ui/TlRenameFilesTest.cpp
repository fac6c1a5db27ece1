// SPDX-License-Identifier: GPL-3.0-or-later
#include "TlRenameFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace tessalune {
namespace {

// Each test starts with a.jpg holding "a" and b.jpg holding "b", so the two files' bytes side by
// side show whether either one moved.
class RenameInFolderTest : public ::testing::Test {
protected:
  RenameInFolderTest() {
    sandbox_.Write("a.jpg", "a");
    sandbox_.Write("b.jpg", "b");
  }
  TRenameResult Rename(const std::string& from, const std::string& to, TReplace replace) {
    // RenameInFolder takes the folder path ending in "/" and two bare names within it.
    return RenameInFolder(sandbox_.Path().string() + "/", from, to, replace);
  }
  std::string Bytes(const std::string& name) const { return test::ReadBytes(sandbox_.File(name)); }

  test::Sandbox sandbox_;
};

TEST_F(RenameInFolderTest, ReplacesATakenNameOnlyWhenAsked) {
  // TReplace::Never reports NameTaken and leaves both files as they were, "ab".
  EXPECT_EQ(Rename("a.jpg", "b.jpg", TReplace::Never), TRenameResult::NameTaken);
  EXPECT_EQ(Bytes("a.jpg") + Bytes("b.jpg"), "ab");
  // A missing source is refused even with TReplace::Existing. So is a target that would leave the
  // folder through "..".
  EXPECT_EQ(Rename("gone.jpg", "b.jpg", TReplace::Existing), TRenameResult::Refused);
  EXPECT_EQ(Rename("a.jpg", "../a.jpg", TReplace::Existing), TRenameResult::Refused);
  // With TReplace::Existing, b.jpg now holds a's bytes, and the name a.jpg has no entry left.
  EXPECT_EQ(Rename("a.jpg", "b.jpg", TReplace::Existing), TRenameResult::Renamed);
  EXPECT_EQ(Bytes("b.jpg"), "a");
  EXPECT_FALSE(LookAt(sandbox_.File("a.jpg")).Entry);
}

// Reached directly or through the "link" folder, a.jpg gives one Slot and one Entry. A different
// file gives a different Entry. A missing name still gets a Slot in the same folder, and a
// directory sets Folder.
TEST_F(RenameInFolderTest, TwoSpellingsOfOneNameHaveOneIdentity) {
  std::filesystem::create_directory_symlink(sandbox_.Path(), sandbox_.Path() / "link");
  const TNameLook direct = LookAt(sandbox_.File("a.jpg"));
  ASSERT_TRUE(direct.Slot && direct.Entry);
  const TNameLook linked = LookAt(sandbox_.File("link/a.jpg"));
  EXPECT_EQ(linked.Slot, direct.Slot);
  EXPECT_EQ(linked.Entry, direct.Entry);
  EXPECT_NE(LookAt(sandbox_.File("b.jpg")).Entry, direct.Entry);
  EXPECT_EQ(LookAt(sandbox_.File("link/gone.jpg")).Slot->Folder, direct.Slot->Folder);
  std::filesystem::create_directory(sandbox_.Path() / "sub");
  EXPECT_TRUE(LookAt(sandbox_.File("sub")).Folder);
}

}  // namespace
}  // namespace tessalune
