// SPDX-License-Identifier: GPL-3.0-or-later
#include "TlRenameRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "RenameTestSupport.h"
#include "ScriptedPrompt.h"
#include "StringLib.h"
#include "TestNames.h"

namespace tessalune {
namespace {

using test::Files;
using test::Names;
using ::testing::IsEmpty;

// Same options as in the plan tests, here applied to real files.
const TRenameOptions kNumbered{.Rename = true};
const TRenameOptions kJpegToJpg{.ChangeExt = true, .OldExt = "jpeg", .NewExt = "jpg"};

// One run on real files: what the folder holds before, the options and the
// answers to the overwrite questions; then every file and every gallery entry.
struct RunCase {
  const char* Title;
  std::vector<std::string> Pictures;  // a name given twice is one file listed twice
  std::vector<std::string> Others;    // files of no picture; a trailing "/" makes a folder
  TRenameOptions Options;
  // Queued in order; each message box the run shows takes the next answer, including mrOk for a
  // closing warning.
  std::vector<TModalResult> Answers;
  // Each file name with its bytes. A picture's bytes are its first name, so {"image001.JPG",
  // "photo.JPG"} means photo.JPG now lives under image001.JPG.
  Files Expected;
  // The gallery's file names after the run, in gallery order.
  Names Listed;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.Title; }

class RenameRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RenameRunTest, LeavesEveryFileUnderANameTheGalleryLists) {
  const RunCase& c = GetParam();
  test::RenameSandbox folder;
  std::set<std::string> written;
  // The first time a name appears it writes the file and lists it; a repeat only lists it again,
  // so both entries share one file.
  for (const std::string& name : c.Pictures)
    written.insert(name).second ? folder.AddPicture(name) : folder.AddEntry(name);
  for (const std::string& name : c.Others) folder.AddOther(name);
  test::ScriptedPrompt prompt;
  for (const TModalResult answer : c.Answers) prompt.Answer(answer);

  // A temporary run; everything it does happens inside RenameFiles.
  TRenameRun(folder.Gallery, c.Options).RenameFiles();

  EXPECT_EQ(folder.Files(), c.Expected);
  EXPECT_EQ(folder.Names(), c.Listed);
  // Every queued answer must be used and no extra box shown: one message per answer.
  EXPECT_EQ(prompt.Questions().size(), c.Answers.size());
  // Nothing may appear beside the pictures folder, neither from a prefix such as "../escaped" nor
  // from a temporary name.
  EXPECT_THAT(folder.Outside(), IsEmpty());
  // With numbering, each picture's WorkFileName holds its path before the run, taken from
  // c.Pictures in gallery order. Without numbering it stays empty.
  for (int i = 0; i < folder.Gallery.GetImageCount(); ++i) {
    EXPECT_EQ(folder.Gallery.GetImageFile(i)->WorkFileName,
              c.Options.Rename ? folder.Path(c.Pictures[std::size_t(i)]) : "");
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RenameRunTest, ::testing::Values(
    RunCase{"numbers in gallery order, extensions kept", {"photo.JPG", "b.gif", "c.jpeg"}, {},
            kNumbered, {},
            {{"image001.JPG", "photo.JPG"}, {"image002.gif", "b.gif"}, {"image003.jpeg", "c.jpeg"}},
            {"image001.JPG", "image002.gif", "image003.jpeg"}},
    RunCase{"lower case takes the numbered name", {"photo.JPG"}, {},
            {.LowerCase = true, .Rename = true}, {},
            {{"image001.jpg", "photo.JPG"}}, {"image001.jpg"}},
    RunCase{"extensions alone, without temporary names", {"a.jpeg", "b.JPG", "c.JPEG"}, {},
            kJpegToJpg, {},
            {{"a.jpg", "a.jpeg"}, {"b.JPG", "b.JPG"}, {"c.jpg", "c.JPEG"}},
            {"a.jpg", "b.JPG", "c.jpg"}},
    RunCase{"lower case alone asks nothing", {"IMG_0001.JPG"}, {}, {.LowerCase = true}, {},
            {{"img_0001.jpg", "IMG_0001.JPG"}}, {"img_0001.jpg"}},
    RunCase{"lower case never replaces another file of that name", {"IMG_0001.JPG"},
            {"img_0001.jpg"}, {.LowerCase = true}, {mrOk},
            {{"IMG_0001.JPG", "IMG_0001.JPG"}, {"img_0001.jpg", "other img_0001.jpg"}},
            {"IMG_0001.JPG"}},
    RunCase{"a picture takes the earlier name of a later one", {"b.jpg", "image001.jpg"}, {},
            kNumbered, {},
            {{"image001.jpg", "b.jpg"}, {"image002.jpg", "image001.jpg"}},
            {"image001.jpg", "image002.jpg"}},
    RunCase{"two pictures swap names", {"image002.jpg", "image001.jpg"}, {}, kNumbered, {},
            {{"image001.jpg", "image002.jpg"}, {"image002.jpg", "image001.jpg"}},
            {"image001.jpg", "image002.jpg"}},
    RunCase{"an empty gallery", {}, {"image001.jpg"}, kNumbered, {},
            {{"image001.jpg", "other image001.jpg"}}, {}},
    RunCase{"Yes replaces an existing file", {"a.jpg"}, {"image001.jpg"}, kNumbered, {mrYes},
            {{"image001.jpg", "a.jpg"}}, {"image001.jpg"}},
    RunCase{"No keeps it, and the picture goes back", {"a.jpg", "b.jpg"}, {"image001.jpg"},
            kNumbered, {mrNo},
            {{"a.jpg", "a.jpg"}, {"image001.jpg", "other image001.jpg"}, {"image002.jpg", "b.jpg"}},
            {"a.jpg", "image002.jpg"}},
    RunCase{"No without numbering leaves the picture", {"a.jpeg"}, {"a.jpg"}, kJpegToJpg, {mrNo},
            {{"a.jpeg", "a.jpeg"}, {"a.jpg", "other a.jpg"}}, {"a.jpeg"}},
    RunCase{"Yes to All answers the rest of the run", {"a.jpg", "b.jpg", "c.jpg"},
            {"image001.jpg", "image003.jpg"}, kNumbered, {mrYesToAll},
            {{"image001.jpg", "a.jpg"}, {"image002.jpg", "b.jpg"}, {"image003.jpg", "c.jpg"}},
            {"image001.jpg", "image002.jpg", "image003.jpg"}},
    RunCase{"Cancel stops before the next picture", {"a.jpg", "b.jpg", "c.jpg"},
            {"image002.jpg"}, kNumbered, {mrCancel},
            {{"image001.jpg", "a.jpg"}, {"b.jpg", "b.jpg"}, {"c.jpg", "c.jpg"},
             {"image002.jpg", "other image002.jpg"}},
            {"image001.jpg", "b.jpg", "c.jpg"}},
    RunCase{"a ring of names passes through the first free temporary name",
            {"image002.jpg", "image001.jpg"}, {"image001_temp0.jpg", "image001_temp1.jpg/"},
            kNumbered, {},
            {{"image001_temp0.jpg", "other image001_temp0.jpg"}, {"image001_temp1.jpg", "<folder>"},
             {"image001.jpg", "image002.jpg"}, {"image002.jpg", "image001.jpg"}},
            {"image001.jpg", "image002.jpg"}},
    RunCase{"a picture listed twice moves once", {"a.jpg", "b.jpg", "a.jpg"}, {}, kNumbered, {},
            {{"image001.jpg", "a.jpg"}, {"image002.jpg", "b.jpg"}},
            {"image001.jpg", "image002.jpg", "image001.jpg"}},
    RunCase{"a picture listed twice moves once without numbering", {"A.JPG", "A.JPG"}, {},
            {.LowerCase = true}, {}, {{"a.jpg", "A.JPG"}}, {"a.jpg", "a.jpg"}},
    RunCase{"after Cancel a later entry still follows its file", {"a.jpg", "b.jpg", "a.jpg"},
            {"image002.jpg"}, kNumbered, {mrCancel},
            {{"image001.jpg", "a.jpg"}, {"b.jpg", "b.jpg"}, {"image002.jpg", "other image002.jpg"}},
            {"image001.jpg", "b.jpg", "image001.jpg"}},
    RunCase{"new names that look like temporary names", {"z.jpg", "a.jpg"}, {},
            {.Rename = true, .Prefix = "a_temp", .Digits = 1, .Start = 0}, {},
            {{"a_temp0.jpg", "z.jpg"}, {"a_temp1.jpg", "a.jpg"}}, {"a_temp0.jpg", "a_temp1.jpg"}},
    RunCase{"a prefix naming a folder renames nothing", {"a.jpg"}, {},
            {.Rename = true, .Prefix = "../escaped"}, {mrOk}, {{"a.jpg", "a.jpg"}}, {"a.jpg"}},
    RunCase{"a name too long for the folder", {"a.jpg", "b.jpg"}, {},
            {.Rename = true, .Prefix = std::string(300, 'p'), .Digits = 1}, {mrOk},
            {{"a.jpg", "a.jpg"}, {"b.jpg", "b.jpg"}}, {"a.jpg", "b.jpg"}},
    RunCase{"a ring whose temporary name would be too long renames nothing",
            {std::string(250, 'p') + "2.jpg", std::string(250, 'p') + "1.jpg"}, {},
            {.Rename = true, .Prefix = std::string(250, 'p'), .Digits = 1}, {mrOk},
            {{std::string(250, 'p') + "1.jpg", std::string(250, 'p') + "1.jpg"},
             {std::string(250, 'p') + "2.jpg", std::string(250, 'p') + "2.jpg"}},
            {std::string(250, 'p') + "2.jpg", std::string(250, 'p') + "1.jpg"}},
    RunCase{"a folder under the new name is no file to replace", {"a.jpg"}, {"image001.jpg/"},
            kNumbered, {mrOk}, {{"a.jpg", "a.jpg"}, {"image001.jpg", "<folder>"}}, {"a.jpg"}},
    // image001.jpg keeps its name after No, so b.jpg cannot take it.
    RunCase{"a picture whose new name is kept after No keeps its own",
            {"b.jpg", "image001.jpg"}, {"image002.jpg"}, kNumbered, {mrNo, mrOk},
            {{"b.jpg", "b.jpg"}, {"image001.jpg", "image001.jpg"},
             {"image002.jpg", "other image002.jpg"}},
            {"b.jpg", "image001.jpg"}}),
    test::PrintedName());
// clang-format on

// A run in which a new name is the file of another picture of the gallery,
// every question answered with Yes to All. Pictures come first, then the
// symbolic links listed as pictures, each with the name it leads to.
struct YieldCase {
  const char* Title;
  std::vector<std::string> Pictures;
  // Each pair is the link's name and the name it leads to, both within the pictures folder.
  std::vector<std::pair<std::string, std::string>> Links;
  std::vector<std::string> Others;  // files of no picture
  TRenameOptions Options;
  std::vector<std::string> Asked;  // the files the overwrite question names
  Names Kept;                      // the pictures the warning names
};

void PrintTo(const YieldCase& c, std::ostream* out) { *out << c.Title; }

class RenameYieldTest : public ::testing::TestWithParam<YieldCase> {};

TEST_P(RenameYieldTest, NoPictureLosesItsFileToAnotherAndOnlyForeignFilesAreAskedAbout) {
  const YieldCase& c = GetParam();
  test::RenameSandbox folder;
  for (const std::string& name : c.Pictures) folder.AddPicture(name);
  for (const std::string& name : c.Others) folder.AddOther(name);
  for (const auto& [name, target] : c.Links) {
    // The target is written relative, so the link resolves inside the pictures folder.
    std::filesystem::create_symlink(target, folder.Path(name));
    folder.AddEntry(name);
  }
  // Bytes each entry opens before the run; afterwards every entry must open the same bytes, so no
  // picture ends up on another picture's file.
  std::vector<std::string> bytes;
  for (int i = 0; i < folder.Gallery.GetImageCount(); ++i)
    bytes.push_back(test::ReadBytes(folder.Gallery.GetImageFile(i)->FileName));
  // Every overwrite question gets Yes to All and the closing warning gets Ok, so only the choice
  // of files asked about and kept varies between cases.
  test::ActingPrompt prompt([](const TMessageDlgRequest& request) {
    return request.Kind == TMsgDlgType::mtConfirmation ? mrYesToAll : mrOk;
  });

  TRenameRun(folder.Gallery, c.Options).RenameFiles();

  for (int i = 0; i < folder.Gallery.GetImageCount(); ++i)
    EXPECT_EQ(test::ReadBytes(folder.Gallery.GetImageFile(i)->FileName), bytes[std::size_t(i)]) << i;
  std::vector<std::string> expected;
  // Expected messages: one overwrite question per name in Asked, in that order, then one warning
  // listing the Kept pictures through NameLines.
  for (const std::string& name : c.Asked)
    expected.push_back("The file \"" + folder.Path(name) + "\" already exists. Override ?");
  std::vector<std::string> kept;
  for (const std::string& name : c.Kept) kept.push_back(folder.Path(name));
  expected.push_back("These pictures kept their names, because each new name is the file of "
                     "another picture of the gallery:\n" + NameLines(kept));
  std::vector<std::string> shown;
  for (const TMessageDlgRequest& message : prompt.Messages()) shown.push_back(message.Message);
  ASSERT_EQ(shown, expected);
  // The closing message is a warning with only an OK button.
  EXPECT_EQ(prompt.Messages().back().Kind, TMsgDlgType::mtWarning);
  EXPECT_EQ(prompt.Messages().back().Buttons, unsigned(mbOK));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RenameYieldTest, ::testing::Values(
    YieldCase{"a new extension names another picture", {"a.jpeg", "a.jpg"}, {}, {}, kJpegToJpg,
              {}, {"a.jpeg"}},
    YieldCase{"a name the run has just given, after Yes to All for a foreign file",
              {"s.jpeg", "a.jpeg", "a.JPEG"}, {}, {"s.jpg"}, kJpegToJpg, {"s.jpg"}, {"a.JPEG"}},
    YieldCase{"a file another picture reaches through a symbolic link", {"a.jpeg"},
              {{"l.jpg", "a.jpg"}}, {"a.jpg"}, kJpegToJpg, {}, {"a.jpeg"}}),
    test::PrintedName());
// clang-format on

TEST(RenameRun, TheOverwriteQuestionNamesTheFileAndYesToAllLastsOneRun) {
  test::RenameSandbox folder;
  folder.AddPicture("a.jpg");
  folder.AddOther("image001.jpg");
  test::ScriptedPrompt prompt;
  // In the first run image001.jpg belongs to no picture, and Yes to All lets a.jpg replace it.
  prompt.Answer(mrYesToAll);
  TRenameRun run(folder.Gallery, kNumbered);
  run.RenameFiles();
  // OverwriteAnswer keeps the answer the run last received.
  EXPECT_EQ(run.OverwriteAnswer, mrYesToAll);
  folder.AddOther("x001.jpg");
  prompt.Answer(mrNo);
  // A fresh run with prefix "x" would move image001.jpg to x001.jpg, a foreign file. It asks again
  // despite the earlier Yes to All, and No keeps the picture where it is.
  TRenameRun(folder.Gallery, {.Rename = true, .Prefix = "x"}).RenameFiles();
  ASSERT_EQ(prompt.Questions().size(), 2u);
  const TMessageDlgRequest& question = prompt.Questions()[1];
  EXPECT_EQ(question.Message,
            "The file \"" + folder.Path("x001.jpg") + "\" already exists. Override ?");
  EXPECT_EQ(question.Kind, TMsgDlgType::mtConfirmation);
  // The overwrite question offers Yes, No, Cancel and Yes to All, with no help context.
  EXPECT_EQ(question.Buttons, unsigned(mbYes | mbNo | mbCancel | mbYesToAll));
  EXPECT_EQ(question.HelpContext, 0);
  EXPECT_EQ(folder.Names(), (Names{"image001.jpg"}));
}

// Catches a symbolic link left leading to a name the run gave away, and a
// hard link under the new name leaving a temporary name behind. b.jpg leads
// to a.jpg, so both keep their names; d.jpg is c.jpg's hard link and moves
// with it; image005.jpg is e.jpg's, so e.jpg keeps its name; f.jpg leads to
// a file of no picture and moves. Only the closing warning is shown.
TEST(RenameRun, AmongLinksEveryPictureOpensItsOwnBytesAndNoTemporaryNameStays) {
  test::RenameSandbox folder;
  // All files are written as "other" files and listed afterwards, so each holds "other " and its
  // own name.
  for (const char* name : {"a.jpg", "c.jpg", "e.jpg"}) folder.AddOther(name);
  folder.AddOther("x.jpg");
  std::filesystem::create_symlink("a.jpg", folder.Path("b.jpg"));
  std::filesystem::create_hard_link(folder.Path("c.jpg"), folder.Path("d.jpg"));
  // image005.jpg is the name the fifth picture, e.jpg, would get, and it is e.jpg's own hard link.
  std::filesystem::create_hard_link(folder.Path("e.jpg"), folder.Path("image005.jpg"));
  std::filesystem::create_symlink("x.jpg", folder.Path("f.jpg"));
  std::vector<std::string> bytes;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"}) {
    folder.AddEntry(name);
    // Read through any link, so b.jpg's bytes are a.jpg's and f.jpg's are x.jpg's.
    bytes.push_back(test::ReadBytes(folder.Path(name)));
  }
  test::ScriptedPrompt prompt;
  prompt.Answer(mrOk);

  TRenameRun(folder.Gallery, kNumbered).RenameFiles();

  // c.jpg, the third picture, becomes image003.jpg, and d.jpg, its hard link, is listed under the
  // same name. f.jpg, the sixth, becomes image006.jpg.
  EXPECT_EQ(folder.Names(),
            (Names{"a.jpg", "b.jpg", "image003.jpg", "image003.jpg", "e.jpg", "image006.jpg"}));
  for (int i = 0; i < folder.Gallery.GetImageCount(); ++i)
    EXPECT_EQ(test::ReadBytes(folder.Gallery.GetImageFile(i)->FileName), bytes[std::size_t(i)]) << i;
  // No name containing "_temp" may remain in the folder.
  for (const auto& [name, content] : folder.Files())
    EXPECT_EQ(name.find("_temp"), std::string::npos) << name;
  // Only the closing warning is shown; no overwrite question is asked.
  ASSERT_EQ(prompt.Questions().size(), 1u);
  EXPECT_EQ(prompt.Questions()[0].Kind, TMsgDlgType::mtWarning);
}

// Catches a picture that only waited for a name in a ring being given the
// reason of the picture that could not move away from it.
TEST(RenameRun, WhenARingBreaksEachPictureIsListedWithItsOwnReason) {
  test::RenameSandbox folder;
  // Each name is 250 letters plus "2.jpg" or "1.jpg", 255 characters in all. Numbered with one
  // digit, the two pictures would swap names.
  const std::string p(250, 'p');
  folder.AddPicture(p + "2.jpg");
  folder.AddPicture(p + "1.jpg");
  test::ActingPrompt prompt([](const TMessageDlgRequest&) { return mrOk; });
  TRenameRun(folder.Gallery, {.Rename = true, .Prefix = p, .Digits = 1}).RenameFiles();
  ASSERT_EQ(prompt.Messages().size(), 1u);
  // p2.jpg only waited for p1.jpg's name, so it is listed as kept. p1.jpg alone is listed as
  // failed, with its new name and the reason "File name too long".
  EXPECT_EQ(prompt.Messages()[0].Message,
            "These pictures kept their names, because each new name is the file of another picture "
            "of the gallery:\n" + folder.Path(p + "2.jpg") +
                "\n\nThese pictures could not be renamed; each is listed under the name it has now, "
                "with its new name and the reason:\n" + folder.Path(p + "1.jpg") + " (" + p +
                "2.jpg: File name too long)");
}

TEST(RenameRun, AnErrorWithOnePictureIsShownAsAWarningAndTheRunGoesOn) {
  test::RenameSandbox folder;
  folder.AddPicture("a.jpg");
  folder.AddPicture("b.jpg");
  folder.AddOther("image001.jpg");
  // Every overwrite question throws. The run must show the exception's text as a warning with OK
  // and go on with the next picture.
  test::ActingPrompt prompt([](const TMessageDlgRequest& request) -> TModalResult {
    if (request.Kind == TMsgDlgType::mtConfirmation)
      throw std::runtime_error("No screen to ask on");
    return mrOk;
  });
  TRenameRun(folder.Gallery, kNumbered).RenameFiles();
  ASSERT_EQ(prompt.Messages().size(), 2u);
  const TMessageDlgRequest& warning = prompt.Messages()[1];
  EXPECT_EQ(warning.Message, "No screen to ask on");
  EXPECT_EQ(warning.Kind, TMsgDlgType::mtWarning);
  EXPECT_EQ(warning.Buttons, unsigned(mbOK));
  // a.jpg, whose question failed, stays put, and image001.jpg keeps its bytes. b.jpg, which needed
  // no question, still becomes image002.jpg.
  EXPECT_EQ(folder.Files(), (Files{{"a.jpg", "a.jpg"},
                                   {"image001.jpg", "other image001.jpg"},
                                   {"image002.jpg", "b.jpg"}}));
  EXPECT_EQ(folder.Names(), (Names{"a.jpg", "image002.jpg"}));
}

// a.jpg takes image001.jpg, a file of no picture, after Yes; the gallery
// file lists a.jpg. The save does what save does, then fails; returns the
// error shown.
class FailedSaveTest : public ::testing::Test {
protected:
  FailedSaveTest() {
    folder_.AddPicture("a.jpg");
    folder_.AddOther("image001.jpg");
    // The gallery file is written before the run, so on disk it lists a.jpg.
    folder_.Gallery.SaveToFile(galleryFile_);
  }
  std::string RunWithFailedSave(const std::function<void()>& save) {
    // Every question is answered Yes. OnError stores the error text, so the error shown does not
    // fail the test.
    test::ActingPrompt prompt([](const TMessageDlgRequest&) { return mrYes; });
    std::string error;
    prompt.OnError = [&](const std::string& text) { error = text; };
    TRenameRun run(folder_.Gallery, kNumbered, galleryFile_);
    // Runs once the renames are done: save does its part, then the throw makes the save fail.
    run.OnRenamed = [&] {
      save();
      throw std::runtime_error("Disk full");
    };
    run.RenameFiles();
    return error;
  }

  test::RenameSandbox folder_;
  // The gallery file sits in the sandbox root, beside the pictures folder.
  const std::string galleryFile_ = (folder_.Root() / "g.gmf").string();
};

// Another program takes a.jpg before the save fails, so neither file can go
// back. Catches a message that says they did, or that the gallery file on
// disk lists their present names.
TEST_F(FailedSaveTest, NamesEachFileThatCannotGoBackWithWhereItIsNow) {
  // Another file takes a.jpg before the save fails. So the picture now at image001.jpg cannot go
  // back to a.jpg, and the foreign file set aside cannot go back to image001.jpg.
  const std::string error = RunWithFailedSave([&] { folder_.AddOther("a.jpg"); });
  std::string aside;
  for (const auto& [name, bytes] : folder_.Files())
    if (bytes == "other image001.jpg") aside = name;
  EXPECT_TRUE(aside.starts_with(".")) << aside;
  EXPECT_EQ(error, "Disk full.\n\nThe gallery file could not be saved with the pictures' new names, so "
                   "the files were put back under their old names, except these, which could not be "
                   "put back; each is listed under its old name with the name it has now:\n" +
                       folder_.Path("a.jpg") + " (now " + folder_.Path("image001.jpg") + ")\n" +
                       folder_.Path("image001.jpg") + " (now " + folder_.Path(aside) +
                       ")\n\nThe gallery file on disk still lists the pictures' old names; the open "
                       "gallery lists them under the names they have now, so save it, under another "
                       "name if need be.");
  // The open gallery lists the picture under the name it has now.
  EXPECT_EQ(folder_.Names(), (Names{"image001.jpg"}));
}

// Catches files moved back under names that the gallery file, written
// before the save failed, no longer lists.
TEST_F(FailedSaveTest, AGalleryFileWrittenBeforeTheSaveFailedKeepsTheNewNames) {
  // The save rewrites the gallery file with the new names before throwing, so the run keeps them
  // and says so.
  EXPECT_EQ(RunWithFailedSave([&] { folder_.Gallery.SaveToFile(galleryFile_); }),
            "Disk full.\n\nThe gallery file lists the pictures' new names all the same, so the "
            "pictures keep them.");
  // The picture keeps image001.jpg, and the foreign file it replaced is gone, with no copy left
  // aside.
  EXPECT_EQ(folder_.Files(), (Files{{"image001.jpg", "a.jpg"}}));
  EXPECT_EQ(folder_.Names(), (Names{"image001.jpg"}));
}

}  // namespace
}  // namespace tessalune
