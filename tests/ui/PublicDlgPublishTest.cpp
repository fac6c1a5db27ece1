// SPDX-License-Identifier: GPL-3.0-or-later
// The Publish button of the publishing dialog: its checks, the publish run,
// cancelling it and the browser.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ConfigSandbox.h"
#include "DialogAnswerer.h"
#include "PageGen.h"
#include "ProcessLimits.h"
#include "PublicDlgFixture.h"

namespace tessalune::test {
namespace {

// The files below folder, relative to it and sorted.
std::vector<std::string> FilesBelow(const std::string& folder) {
  // Walks every level below folder and keeps regular files only, so empty folders such as
  // out/empty/deeper add nothing; the iterator throws if folder does not exist, which fails the
  // calling test.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), folder).string());
  // Sorting removes the directory iteration order, which the standard leaves unspecified; for
  // example "images/two.bmp" sorts before "index.html" because 'm' < 'n'.
  std::sort(files.begin(), files.end());
  return files;
}

// Matches by object name whether the window is shown or hidden, so a false result means the
// progress window was destroyed after the run, not just hidden.
bool ProgressWindowExists() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(),
                     [](const QWidget* window) { return window->objectName() == "frmProgress"; });
}

// Clicks Cancel in the progress window at the run's first report, through
// the window system as the user's mouse does, so that a window that a modal
// dialog blocks would not take the click.
void CancelAtFirstReport() {
  // A zero-delay single shot fires at the next pass of an event loop; Publish() does not return
  // until the run ends, so the timer has to be armed before the click and fires while the run
  // processes events.
  QTimer::singleShot(0, [] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      // Hidden progress windows are passed over; only the shown one gets the click.
      if (window->objectName() != "frmProgress" || !window->isVisible()) continue;
      const auto* cancel = window->findChild<QPushButton*>("btnCancel");
      // The position is mapped into the top-level window's coordinates because the click is sent
      // to its QWindow, where Qt's modal blocking applies, unlike calling click() on the button.
      QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                        cancel->mapTo(window, cancel->rect().center()));
    }
  });
}

// The one question asked: a warning with the message and buttons.
void ExpectWarning(const ScriptedPrompt& prompt, const std::string& message, TMsgDlgButtons buttons) {
  // In a void helper ASSERT_EQ only returns from the helper; it guards the index-0 reads below,
  // and the calling test carries on.
  ASSERT_EQ(prompt.Questions().size(), 1u);
  EXPECT_EQ(prompt.Questions()[0].Message, message);
  EXPECT_EQ(prompt.Questions()[0].Kind, TMsgDlgType::mtWarning);
  EXPECT_EQ(prompt.Questions()[0].Buttons, buttons);
}

// A gallery of three pictures to be published into "out" of the sandbox.
class PublishRunTest : public PublicDlgTest {
protected:
  // Base-class members such as box_ are constructed before out_, so box_.File can be used here;
  // the "out" folder itself is not created, which later tests check with exists(out_).
  PublishRunTest() : out_(box_.File("out")) {
    gallery_.SetOutputFolder(out_);
    // These names give thumbs/th_one.jpg, th_two.jpg, th_three.jpg and image_1.html to
    // image_3.html in the file lists that the tests below expect.
    for (const char* name : {"pictures/one.bmp", "pictures/two.bmp", "pictures/three.bmp"})
      gallery_.AddFile(Picture(name));
  }

  // The checks after each call assume the click returns only once the run or its refusal is over.
  void Publish() { Click("btnOk"); }

  // The one question asked is the warning, shown on the General page with
  // the focus on the edit at fault.
  void ExpectRefused(const ScriptedPrompt& prompt, const std::string& message, const char* edit) {
    ExpectWarning(prompt, message, mbOK);
    // Some tests first show another page, so this proves the refusal switches back to General.
    EXPECT_EQ(CurrentPage(), TfrmPublic::pgGeneral);
    EXPECT_EQ(Focused(), &Find<QLineEdit>(edit));
  }

  std::string out_;
};

struct FirstPageCase {
  const char* PagesFolder;
  bool Launch;
  std::vector<std::string> Opened;
};

TEST_F(PublishRunTest, ACompletedRunOpensTheFirstPageOnceWhenAsked) {
  for (const FirstPageCase& run : {FirstPageCase{"", true, {"/index.html"}},
                                   FirstPageCase{"pages", true, {"/pages/index.html"}},
                                   FirstPageCase{"", false, {}}}) {
    gallery_.SetPagesFolder(run.PagesFolder);
    gallery_.SetLaunchBrouser(run.Launch);
    opened_.clear();
    // Each Open makes a new dialog that remembers no folder, so files left by the previous run
    // would bring up the overwrite question; clearing the folder keeps every run free of
    // questions.
    std::filesystem::remove_all(out_);
    Open(true);
    Publish();
    // With PagesFolder "" the path holds "//", which the file system reads as one separator.
    EXPECT_TRUE(std::filesystem::exists(out_ + "/" + run.PagesFolder + "/index.html"));
    for (std::string& page : opened_) page.replace(0, ("file://" + out_).size(), "");
    EXPECT_EQ(opened_, run.Opened);
    EXPECT_FALSE(ProgressWindowExists());
    EXPECT_TRUE(Dialog().isEnabled());
  }
  // Checked once after all three runs: none of them reported an error.
  EXPECT_TRUE(prompt_.Errors().empty());
}

// The dialog is modal, as the main window shows it.
TEST_F(PublishRunTest, ACancelledRunOpensNoBrowserAndLeavesWhatTheGeneratorLeft) {
  DialogAnswerer dialogs;
  // The handler runs while the modal dialog is up, and the dialog is closed by reject() at its end
  // so ShowPublishDialog returns.
  dialogs.Answer<TfrmPublic>([](TfrmPublic& shown) {
    CancelAtFirstReport();
    shown.findChild<QPushButton*>("btnOk")->click();
    EXPECT_FALSE(ProgressWindowExists());
    EXPECT_TRUE(shown.isEnabled());
    shown.reject();
  });
  // true selects publish mode, whose buttons read Publish and Close, as
  // PublishModeReturnsFalseAndCloseDropsLaterChanges checks.
  ShowPublishDialog(true, gallery_);
  EXPECT_TRUE(opened_.empty());

  // The second half runs the generator alone into "direct" and cancels at its first progress
  // report, so the comparison at 131 shows that the dialog's cancel leaves what the generator
  // leaves by itself.
  gallery_.SetOutputFolder(box_.File("direct"));
  TPageGenerator generator;
  generator.OnProgress = [](TPageGenerator&, const std::string&, int, bool& cancel) { cancel = true; };
  generator.Publish(gallery_);
  EXPECT_EQ(FilesBelow(out_), FilesBelow(box_.File("direct")));
  // Both runs hold the first thumbnail only: the first report comes after th_one.jpg is written
  // and before any page.
  EXPECT_EQ(FilesBelow(out_), std::vector<std::string>{"thums/th_one.jpg"});
}

// Closing the progress window gives the dialog back before the run has
// stopped; neither Publish nor Apply may run meanwhile.
TEST_F(PublishRunTest, AClosedProgressWindowStopsTheRunAndNothingStartsMeanwhile) {
  // Open instead of ShowPublishDialog keeps the dialog reachable through Dialog() from the timer
  // lambda.
  Open(true);
  QTimer::singleShot(0, [this] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->objectName() == "frmProgress" && window->isVisible()) window->close();
    EXPECT_TRUE(Dialog().isEnabled());
    SetText("edtTitle", "changed during the run");
    Click("btnApply");
    Click("btnOk");
  });
  Publish();
  EXPECT_EQ(FilesBelow(out_), std::vector<std::string>{"thums/th_one.jpg"});
  EXPECT_EQ(gallery_.Title(), "");
  EXPECT_TRUE(opened_.empty());
}

TEST_F(PublishRunTest, AFailedRunIsShownAndTheDialogStaysUsable) {
  // A regular file standing where the output folder should be makes creating files beneath it
  // fail.
  box_.Write("blocker", "a file where the output folder should be");
  Open(true);
  SetText("edtOutFolder", box_.File("blocker"));
  Publish();
  ASSERT_EQ(prompt_.Errors().size(), 1u);
  // Streaming the message prints the whole error text if the search fails.
  EXPECT_NE(prompt_.Errors()[0].find("Cannot create file"), std::string::npos) << prompt_.Errors()[0];
  EXPECT_FALSE(ProgressWindowExists());
  EXPECT_TRUE(Dialog().isEnabled());
  EXPECT_TRUE(opened_.empty());
  // The folder typed in the edit is stored before the run, so even a failed run keeps it.
  EXPECT_EQ(gallery_.OutputFolder(), box_.File("blocker"));  // stored before the run
}

// A JPEG photo cut short in its picture data goes out with the error mark as
// its thumbnail; a picture moved away, copied, leaves a broken link.
TEST_F(PublishRunTest, PicturesThatCannotBeReadAreNamedByWhatWentOutInOneWarningBeforeTheBrowserOpens) {
  QImage photo(200, 150, QImage::Format_RGB888);
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x) photo.setPixelColor(x, y, QColor(x, y, (x * y) % 256));
  QByteArray whole;
  QBuffer buffer(&whole);
  buffer.open(QIODevice::WriteOnly);
  photo.save(&buffer, "JPG");
  const std::string cut = box_.Write("pictures/cut.jpg", whole.left(whole.size() / 2).toStdString());
  // Nothing is written at this path, so the picture is missing when the run tries to copy it.
  const std::string missing = box_.File("pictures/moved.bmp");
  gallery_.AddFile(cut);
  gallery_.AddFile(missing);
  std::size_t questionsAtOpen = 0;
  SetShellOpenHandler([&](const std::string& url) {
    questionsAtOpen = prompt_.Questions().size();
    opened_.push_back(url);
    return true;
  });
  prompt_.Answer(mrOk);
  Open(true);
  Publish();

  ExpectWarning(prompt_,
                "These pictures could not be read and were published as an error mark:\n" + cut +
                    "\n\nThese pictures could not be copied and were published as a broken link:\n" + missing +
                    "\n\nOnce they are mended, publish again with \"Overwrite the existing thumbnails and "
                    "images\" chosen, so that they are made anew.",
                mbOK);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(questionsAtOpen, 1u) << "the warning comes before the browser";
  // Five pictures give five pages and five thumbnails, but images/ holds only four files:
  // moved.bmp could not be copied, while cut.jpg was copied as it is; every thumbnail ends in
  // .jpg, including th_moved.jpg.
  const std::vector<std::string> site = {
      "image_1.html",      "image_2.html",      "image_3.html",        "image_4.html",       "image_5.html",
      "images/cut.jpg",    "images/one.bmp",    "images/three.bmp",    "images/two.bmp",     "index.html",
      "thums/th_cut.jpg",  "thums/th_moved.jpg", "thums/th_one.jpg",   "thums/th_three.jpg", "thums/th_two.jpg"};
  EXPECT_EQ(FilesBelow(out_), site);
  // 30×30 is the error mark's size; the screenshot test in the other file gets the same size for
  // an unreadable picture.
  EXPECT_EQ(QImage(QString::fromStdString(out_ + "/thums/th_cut.jpg")).size(), QSize(30, 30));
}

// A disk that takes no large file any more: the large copy fails whole, and
// the pictures after it are still published.
TEST_F(PublishRunTest, ACopyThatCouldNotBeWrittenIsNamedWithTheSystemsReasonAndLeavesNoPartOfItself) {
  // The test counts on this picture's copy exceeding the 64 KiB limit below, while the
  // default-sized pictures stay within it.
  gallery_.AddFile(Picture("pictures/big.bmp", 300, 200));
  gallery_.AddFile(Picture("pictures/four.bmp"));
  gallery_.SetOverrideFiles(true);
  prompt_.Answer(mrOk);
  Open(true);
  {
    // The braces end the limit's lifetime right after the run, so the checks below are not held to
    // it.
    const ScopedFileSizeLimit limit(64 * 1024);
    Publish();
  }
  // The bracketed reason is the system's error text for the failed write; the warning follows the
  // same "Once they are mended" advice as the unreadable-pictures warning.
  ExpectWarning(prompt_,
                "These files could not be written:\n" + out_ + "/images/big.bmp (File too large)\n\n"
                "Once they are mended, publish again with \"Overwrite the existing thumbnails and images\" "
                "chosen, so that they are made anew.",
                mbOK);
  // images/big.bmp is absent, so the failed copy left no part of itself, while its thumbnail
  // th_big.jpg was written and four.bmp, added after it, was still published.
  const std::vector<std::string> site = {
      "image_1.html",     "image_2.html",      "image_3.html",     "image_4.html",       "image_5.html",
      "images/four.bmp",  "images/one.bmp",    "images/three.bmp", "images/two.bmp",     "index.html",
      "thums/th_big.jpg", "thums/th_four.jpg", "thums/th_one.jpg", "thums/th_three.jpg", "thums/th_two.jpg"};
  EXPECT_EQ(FilesBelow(out_), site);
  // The warning does not stop the browser from opening.
  EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(PublishRunTest, PublishModeReturnsFalseAndCloseDropsLaterChanges) {
  DialogAnswerer dialogs;
  dialogs.Answer<TfrmPublic>([](TfrmPublic& shown) {
    // The handler clicks OK, which publishes without closing, then edits Title and clicks Close.
    EXPECT_EQ(shown.findChild<QPushButton*>("btnOk")->text(), "Publish");
    EXPECT_EQ(shown.findChild<QPushButton*>("btnCancel")->text(), "Close");
    shown.findChild<QLineEdit*>("edtCaption")->setText("Published");
    shown.findChild<QPushButton*>("btnOk")->click();
    shown.findChild<QLineEdit*>("edtTitle")->setText("Dropped");
    shown.findChild<QPushButton*>("btnCancel")->click();
  });
  EXPECT_FALSE(ShowPublishDialog(true, gallery_));
  EXPECT_EQ(gallery_.Caption(), "Published");
  EXPECT_EQ(gallery_.Title(), "");
  EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(PublishRunTest, SubFolderNamesWithPathCharactersAreRefused) {
  // In all but the last pair only the images name is bad, and a dot counts as a path character, as
  // "my.images" shows; the last pair makes both names bad, with ".." as the thumbnails folder.
  const std::pair<const char*, const char*> names[] = {
      {"thumbs", "my.images"}, {"thumbs", "a/b"}, {"thumbs", "a\\b"}, {"thumbs", "c:"},  {"thumbs", "*?"},
      {"thumbs", "\"x\""},     {"thumbs", "<x>"}, {"thumbs", "x|y"},  {"..", "my.images"}};
  for (const auto& [icons, images] : names) {
    // When both names are bad, the thumbnails folder is the one reported.
    const bool iconsFirst = std::string(icons) == "..";
    Open(true);
    SetText("edtIconsFolder", icons);
    SetText("edtImagesFolder", images);
    SetText("edtCaption", "not stored");
    // A fresh prompt for each pair lets ExpectRefused see exactly this run's single question.
    ScriptedPrompt prompt;
    prompt.Answer(mrOk);
    Publish();
    const std::string option = iconsFirst ? "Thumbnails sub-folder" : "Full-size images sub-folder";
    ExpectRefused(prompt,
                  "The \"" + option +
                      "\" option specifies a sub-folder in the output folder and must contain a simple "
                      "folder name without path.",
                  iconsFirst ? "edtIconsFolder" : "edtImagesFolder");
  }
  // Across all nine refusals the Caption was never stored and the output folder never created.
  EXPECT_EQ(gallery_.Caption(), "");
  EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(PublishRunTest, ABlankOutputFolderIsRefusedAsNotSpecified) {
  Open(true);
  // Spaces and a tab alone count as no folder.
  SetText("edtOutFolder", "  \t ");
  Find<QComboBox>("cbxTemplates").setFocus();
  prompt_.Answer(mrOk);
  Publish();
  ExpectWarning(prompt_, "The output folder must be specified.", mbOK);
  EXPECT_EQ(Focused(), &Find<QLineEdit>("edtOutFolder"));
  // The gallery still holds the fixture's out_, so the refusal came before anything was stored.
  EXPECT_EQ(gallery_.OutputFolder(), out_);
}

// A relative folder would lie wherever the program was started.
TEST_F(PublishRunTest, ARelativeOutputFolderIsRefusedAndNothingIsWritten) {
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(box_.Path());
  // "~web" is refused as well: only "~/" stands for the home folder.
  for (const char* folder : {"web", "~web", "./web"}) {
    Open(true);
    SetText("edtOutFolder", folder);
    SetText("edtCaption", "not stored");
    // Starting from the Description page proves that the refusal switches back to General.
    Dialog().ShowPage(TfrmPublic::pgDescription);
    ScriptedPrompt prompt;
    prompt.Answer(mrOk);
    Publish();
    ExpectRefused(prompt,
                  "The output folder must be a full path, starting with \"/\" or with \"~/\" for the home "
                  "folder.",
                  "edtOutFolder");
  }
  // Reached even after a failed ExpectRefused, since its ASSERT only leaves that helper.
  std::filesystem::current_path(started);
  EXPECT_EQ(gallery_.Caption(), "");
  EXPECT_FALSE(std::filesystem::exists(box_.File("web")));
  EXPECT_FALSE(std::filesystem::exists(box_.File("~web")));
  EXPECT_TRUE(opened_.empty());
}

TEST_F(PublishRunTest, AnOutputFolderStartingWithTildeLiesInTheHomeFolder) {
  const ConfigSandbox home;
  Open(true);
  SetText("edtOutFolder", "~/x");
  Publish();
  // The sandbox's "home" is where "~/" leads.
  const std::string folder = home.Files().File("home/x");
  EXPECT_TRUE(std::filesystem::exists(folder + "/thums/th_one.jpg"));
  EXPECT_EQ(opened_, std::vector<std::string>{"file://" + folder + "/index.html"});
  EXPECT_EQ(gallery_.OutputFolder(), "~/x");
  EXPECT_TRUE(prompt_.Questions().empty());
}

TEST_F(PublishRunTest, ThumbnailsWithoutPrefixBesideThePicturesAreRefused) {
  // Converted images become .jpg, so with an empty prefix in a shared folder, images/one.jpg would
  // be both thumbnail and image.
  gallery_.SetIsConvertImages(true);
  Open(true);
  SetText("edtIconsFolder", "images");
  SetText("edtIconPrefix", "");
  SetText("edtCaption", "not stored");
  Dialog().ShowPage(TfrmPublic::pgDescription);
  prompt_.Answer(mrOk);
  Publish();
  ExpectRefused(prompt_,
                "The \"Thumbnails prefix\" option must not be empty when thumbnails and full-size images "
                "share a sub-folder: the thumbnails would replace the images.",
                "edtIconPrefix");
  EXPECT_EQ(gallery_.Caption(), "");
  EXPECT_FALSE(std::filesystem::exists(out_));
  SetText("edtIconPrefix", "small_");
  Publish();
  EXPECT_TRUE(std::filesystem::exists(out_ + "/images/small_one.jpg"));
  EXPECT_TRUE(std::filesystem::exists(out_ + "/images/one.jpg"));
}

// folder is put into the text as typed in the edit.
std::string OverwriteQuestion(const std::string& folder) {
  return "The \"" + folder +
         "\" folder contains files that may be overwrited when publishing.\nDo you want to continue?";
}

TEST_F(PublishRunTest, AFolderWithoutFilesIsPublishedIntoWithoutAQuestion) {
  // Folders without files do not count; only files trigger the question.
  std::filesystem::create_directories(out_ + "/empty/deeper");
  Open(true);
  Publish();
  EXPECT_TRUE(prompt_.Questions().empty());
  EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(PublishRunTest, AFileDeepInTheFolderBringsTheQuestionAndNoStopsBeforeStoring) {
  box_.Write("out/a/b/old.txt", "");
  Open(true);
  SetText("edtCaption", "not stored");
  // Answering No stops the run: nothing is stored, no folder is remembered (so the next Publish
  // asks again) and no browser opens.
  prompt_.Answer(mrNo);
  Publish();
  ASSERT_EQ(prompt_.Questions().size(), 1u);
  EXPECT_EQ(prompt_.Questions()[0].Message, OverwriteQuestion(out_));
  EXPECT_EQ(prompt_.Questions()[0].Kind, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(prompt_.Questions()[0].Buttons, mbYes | mbNo | mbCancel);
  EXPECT_EQ(Focused(), &Find<QLineEdit>("edtOutFolder"));
  EXPECT_EQ(gallery_.Caption(), "");
  EXPECT_EQ(Dialog().LastOutputFolder(), "");
  EXPECT_TRUE(opened_.empty());
}

// The question is asked again for every folder but the one that passed last;
// folders whose names differ in letter case are different folders here.
TEST_F(PublishRunTest, TheOverwriteQuestionIsAskedOncePerFolderInARow) {
  // "OUT" differs from "out" only in case; on a case-sensitive file system it is a separate folder
  // with its own file.
  box_.Write("out/old.txt", "");
  box_.Write("other/old.txt", "");
  box_.Write("OUT/old.txt", "");
  Open(true);
  // out_ asked; out_ again not asked, since it passed last; other asked; out_ asked again, because
  // other passed in between; OUT asked as a different folder.
  for (const auto& [folder, asked] : std::vector<std::pair<std::string, bool>>{
           {out_, true}, {out_, false}, {box_.File("other"), true}, {out_, true}, {box_.File("OUT"), true}}) {
    const std::size_t questions = prompt_.Questions().size();
    // An answer is scripted only where a question is expected.
    if (asked) prompt_.Answer(mrYes);
    SetText("edtOutFolder", folder);
    Publish();
    EXPECT_EQ(prompt_.Questions().size(), questions + (asked ? 1 : 0)) << folder;
    // After each run that went ahead, the dialog records the folder it passed.
    EXPECT_EQ(Dialog().LastOutputFolder(), folder);
  }
  EXPECT_EQ(prompt_.Questions().back().Message, OverwriteQuestion(box_.File("OUT")));
  Open(true);
  prompt_.Answer(mrYes);
  Publish();
  // Four questions from the loop plus one from the new dialog make five.
  EXPECT_EQ(prompt_.Questions().size(), 5u);  // a new dialog remembers nothing
}

TEST_F(PublishRunTest, AMissingPageTemplateIsReportedAfterTheSettingsAreStored) {
  // false makes a template folder that, as the warning shows, has no page.html.
  MakeTemplate("Broken", false);
  gallery_.SetTemplate("Broken");
  Open(true);
  SetText("edtCaption", "stored");
  prompt_.Answer(mrOk);
  Publish();
  ExpectWarning(prompt_, "Selected template is not valid. File \"page.html\" is not found.", mbOK | mbHelp);
  EXPECT_EQ(CurrentPage(), TfrmPublic::pgPageLayout);
  EXPECT_EQ(Focused(), &Find<QComboBox>("cbxTemplates"));
  // The settings and the folder are stored before the template is checked, yet nothing is written
  // to out_.
  EXPECT_EQ(gallery_.Caption(), "stored");
  EXPECT_EQ(Dialog().LastOutputFolder(), out_);
  EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(PublishRunTest, WithoutTemplateFoldersThePageTemplateIsLookedForInTheTemplatesRoot) {
  // Removing Grid, the template listed by default in the other file's tests, leaves Templates with
  // no template folders.
  std::filesystem::remove_all(box_.File("Templates/Grid"));
  Open(true);
  prompt_.Answer(mrOk);
  Publish();
  // The root holds no page.html yet, so this first run brings exactly one question.
  ASSERT_EQ(prompt_.Questions().size(), 1u);
  // A minimal page and image template written straight into the Templates root.
  box_.Write("Templates/page.html", "{begin_row}{begin_cell}<img src=\"{th_href}\">{end_cell}{end_row}");
  box_.Write("Templates/image.html", "<img src=\"{image_href}\">");
  Publish();
  // The second run, in the same dialog, asks nothing more and writes the first page.
  EXPECT_EQ(prompt_.Questions().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(out_ + "/index.html"));
}

}  // namespace
}  // namespace tessalune::test
