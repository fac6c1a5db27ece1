// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QMenu>

#include "ConfigSandbox.h"
#include "PrjLib.h"
#include "ScriptedPrompt.h"
#include "TestNames.h"

namespace tessalune {
namespace {

using Lines = std::vector<std::string>;
constexpr const char* kProgramKey = "\\Software\\Quembler\\Tessalune";
constexpr const char* kProjectsKey = "\\Software\\Quembler\\Tessalune\\Projects";

// Fixture for the project tests: config_ sandboxes the settings store and the files, prompt_
// answers every dialog from a script, and each project_ event appends a line to events_. Members
// are built in declaration order, so the sandbox and the prompt exist before project_ and are
// destroyed after it.
class PrjLibTest : public ::testing::Test {
protected:
  PrjLibTest() {
    // MaxListSize is raised from the default of 5 to 10, which the list-length tests below rely
    // on; kProjectsKey is the path where the project keeps its reopen list under this key.
    project_.RegistryAddress.Path = kProgramKey;
    project_.MaxListSize = 10;
    Record("New", project_.OnNew);
    Record("Open", project_.OnOpen);
    Record("Save", project_.OnSave);
    Record("Close", project_.OnClose);
    Record("Changed", project_.OnChanged);
    Record("NameChanged", project_.OnNameChanged);
    Record("ProjectListAdd", project_.OnProjectListAdd);
  }

  // Each event is recorded as "Name FileName/Modified".
  void Record(const std::string& name, TProjectEvent& event) {
    // name is captured by value because the caller's string is gone before any event fires. For
    // example, closing a modified "/x/a.gmf" records "ProjectListAdd /x/a.gmf/1"; the EXPECT_EQ
    // also checks that the event is raised for the fixture's own project.
    event = [this, name](TProject& sender) {
      EXPECT_EQ(&sender, &project_);
      events_.push_back(name + " " + sender.FileName() + "/" + (sender.Modified() ? "1" : "0"));
    };
  }

  // An existing document file.
  std::string Doc(const std::string& name) const { return config_.Files().Write("docs/" + name, ""); }

  // Opening through the scripted file dialog first closes whatever is open, and that close raises
  // events of its own. Clearing events_ afterwards leaves a test with only the events of the steps
  // it makes itself.
  void OpenDocument(const std::string& fileName) {
    prompt_.ChooseFiles({fileName});
    project_.Open();
    events_.clear();
  }

  // The key is created if it is missing. An ASSERT inside a void helper returns only from this
  // helper, so a failed open skips the writes but not the rest of the test.
  void StoreValues(const std::vector<std::pair<std::string, std::string>>& values) const {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kProjectsKey, true));
    for (const auto& [name, value] : values) reg.WriteString(name, value);
  }

  // The reopen key's values as "name=value", in their order.
  Lines StoredValues() const {
    // An absent key gives an empty result, so "nothing was written" and "an empty list was
    // written" look the same to the tests.
    TRegistry reg;
    Lines values;
    if (!reg.OpenKey(kProjectsKey, false)) return values;
    for (const std::string& name : reg.GetValueNames()) values.push_back(name + "=" + reg.ReadString(name));
    return values;
  }

  // A stored list of count existing files, newest first.
  Lines StoreExistingList(int count) {
    // Files f0..f(count-1) are made under docs and stored as File_000, File_001, ...; with count 3
    // that is File_000=f0, File_001=f1, File_002=f2, where index 0 is the newest entry.
    Lines files;
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 0; i < count; ++i) {
      files.push_back(Doc("f" + std::to_string(i) + ".gmf"));
      values.emplace_back(ProjectListValueName(static_cast<std::size_t>(i)), files.back());
    }
    StoreValues(values);
    return files;
  }

  test::ConfigSandbox config_;
  test::ScriptedPrompt prompt_;
  TProject project_;
  Lines events_;
};

TEST_F(PrjLibTest, StartsUnnamedUnmodifiedWithTheDefaults) {
  // A separate project is used so that the fixture's constructor settings (path, limit, handlers)
  // cannot hide the defaults.
  TProject fresh;
  EXPECT_EQ(fresh.FileName(), "");
  EXPECT_FALSE(fresh.Modified());
  EXPECT_EQ(fresh.LastFolder(), "");
  EXPECT_TRUE(fresh.ProjectList().empty());
  EXPECT_EQ(fresh.DefaultExt, "dat");
  EXPECT_EQ(fresh.FileFilter, "All Files|*.*");
  EXPECT_EQ(fresh.SaveAlert, "The data have been changed. Save?");
  EXPECT_EQ(fresh.MaxListSize, 5);
  EXPECT_EQ(fresh.RegistryAddress.Root, hkeyCurrentUser);
  EXPECT_EQ(fresh.RegistryAddress.Path, "");
}

// The list entry is written and reported first, while the name and Modified=1 are still visible to
// the handler; only then are Modified cleared, the name cleared and Close raised.
TEST_F(PrjLibTest, CloseOfANamedDocumentAddsItToTheListFirst) {
  const std::string a = Doc("a.gmf");
  OpenDocument(a);
  project_.SetModified(true);
  events_.clear();
  project_.Close();
  EXPECT_EQ(events_, (Lines{"ProjectListAdd " + a + "/1", "Changed " + a + "/0", "NameChanged /0",
                            "Close /0"}));
  EXPECT_EQ(StoredValues(), (Lines{"File_000=" + a}));
}

// With no name there is no ProjectListAdd, and the store file is never even created.
TEST_F(PrjLibTest, CloseOfAnUnnamedDocumentWritesNothing) {
  project_.Close();
  EXPECT_EQ(events_, (Lines{"Changed /0", "NameChanged /0", "Close /0"}));
  EXPECT_FALSE(std::filesystem::exists(config_.StoreFile("HKEY_CURRENT_USER")));
}

// New runs the full close sequence for the open file, then raises New and a final Changed for the
// empty document.
TEST_F(PrjLibTest, NewClosesAndStartsAnEmptyDocument) {
  const std::string a = Doc("a.gmf");
  OpenDocument(a);
  project_.New();
  EXPECT_EQ(events_, (Lines{"ProjectListAdd " + a + "/0", "Changed " + a + "/0", "NameChanged /0",
                            "Close /0", "New /0", "Changed /0"}));
}

// The name is set, and NameChanged raised, before OnOpen runs, so the handler reads the chosen
// file through FileName(). LastFolder becomes the chosen file's folder, and the dialog gets the
// first filter and single selection, and does not require the file to exist.
TEST_F(PrjLibTest, OpenClosesTheOldDocumentAndOpensTheChosenOne) {
  const std::string a = Doc("a.gmf");
  const std::string b = Doc("b.gmf");
  project_.DefaultExt = "gmf";
  project_.FileFilter = "Gallery Files|*.gmf|All Files|*.*";
  project_.OpenTitle = "Open gallery";
  OpenDocument(a);
  prompt_.ChooseFiles({b});
  project_.Open();
  EXPECT_EQ(events_, (Lines{"ProjectListAdd " + a + "/0", "Changed " + a + "/0", "NameChanged /0",
                            "Close /0", "NameChanged " + b + "/0", "Open " + b + "/0",
                            "Changed " + b + "/0"}));
  EXPECT_EQ(project_.LastFolder(), config_.Files().File("docs"));
  const TFileDialogRequest& request = prompt_.OpenRequests().back();
  EXPECT_EQ(request.Title, "Open gallery");
  EXPECT_EQ(request.DefaultExt, "gmf");
  EXPECT_EQ(request.Filter, "Gallery Files|*.gmf|All Files|*.*");
  EXPECT_EQ(request.FilterIndex, 1);
  EXPECT_EQ(request.InitialDir, config_.Files().File("docs"));
  EXPECT_FALSE(request.AllowMultiSelect);
  EXPECT_FALSE(request.FileMustExist);
}

// Changed /0 comes before Save, so the OnSave handler already sees the document as unmodified.
TEST_F(PrjLibTest, SaveOfANamedDocumentClearsModifiedBeforeTheHostWrites) {
  const std::string a = Doc("a.gmf");
  OpenDocument(a);
  project_.SetModified(true);
  events_.clear();
  project_.Save();
  EXPECT_EQ(events_, (Lines{"Changed " + a + "/0", "Save " + a + "/0"}));
}

// An unnamed save asks for a name with an empty suggestion and an overwrite prompt. NameChanged
// fires while Modified is still 1, and because there was no previous name nothing enters the list.
TEST_F(PrjLibTest, SaveOfAnUnnamedDocumentAsksForAName) {
  project_.SetModified(true);
  events_.clear();
  const std::string b = config_.Files().File("new/b.gmf");
  prompt_.ChooseSaveName(b);
  project_.Save();
  EXPECT_EQ(events_, (Lines{"NameChanged " + b + "/1", "Changed " + b + "/0", "Save " + b + "/0"}));
  EXPECT_EQ(project_.LastFolder(), config_.Files().File("new"));
  ASSERT_EQ(prompt_.SaveRequests().size(), 1u);
  EXPECT_TRUE(prompt_.SaveRequests()[0].OverwritePrompt);
  EXPECT_EQ(prompt_.SaveRequests()[0].FileName, "");
  EXPECT_TRUE(StoredValues().empty());  // the old name does not enter the list
}

// Choosing the name the document already has still raises NameChanged; there is no comparison with
// the old name.
TEST_F(PrjLibTest, SaveAsToTheCurrentNameStillReportsTheName) {
  const std::string a = Doc("a.gmf");
  OpenDocument(a);
  prompt_.ChooseSaveName(a);
  project_.SaveAs();
  EXPECT_EQ(events_, (Lines{"NameChanged " + a + "/0", "Changed " + a + "/0", "Save " + a + "/0"}));
}

// There is no check for an unchanged value: assigning false to an already unmodified document
// still raises Changed.
TEST_F(PrjLibTest, SetModifiedReportsEveryAssignment) {
  project_.SetModified(false);
  project_.SetModified(true);
  EXPECT_EQ(events_, (Lines{"Changed /0", "Changed /1"}));
}

// An unmodified document closes without asking, which the count of two questions confirms. Cancel
// refuses the close. No allows it without saving, so no event is raised. Each question is a
// centred Yes/No/Cancel confirmation with Yes as the default button.
TEST_F(PrjLibTest, TheSavePromptAsksOnlyForAModifiedDocument) {
  project_.SaveAlert = "The gallery has been modified. Do you want to save the changes?";
  EXPECT_TRUE(project_.CloseQuery());
  project_.SetModified(true);
  events_.clear();
  prompt_.Answer(mrCancel);
  EXPECT_FALSE(project_.CloseQuery());
  prompt_.Answer(mrNo);
  EXPECT_TRUE(project_.CloseQuery());
  EXPECT_TRUE(events_.empty());
  ASSERT_EQ(prompt_.Questions().size(), 2u);
  EXPECT_EQ(prompt_.Questions()[0].Message, project_.SaveAlert);
  EXPECT_EQ(prompt_.Questions()[0].Kind, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(prompt_.Questions()[0].Buttons, mbYes | mbNo | mbCancel);
  EXPECT_EQ(prompt_.Questions()[0].HelpContext, 0);
  EXPECT_EQ(prompt_.Questions()[0].DefaultButton, mbYes);
  EXPECT_TRUE(prompt_.Questions()[0].ScreenCenter);
}

// Yes on an unnamed document opens the save dialog; cancelling that dialog aborts New before any
// close step, so nothing is reported and the document stays modified.
TEST_F(PrjLibTest, YesWithACancelledSaveDialogStopsNew) {
  project_.SetModified(true);
  events_.clear();
  prompt_.Answer(mrYes);
  prompt_.CancelSave();
  project_.New();
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(project_.Modified());
}

// Only the first three events are compared: the save (Changed, then Save) happens before the close
// sequence, which begins with ProjectListAdd.
TEST_F(PrjLibTest, YesSavesANamedDocumentBeforeTheOperation) {
  const std::string a = Doc("a.gmf");
  OpenDocument(a);
  project_.SetModified(true);
  events_.clear();
  prompt_.Answer(mrYes);
  project_.New();
  ASSERT_GE(events_.size(), 3u);
  EXPECT_EQ((Lines{events_[0], events_[1], events_[2]}),
            (Lines{"Changed " + a + "/0", "Save " + a + "/0", "ProjectListAdd " + a + "/0"}));
}

// No skips saving, but the open dialog is shown before anything is closed, so cancelling it leaves
// the old file open and still modified.
TEST_F(PrjLibTest, NoAndACancelledOpenDialogLeaveTheDocumentModified) {
  const std::string a = Doc("a.gmf");
  OpenDocument(a);
  project_.SetModified(true);
  events_.clear();
  prompt_.Answer(mrNo);
  prompt_.CancelOpen();
  project_.Open();
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(project_.FileName(), a);
  EXPECT_TRUE(project_.Modified());
}

// Even an unnamed document goes through Changed, NameChanged and Close. When OnOpen throws, the
// name is reset to empty and Changed /0 is raised before the exception reaches the caller.
TEST_F(PrjLibTest, AFailingOpenHandlerLeavesTheDocumentWithoutAFile) {
  const std::string b = Doc("b.gmf");
  project_.OnOpen = [](TProject&) { throw Exception("The gallery file is corrupted"); };
  prompt_.ChooseFiles({b});
  EXPECT_THROW(project_.Open(), Exception);
  EXPECT_EQ(project_.FileName(), "");
  EXPECT_FALSE(project_.Modified());
  EXPECT_EQ(events_, (Lines{"Changed /0", "NameChanged /0", "Close /0", "NameChanged " + b + "/0",
                            "NameChanged /0", "Changed /0"}));
}

// The list is written before ProjectListAdd is raised, so the entry survives the throw. Because
// the handler throws, the rest of the close never runs: the name and Modified stay as they were,
// and no event is recorded because the replaced handler records none.
TEST_F(PrjLibTest, AFailingListHandlerLeavesTheDocumentNamed) {
  const std::string a = Doc("a.gmf");
  OpenDocument(a);
  project_.SetModified(true);
  project_.OnProjectListAdd = [](TProject&) { throw Exception("menu"); };
  events_.clear();
  EXPECT_THROW(project_.Close(), Exception);
  EXPECT_EQ(StoredValues(), (Lines{"File_000=" + a}));
  EXPECT_EQ(project_.FileName(), a);
  EXPECT_TRUE(project_.Modified());
  EXPECT_TRUE(events_.empty());
}

TEST_F(PrjLibTest, ACaseDifferentNameMovesToTheTopAsNowSpelled) {
  const Lines files = StoreExistingList(3);
  std::string upper = files[1];
  // In ".../f1.gmf" the last six characters are "f1.gmf", so position size-6 is the "f" and two
  // characters from there become "F1".
  upper.replace(upper.size() - 6, 2, "F1");  // ".../f1.gmf" becomes ".../F1.gmf"
  // The name matches the stored f1 entry without regard to case; the entry moves to the top with
  // the new spelling, and f0 and f2 shift down in their old order.
  OpenDocument(upper);
  project_.Close();
  EXPECT_EQ(StoredValues(),
            (Lines{"File_000=" + upper, "File_001=" + files[0], "File_002=" + files[2]}));
}

TEST_F(PrjLibTest, NamesThatAreNotUtf8MatchByTheirLettersAndKeepOtherBytesApart) {
  // The two names differ only in one byte that is not valid UTF-8 on its own, so they must stay
  // separate entries.
  const std::string latin1 = Doc("caf\xe9.gmf");
  const std::string other = Doc("caf\xe8.gmf");
  StoreValues({{"File_000", latin1}});
  OpenDocument(other);
  project_.Close();
  // The first close adds the other name at the top and shifts the stored one to File_001.
  EXPECT_EQ(StoredValues(), (Lines{"File_000=" + other, "File_001=" + latin1}));
  std::string upper = latin1;
  // "caf" plus one byte plus ".gmf" is eight characters, so position size-8 is the start of "caf".
  // With the letters matched without regard to case and the byte the same, this replaces the
  // File_001 entry and moves it to the top.
  upper.replace(upper.size() - 8, 3, "CAF");  // ".../caf\xe9.gmf" becomes ".../CAF\xe9.gmf"
  OpenDocument(upper);
  project_.Close();
  EXPECT_EQ(StoredValues(), (Lines{"File_000=" + upper, "File_001=" + other}));
}

// With ten entries at a limit of ten, the new file takes File_000, f0..f8 move down to
// File_001..File_009, and f9 falls off.
TEST_F(PrjLibTest, TheEleventhFileDropsTheOldest) {
  const Lines files = StoreExistingList(10);
  const std::string eleventh = Doc("eleventh.gmf");
  OpenDocument(eleventh);
  project_.Close();
  const Lines stored = StoredValues();
  ASSERT_EQ(stored.size(), 10u);
  EXPECT_EQ(stored[0], "File_000=" + eleventh);
  EXPECT_EQ(stored[9], "File_009=" + files[8]);
}

// Twelve stored entries plus one new one make thirteen; only one is dropped per addition, so the
// list stays at twelve instead of being cut down to the limit of ten.
TEST_F(PrjLibTest, AListLongerThanTheLimitShrinksByOnePerAddition) {
  StoreExistingList(12);
  OpenDocument(Doc("new.gmf"));
  project_.Close();
  EXPECT_EQ(StoredValues().size(), 12u);
}

// Even with nothing stored, ProjectListAdd is still the first event of the close.
TEST_F(PrjLibTest, ALimitOfZeroWritesNoEntryButStillReports) {
  project_.MaxListSize = 0;
  const std::string a = Doc("a.gmf");
  OpenDocument(a);
  project_.Close();
  EXPECT_TRUE(StoredValues().empty());
  EXPECT_EQ(events_.front(), "ProjectListAdd " + a + "/0");
}

// Only names starting with "File" in exact case belong to the list: "Files" is renumbered to
// File_001 behind the new entry, while "file_000" and "Other" are left untouched and stay ahead of
// the rewritten entries.
TEST_F(PrjLibTest, OnlyValuesStartingWithFileBelongToTheList) {
  const std::string kept = Doc("kept.gmf");
  const std::string files = Doc("files.gmf");
  const std::string a = Doc("a.gmf");
  StoreValues({{"file_000", kept}, {"Files", files}, {"Other", "x"}});
  OpenDocument(a);
  project_.Close();
  EXPECT_EQ(StoredValues(),
            (Lines{"file_000=" + kept, "Other=x", "File_000=" + a, "File_001=" + files}));
}

// Indexes are zero-padded to three digits; 1000 needs four and gets them with no truncation.
TEST_F(PrjLibTest, ValueNamesHaveAtLeastThreeDigits) {
  EXPECT_EQ(ProjectListValueName(0), "File_000");
  EXPECT_EQ(ProjectListValueName(7), "File_007");
  EXPECT_EQ(ProjectListValueName(999), "File_999");
  EXPECT_EQ(ProjectListValueName(1000), "File_1000");
}

// The deleted file is left out of the menu but stays in the store. Items are numbered by their
// place in the menu, so files[2] shows as "2". Its data is 1, its zero-based position among the
// shown items, not its stored index 2. LastFolder is taken from the newest entry.
TEST_F(PrjLibTest, TheMenuShowsExistingFilesAndTheRegistryKeepsTheRest) {
  const Lines files = StoreExistingList(3);
  std::filesystem::remove(files[1]);
  QMenu menu;
  project_.FillProjectMenu(&menu);
  const QList<QAction*> items = menu.actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text().toStdString(), "1 " + files[0]);
  EXPECT_EQ(items[1]->text().toStdString(), "2 " + files[2]);
  EXPECT_EQ(items[1]->objectName(), "a2");
  EXPECT_EQ(items[1]->data().toInt(), 1);
  EXPECT_TRUE(menu.isEnabled());
  EXPECT_EQ(StoredValues().size(), 3u);
  EXPECT_EQ(project_.LastFolder(), config_.Files().File("docs"));
}

// Filling removes the actions already in the menu. With no key, the menu and the action that opens
// it are both disabled, and the key is created for later writes.
TEST_F(PrjLibTest, FillingAMissingKeyCreatesItAndDisablesTheMenu) {
  QMenu menu;
  menu.addAction("stale");
  project_.FillProjectMenu(&menu);
  EXPECT_TRUE(menu.actions().isEmpty());
  EXPECT_FALSE(menu.isEnabled());
  EXPECT_FALSE(menu.menuAction()->isEnabled());
  TRegistry reg;
  EXPECT_TRUE(reg.OpenKey(kProjectsKey, false));
}

TEST_F(PrjLibTest, AnAmpersandInAPathShowsAsItself) {
  const std::string odd = Doc("Tom & Jerry.gmf");
  StoreValues({{"File_000", odd}});
  QMenu menu;
  project_.FillProjectMenu(&menu);
  ASSERT_EQ(menu.actions().size(), 1);
  // iconText drops Qt's mnemonic markers and turns "&&" into "&", so getting the plain "&" back
  // shows that the ampersand was stored doubled and not taken as a shortcut.
  EXPECT_EQ(menu.actions()[0]->iconText().toStdString(), "1 " + odd);
}

TEST_F(PrjLibTest, AReopenClickClosesAndOpensThatFileAndRebuildsTheMenu) {
  const Lines files = StoreExistingList(2);
  const std::string a = Doc("a.gmf");
  QMenu menu;
  // This handler replaces the recording one, so ProjectListAdd lines carry no Modified flag. It
  // rebuilds the menu on each addition, as a host would.
  project_.OnProjectListAdd = [&](TProject& sender) {
    events_.push_back("ProjectListAdd " + sender.FileName());
    sender.FillProjectMenu(&menu);
  };
  project_.FillProjectMenu(&menu);
  OpenDocument(a);
  // Item 1 is files[1]. Closing a adds a to the list and rebuilds the menu to three items with a
  // first. files[1] is then opened, and it does not move to the top until it is closed.
  menu.actions()[1]->trigger();
  EXPECT_EQ(events_, (Lines{"ProjectListAdd " + a, "Changed " + a + "/0", "NameChanged /0", "Close /0",
                            "NameChanged " + files[1] + "/0", "Open " + files[1] + "/0",
                            "Changed " + files[1] + "/0"}));
  EXPECT_EQ(menu.actions().size(), 3);
  EXPECT_EQ(menu.actions()[0]->text().toStdString(), "1 " + a);
}

// The exception text is shown as an error with a full stop appended. No question is asked, because
// the unmodified document needs no save prompt.
TEST_F(PrjLibTest, AFailedReopenIsShownAsAnErrorWithAFullStop) {
  StoreExistingList(1);
  QMenu menu;
  project_.FillProjectMenu(&menu);
  project_.OnOpen = [](TProject&) { throw Exception("The gallery file is corrupted"); };
  menu.actions()[0]->trigger();
  EXPECT_EQ(prompt_.Errors(), (Lines{"The gallery file is corrupted."}));
  EXPECT_TRUE(prompt_.Questions().empty());
}

TEST_F(PrjLibTest, AStoreThatCannotBeWrittenIsShownOnceAndEveryCloseGoesOn) {
  const std::string a = Doc("a.gmf");
  OpenDocument(a);
  // Writing a file inside "HKEY_CURRENT_USER.lock" makes that name a directory, so the store's
  // lock file cannot be opened.
  config_.Files().Write("config/tessalune/HKEY_CURRENT_USER.lock/x", "");  // lock cannot be taken
  project_.Close();
  // When the list cannot be written, ProjectListAdd is not raised, but the rest of the close still
  // runs.
  EXPECT_EQ(events_, (Lines{"Changed " + a + "/0", "NameChanged /0", "Close /0"}));
  OpenDocument(a);
  project_.Close();
  EXPECT_EQ(events_, (Lines{"Changed " + a + "/0", "NameChanged /0", "Close /0"}));
  // Two failed closes produce one error message, which names the value being written and the lock
  // path.
  EXPECT_EQ(prompt_.Errors(), (Lines{"Failed to set data for 'File_000': cannot write \"" +
                                     config_.Files().File("config/tessalune/HKEY_CURRENT_USER.lock") +
                                     "\" (Is a directory)"}));
  EXPECT_TRUE(StoredValues().empty());
}

TEST_F(PrjLibTest, AListValueThatIsNoStringIsLeftOutShownOnceAndDroppedAtTheNextClose) {
  const Lines files = StoreExistingList(2);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kProjectsKey, true));
  // Overwriting File_000 with an integer makes it a list entry of the wrong type.
  reg.WriteInteger("File_000", 1);
  QMenu menu;
  project_.FillProjectMenu(&menu);
  // The wrong-typed entry is left out of the loaded list, so only files[1] remains.
  EXPECT_EQ(project_.ProjectList(), (Lines{files[1]}));
  const std::string a = Doc("a.gmf");
  OpenDocument(a);
  project_.Close();
  EXPECT_EQ(events_.front(), "ProjectListAdd " + a + "/0");
  // The next close rewrites the whole list from the loaded entries, so the integer value is gone
  // and files[1] follows the new entry.
  EXPECT_EQ(StoredValues(), (Lines{"File_000=" + a, "File_001=" + files[1]}));
  EXPECT_EQ(prompt_.Errors(), (Lines{"Invalid data type for 'File_000'"}));
}

TEST_F(PrjLibTest, DialogsStartInTheNewestFolderElseTheDocumentsFolder) {
  // With no list stored, the initial folder falls back to the documents folder named in
  // user-dirs.dirs, with $HOME taken as the sandbox home.
  config_.Files().Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
  config_.Files().Write("home/Documents/.keep", "");
  EXPECT_EQ(project_.GetInitialDir(), config_.Files().File("home/Documents"));
  TProject other;
  other.RegistryAddress.Path = kProgramKey;
  // A second project with the same registry path sees the stored list once FillProjectMenu has
  // loaded it, and it starts in the folder of the newest entry.
  StoreValues({{"File_000", Doc("x/trip.gmf")}});
  QMenu menu;
  other.FillProjectMenu(&menu);
  EXPECT_EQ(other.GetInitialDir(), config_.Files().File("docs/x"));
}

struct FolderCase {
  const char* FileName;
  const char* Folder;
};

class PrjLibFolders : public ::testing::TestWithParam<FolderCase> {};

// The folder is everything before the last slash, except that a path whose only slashes are
// leading keeps them ("/" and "//"). A trailing slash is cut as the last one ("/a/b/" gives
// "/a/b"), and a name without a slash, or an empty one, gives "".
TEST_P(PrjLibFolders, TheFolderOfAFileKeepsTheRootSlash) {
  EXPECT_EQ(FolderOfFileName(GetParam().FileName), GetParam().Folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrjLibFolders,
                         ::testing::Values(FolderCase{"/Galleries/Trip.gmf", "/Galleries"},
                                           FolderCase{"/Trip.gmf", "/"},
                                           FolderCase{"//Trip.gmf", "//"},
                                           FolderCase{"/a/b/", "/a/b"},
                                           FolderCase{"Trip.gmf", ""}, FolderCase{"", ""}),
                         [](const auto& tested) { return test::SpelledName(tested.param.FileName); });

}  // namespace
}  // namespace tessalune
