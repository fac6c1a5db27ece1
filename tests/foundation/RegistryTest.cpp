// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include "ConfigSandbox.h"
#include "Registry.h"

namespace tessalune {
namespace {

using Names = std::vector<std::string>;

// Each test gets a fresh test::ConfigSandbox. The tests read back through its StoreText and
// StoreFile to check what TRegistry wrote to disk.
class RegistryTest : public ::testing::Test {
protected:
  test::ConfigSandbox config_;
};

// Runs action and answers the message of the ERegistryException it raised.
template <typename Action>
std::string RegistryError(Action action) {
  // Only ERegistryException is caught, so any other exception leaves the lambda and fails the
  // test. When nothing is thrown, the fixed text "no exception" makes the EXPECT_EQ show a
  // mismatch instead of passing.
  try {
    action();
  } catch (const ERegistryException& error) {
    return error.what();
  }
  return "no exception";
}

TEST_F(RegistryTest, ANewObjectHasTheCurrentUserRootAndNoKey) {
  // With no key open, reads answer empty or false, and DeleteValue answers false. ReadInteger and
  // WriteString throw instead.
  TRegistry reg;
  EXPECT_EQ(reg.RootKey(), hkeyCurrentUser);
  EXPECT_FALSE(reg.HasCurrentKey());
  EXPECT_FALSE(reg.ValueExists("x"));
  EXPECT_EQ(reg.ReadString("x"), "");
  EXPECT_TRUE(reg.GetValueNames().empty());
  // A missing value gives ReadString an empty string but makes ReadInteger throw. The later test
  // repeats this difference with a key open.
  EXPECT_EQ(RegistryError([&] { reg.ReadInteger("x"); }), "Failed to get data for 'x'");
  EXPECT_EQ(RegistryError([&] { reg.WriteString("x", "1"); }), "Failed to set data for 'x'");
  EXPECT_FALSE(reg.DeleteValue("x"));
}

TEST_F(RegistryTest, ReadsAnswerByTypeAndNameTheValueInTheirErrors) {
  TRegistry reg;
  // A leading backslash counts the path from the root, and true creates any missing key on the
  // way.
  ASSERT_TRUE(reg.OpenKey("\\Software\\Quembler\\Tessalune", true));
  reg.WriteString("Name", "Trip");
  reg.WriteInteger("Width", -745);
  reg.WriteBool("On", true);
  reg.WriteBool("Off", false);
  EXPECT_EQ(reg.ReadString("Name"), "Trip");
  EXPECT_EQ(reg.ReadInteger("Width"), -745);
  // A bool is stored as an integer, so ReadInteger on "On" answers 1.
  EXPECT_EQ(reg.ReadInteger("On"), 1);
  EXPECT_TRUE(reg.ReadBool("On"));
  EXPECT_FALSE(reg.ReadBool("Off"));
  EXPECT_EQ(reg.ReadString("Missing"), "");
  EXPECT_EQ(RegistryError([&] { reg.ReadInteger("Missing"); }), "Failed to get data for 'Missing'");
  EXPECT_EQ(RegistryError([&] { reg.ReadBool("Missing"); }), "Failed to get data for 'Missing'");
  // A value of the wrong type gets its own message, different from the one for a missing value.
  EXPECT_EQ(RegistryError([&] { reg.ReadInteger("Name"); }), "Invalid data type for 'Name'");
  EXPECT_EQ(RegistryError([&] { reg.ReadString("Width"); }), "Invalid data type for 'Width'");
  // The store text holds bools as dword lines, true as 00000001 and false as 00000000, in the
  // order they were written.
  EXPECT_NE(config_.StoreText().find("\"On\"=dword:00000001\n\"Off\"=dword:00000000\n"),
            std::string::npos);
}

TEST_F(RegistryTest, ValuesKeepTheirCreationOrderAcrossRewrites) {
  {
    // The inner scope ends this object before the second TRegistry opens the key. The later reads
    // therefore see only what reached the store.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Projects", true));
    // "File_000" and "file_000" differ only in letter case and stay two separate values.
    for (const char* name : {"File_000", "file_000", "File_001", "Other"}) reg.WriteString(name, name);
    // Rewriting an existing value keeps its place in the order.
    reg.WriteString("File_000", "again");
    // Deleting and then writing "File_001" again moves it to the end. That is why the expected
    // order ends with it.
    EXPECT_TRUE(reg.DeleteValue("File_001"));
    reg.WriteString("File_001", "new");
    EXPECT_FALSE(reg.DeleteValue("File_009"));
  }
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Projects", false));
  EXPECT_EQ(reg.GetValueNames(), (Names{"File_000", "file_000", "Other", "File_001"}));
  EXPECT_EQ(reg.ReadString("File_000"), "again");
  EXPECT_EQ(reg.ReadString("file_000"), "file_000");
}

TEST_F(RegistryTest, OpeningCreatesTheKeyAndEveryKeyAboveIt) {
  TRegistry reg;
  // Opening without create fails for a missing key and leaves no key current.
  EXPECT_FALSE(reg.OpenKey("\\Software\\Quembler\\Tessalune\\Projects", false));
  EXPECT_FALSE(reg.HasCurrentKey());
  ASSERT_TRUE(reg.OpenKey("\\Software\\Quembler\\Tessalune\\Projects", true));
  // CurrentPath drops the leading backslash.
  EXPECT_EQ(reg.CurrentPath(), "Software\\Quembler\\Tessalune\\Projects");
  const std::string text = config_.StoreText();
  // Every ancestor key gets its own section header in the store text, not only the last one.
  for (const char* key : {"Software]", "Software\\Quembler]", "Software\\Quembler\\Tessalune]",
                          "Software\\Quembler\\Tessalune\\Projects]"})
    EXPECT_NE(text.find(std::string("[HKEY_CURRENT_USER\\") + key), std::string::npos) << key;
  TRegistry other;
  // Key lookup ignores letter case: "SOFTWARE\quembler" finds the keys created above.
  EXPECT_TRUE(other.OpenKey("\\SOFTWARE\\quembler", false));
}

TEST_F(RegistryTest, ARelativeKeyCountsFromTheCurrentKeyAndABackslashFromTheRoot) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software", true));
  // A path without a leading backslash is appended to the current key, giving "Software\Quembler".
  ASSERT_TRUE(reg.OpenKey("Quembler", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Quembler");
  ASSERT_TRUE(reg.OpenKey("\\Other", true));
  EXPECT_EQ(reg.CurrentPath(), "Other");
  // A name containing a line break is refused, and the current key stays as it was.
  EXPECT_FALSE(reg.OpenKey("Bad\nName", true));
  EXPECT_EQ(reg.CurrentPath(), "Other");
  // After CloseKey no key is current.
  reg.CloseKey();
  EXPECT_FALSE(reg.HasCurrentKey());
}

TEST_F(RegistryTest, EachRootHasAStoreOfItsOwn) {
  // SetRootKey switches to another root, whose store file is separate from the current-user one.
  TRegistry machine;
  machine.SetRootKey(hkeyLocalMachine);
  ASSERT_TRUE(machine.OpenKey("\\Software", true));
  machine.WriteString("Where", "machine");
  TRegistry user;
  // The current-user root does not see the key written under the machine root.
  EXPECT_FALSE(user.OpenKey("\\Software", false));
  EXPECT_NE(config_.StoreText("HKEY_LOCAL_MACHINE").find("[HKEY_LOCAL_MACHINE\\Software]\n\"Where\""),
            std::string::npos);
  EXPECT_STREQ(RootKeyName(hkeyClassesRoot), "HKEY_CLASSES_ROOT");
}

TEST_F(RegistryTest, AStoreThatCannotBeWrittenOpensNoKeyAndFailsItsWrites) {
  // A plain file placed where the config folder should be makes the store file impossible to
  // write.
  config_.Files().Write("config/tessalune", "a file where the folder belongs");
  TRegistry reg;
  // Even with create set, OpenKey answers false when the store cannot be written.
  EXPECT_FALSE(reg.OpenKey("\\Software\\Quembler\\Tessalune\\Projects", true));
  EXPECT_EQ(reg.ReadString("File_000"), "");
  // The write error appends the store path and the system's reason to the usual "Failed to set
  // data" text.
  EXPECT_EQ(RegistryError([&] { reg.WriteString("File_000", "x"); }),
            "Failed to set data for 'File_000': cannot write \"" +
                config_.StoreFile("HKEY_CURRENT_USER") + "\" (Not a directory)");
}

TEST_F(RegistryTest, AFailedWriteNamesTheStoreFileAndTheSystemsReason) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Forms", true));
  ::chmod(config_.StoreFile("HKEY_CURRENT_USER").c_str(), 0444);  // refused even to root
  // Once the store file is read-only, a write into the already open key fails, and the message
  // names the file and "Permission denied".
  EXPECT_EQ(RegistryError([&] { reg.WriteInteger("Top", 1); }),
            "Failed to set data for 'Top': cannot write \"" +
                config_.StoreFile("HKEY_CURRENT_USER") + "\" (Permission denied)");
}

}  // namespace
}  // namespace tessalune
