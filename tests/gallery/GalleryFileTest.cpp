// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "Errors.h"
#include "UserPrompt.h"
#include "GalleryProp.h"
#include "GalleryTestSupport.h"
#include "ProcessLimits.h"
#include "TestSupport.h"

namespace tessalune {
namespace {

using test::CrLfLines;
using test::SavedText;

// The gallery read from text, loaded into a fresh, cleared gallery.
void LoadText(TPicGallery& gallery, const std::string& text) {
  // Each load writes its text to a fresh temporary file in the sandbox.
  test::Sandbox sandbox;
  // Clear comes first because LoadFromFile keeps settings the file does not mention. Without it,
  // values left from earlier would mask defaults.
  gallery.Clear();
  gallery.LoadFromFile(sandbox.Write("in.gmf", text));
}

::testing::AssertionResult SameGallery(const TPicGallery& a, const TPicGallery& b) {
  // Galleries count as equal when their WriteBinary output matches byte for byte. On a mismatch,
  // both saved texts are printed so the differing field can be found.
  if (a.WriteBinary() == b.WriteBinary()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "galleries differ:\n"
                                       << SavedText(a) << "\n---- versus ----\n"
                                       << SavedText(b);
}

TEST(GalleryFile, TheExampleGalleryIsWrittenByteForByteAndReadBack) {
  TPicGallery gallery;
  test::FillExampleGallery(gallery);
  const std::string text = SavedText(gallery);
  EXPECT_EQ(text, test::ExampleGalleryText());
  // The example gallery's text has exactly 70 line ends.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 70);

  TPicGallery loaded;
  LoadText(loaded, text);
  EXPECT_TRUE(SameGallery(gallery, loaded));
  // The loaded gallery's checksum must match as well.
  EXPECT_EQ(loaded.GetCheckSum(), gallery.GetCheckSum());
  ASSERT_EQ(loaded.GetImageCount(), 2);
  // A caption containing a CR LF pair survives the round trip unchanged.
  EXPECT_EQ(loaded.GetImageFile(0)->Caption, "Sunset at the beach\r\n(it's cold)");
  EXPECT_EQ(loaded.GetImageFile(1)->Caption, "");
}

TEST(GalleryFile, AnEmptyDefaultGalleryWritesTheEmptyCollectionFirstAndNoEmptyString) {
  TPicGallery gallery;
  gallery.Clear();
  const std::string text = SavedText(gallery);
  // The 41 characters are "object TPicGallery" with its CR LF (20), "  ImageFiles = <>" with its
  // CR LF (19), and the two-space indent of the next property.
  EXPECT_EQ(text.substr(0, 41), "object TPicGallery\r\n  ImageFiles = <>\r\n  ");
  EXPECT_EQ(text.find("OutputFolder"), std::string::npos);
  EXPECT_EQ(text.find("PagesFolder"), std::string::npos);
  // No property is written with an empty quoted string.
  EXPECT_EQ(text.find("''"), std::string::npos);
}

TEST(GalleryFile, EmptyStringsAreLeftOutSoLoadingKeepsTheDefaults) {
  TPicGallery gallery;
  gallery.Clear();
  // Empty strings are not saved, so on loading the cleared defaults "Grid" and "PREV" come back
  // rather than "".
  gallery.SetTemplate("");
  gallery.SetThPrevLink("");
  TPicGallery loaded;
  LoadText(loaded, SavedText(gallery));
  EXPECT_EQ(loaded.Template(), "Grid");
  EXPECT_EQ(loaded.ThPrevLink(), "PREV");
}

// One kind of gallery content that must survive a save and a load.
struct TRoundTrip {
  // Name becomes the gtest case name.
  const char* Name;
  // Fill fills a cleared gallery. Being a plain function pointer, it accepts the capture-free
  // lambdas of the table.
  void (*Fill)(TPicGallery&);
};

std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

// Each entry aims at an edge of the text format: quotes and line breaks, high bytes, string
// lengths on both sides of 64, 128 and 256, control codes, integer range limits and colour values.
const TRoundTrip kRoundTrips[] = {
    {"NoPictures", [](TPicGallery&) {}},
    {"DescriptionsWithBreaksAndApostrophes",
     [](TPicGallery& g) {
       g.AddFile("/p/a.jpg")->Caption = "line one\r\nline 'two'\n\ttabbed''";
       g.AddFile("/p/b.jpg")->Caption = "'";
     }},
    {"HighBytesAndUtf8",
     [](TPicGallery& g) {
       std::string high;
       // Every byte from 128 to 255, whether or not it forms valid UTF-8.
       for (int c = 128; c < 256; ++c) high.push_back(char(c));
       g.AddFile("/p/\xC3\xA9t\xC3\xA9.jpg")->Caption = high;
       g.SetTitle("Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln \xE2\x80\x94 \xF0\x9F\x8C\x85");
     }},
    {"StringLengthsAroundTheLineCut",
     [](TPicGallery& g) {
       // Lengths of 63, 64 and 65, 128 and 129, 255, and 256 with an apostrophe inside test each
       // side of wherever the writer splits long strings.
       g.SetTitle(Repeat('a', 63));
       g.SetCaption(Repeat('b', 64));
       g.SetPageLinkStyle(Repeat('c', 65));
       g.SetBeforePageLink(Repeat('d', 128));
       g.SetAfterPageLink(Repeat('e', 129));
       g.SetBackgroundImage(Repeat('f', 255));
       g.SetBetweenPageLink(Repeat('g', 256) + "'" + Repeat('h', 300));
     }},
    {"ControlCodes",
     [](TPicGallery& g) {
       std::string codes;
       // c % 32 gives the control codes 0 to 31 twice over.
       for (int c = 0; c < 64; ++c) codes.push_back(char(c % 32));
       g.AddFile("/p/a.jpg")->Caption = codes;
       // The title puts one printable character between the two runs of control codes.
       g.SetTitle(codes.substr(0, 63) + "x" + codes);
     }},
    {"ExtremeIntegers",
     [](TPicGallery& g) {
       // The values sit on both sides of the signed 8-, 16- and 32-bit limits (127/128/-128/-129,
       // 32767/32768/-32768/-32769, INT_MIN/INT_MAX), so every integer width the writer may pick
       // is covered.
       g.SetImageQuality(INT_MIN);
       g.SetImageWidth(INT_MAX);
       g.SetImageHeight(-1);
       g.SetIconWidth(127);
       g.SetIconHeight(128);
       g.SetIconQuality(-128);
       g.SetColCount(-129);
       g.SetRowCount(32767);
       g.SetColSpacing(32768);
       g.SetRowSpacing(-32768);
       g.SetIconBorder(-32769);
     }},
    {"NamedAndUnnamedColours",
     [](TPicGallery& g) {
       // Plain RGB values are mixed with values that have the high bit set and with -1.
       g.SetTableColor(0x123456);
       g.SetLightBorderColor(TColor(0x80000005));
       g.SetDarkBorderColor(0x1FFFFFFF);
       g.SetLinkColor(TColor(0x80000019));
       g.SetTextColor(-1);
       g.SetBackgroundColor(0x00FF00);
     }},
    {"EveryBooleanFlipped",
     [](TPicGallery& g) {
       g.SetIsConvertImages(true);
       g.SetLaunchBrouser(false);
       g.SetIsImNextLink(false);
       g.SetShowImageCaption(true);
     }},
    {"ManyPictures",
     [](TPicGallery& g) {
       // The duplicate answer is preset so AddFile takes each repeated name without asking.
       g.FDuplicateAnswer = mrYesToAll;  // the same names again and again
       for (int i = 0; i < 500; ++i) {
         // 500 pictures share 7 file names; i % 7 repeats them, and the caption (the index) tells
         // them apart.
         g.AddFile("/pictures/" + std::to_string(i % 7) + ".jpg")->Caption = std::to_string(i);
       }
     }},
};

class GalleryRoundTrip : public ::testing::TestWithParam<TRoundTrip> {};

TEST_P(GalleryRoundTrip, SavingAndLoadingGivesTheSameGalleryAndChecksum) {
  TPicGallery gallery;
  gallery.Clear();
  GetParam().Fill(gallery);
  TPicGallery loaded;
  LoadText(loaded, SavedText(gallery));
  EXPECT_TRUE(SameGallery(gallery, loaded));
  // The checksum must survive the round trip, not only the saved bytes.
  EXPECT_EQ(loaded.GetCheckSum(), gallery.GetCheckSum());
  ASSERT_EQ(loaded.GetImageCount(), gallery.GetImageCount());
  // The file names and captions are compared one by one, so a failure points at the picture that
  // differs.
  for (int i = 0; i < gallery.GetImageCount(); ++i) {
    EXPECT_EQ(loaded.GetImageFile(i)->FileName, gallery.GetImageFile(i)->FileName);
    EXPECT_EQ(loaded.GetImageFile(i)->Caption, gallery.GetImageFile(i)->Caption);
  }
}

INSTANTIATE_TEST_SUITE_P(Contents, GalleryRoundTrip, ::testing::ValuesIn(kRoundTrips), test::CaseName());

TEST(GalleryFile, TheFileOnlySettingsAreStoredAndLoaded) {
  TPicGallery gallery;
  // These three settings appear only in the file; the test checks they are read.
  LoadText(gallery, CrLfLines({"object TPicGallery", "  IsCopyImages = True",
                               "  IsNotOverrideImages = True", "  IsNotOverrideIcons = True", "end"}));
  EXPECT_TRUE(gallery.IsCopyImages());
  EXPECT_TRUE(gallery.IsNotOverrideIcons());
  // Clear resets other settings but leaves these three as loaded. The saved text must then carry
  // them into a new gallery.
  gallery.Clear();
  EXPECT_TRUE(gallery.IsNotOverrideImages()) << "Clear leaves the file-only settings alone";
  TPicGallery loaded;
  LoadText(loaded, SavedText(gallery));
  EXPECT_TRUE(loaded.IsCopyImages() && loaded.IsNotOverrideImages() && loaded.IsNotOverrideIcons());
}

TEST(GalleryFile, TrimmedSettingsAreTrimmedWhenLoaded) {
  TPicGallery gallery;
  // #9 and #32 are character codes joined to the quoted part. OutputFolder is trimmed of the
  // resulting tabs and spaces on loading.
  LoadText(gallery, CrLfLines({"object TPicGallery", "  OutputFolder = #9'  /web/out '#32#9",
                               "  Title = '  kept  '", "end"}));
  EXPECT_EQ(gallery.OutputFolder(), "/web/out");
  // Title is not trimmed: its spaces are kept.
  EXPECT_EQ(gallery.Title(), "  kept  ");
}

TEST(GalleryFile, AComponentNameIsKeptAndWrittenBack) {
  TPicGallery gallery;
  // The object's name is kept, but its class name is replaced on saving.
  LoadText(gallery, CrLfLines({"object Holiday: TSomething", "end"}));
  EXPECT_EQ(gallery.Name(), "Holiday");
  // 29 is the length of "object Holiday: TPicGallery" (27) plus CR LF.
  EXPECT_EQ(SavedText(gallery).substr(0, 29), "object Holiday: TPicGallery\r\n");
}

TEST(GalleryFile, TagLeftAndTopAreReadAndWrittenBack) {
  TPicGallery gallery;
  // Left -1 and Top 65537 are saved back as 65535 and 1, their values modulo 65536. Tag keeps -5.
  LoadText(gallery, CrLfLines({"object TPicGallery", "  Tag = -5", "  Left = -1", "  Top = 65537",
                               "end"}));
  EXPECT_EQ(gallery.Tag(), -5);
  const std::string text = SavedText(gallery);
  // 32 is the header line (20) plus "  Tag = -5" with its CR LF (12). Tag is written straight
  // after the header.
  EXPECT_EQ(text.substr(0, 32), "object TPicGallery\r\n  Tag = -5\r\n");
  EXPECT_NE(text.find("  Left = 65535\r\n  Top = 1\r\nend\r\n"), std::string::npos) << text;
}

TEST(GalleryFile, LoadingEmptiesThePicturesButKeepsUnmentionedSettings) {
  TPicGallery gallery;
  gallery.Clear();
  gallery.AddFile("/old.jpg");
  gallery.SetIconWidth(7);
  // LoadText clears first, so the width returns to its default of 128 and the pictures are
  // emptied.
  LoadText(gallery, CrLfLines({"object TPicGallery", "  ImageFiles = <>", "end"}));
  EXPECT_EQ(gallery.GetImageCount(), 0);
  EXPECT_EQ(gallery.IconWidth(), 128) << "LoadText starts from a cleared gallery";
  test::Sandbox sandbox;
  gallery.SetIconWidth(7);
  // A direct LoadFromFile does not clear, so the width set just before (7) stays when the file
  // does not mention it.
  gallery.LoadFromFile(sandbox.Write("a.gmf", CrLfLines({"object TPicGallery", "end"})));
  EXPECT_EQ(gallery.IconWidth(), 7);
}

TEST(GalleryFile, AFileThatCannotBeOpenedRaisesTheOpenErrorAfterEmptyingThePictures) {
  test::Sandbox sandbox;
  TPicGallery gallery;
  gallery.Clear();
  gallery.AddFile("/a.jpg");
  gallery.SetTitle("kept");
  const std::string missing = sandbox.File("missing.gmf");
  try {
    // The load fails, yet the pictures are emptied while the title set before is kept.
    gallery.LoadFromFile(missing);
    FAIL() << "no exception";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file " + missing);
  }
  EXPECT_EQ(gallery.GetImageCount(), 0);
  EXPECT_EQ(gallery.Title(), "kept");
  // A directory cannot be opened as a gallery file either.
  EXPECT_THROW(gallery.LoadFromFile(sandbox.Path().string()), EFOpenError);
  const std::string pipe = sandbox.File("pipe.gmf");
  // The named pipe has no writer. The load must fail at once rather than block while it waits for
  // one.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_THROW(gallery.LoadFromFile(pipe), EFOpenError) << "and does not wait for a writer";
}

TEST(GalleryFile, AFailedSaveRaisesTheCreateErrorAndLeavesTheOldFile) {
  test::Sandbox sandbox;
  TPicGallery gallery;
  gallery.Clear();
  const std::string inMissingFolder = sandbox.File("no/such/folder/a.gmf");
  try {
    // A missing parent folder gives EFCreateError, with the system's reason in brackets.
    gallery.SaveToFile(inMissingFolder);
    FAIL() << "no exception";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file " + inMissingFolder + " (No such file or directory)");
  }

  // A file-size limit makes the write itself fail half-way, even for root.
  const std::string old = sandbox.Write("a.gmf", "previous content");
  try {
    // The limit is 64 bytes, smaller than the saved gallery, so the write itself fails part-way.
    // The error is EWriteError, but its message starts with "Cannot create file".
    test::ScopedFileSizeLimit limit(64);
    gallery.SaveToFile(old);
    FAIL() << "no exception";
  } catch (const EWriteError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file " + old + " (File too large)");
  }
  // The old content is intact, and the sandbox holds only a.gmf, so no partly written file
  // remains.
  EXPECT_EQ(test::ReadBytes(old), "previous content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sandbox.Path()),
                          std::filesystem::directory_iterator()),
            1)
      << "the unfinished file is removed";
}

TEST(GalleryFile, AReadOnlyFileIsNotReplaced) {
  test::Sandbox sandbox;
  const std::string file = sandbox.Write("a.gmf", "previous content");
  ::chmod(file.c_str(), 0444);
  TPicGallery gallery;
  gallery.Clear();
  try {
    gallery.SaveToFile(file);
    FAIL() << "no exception";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file " + file + " (Permission denied)");
  }
  EXPECT_EQ(test::ReadBytes(file), "previous content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sandbox.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A shared folder: the user may write the gallery file but not create files
// beside it.
TEST(GalleryFile, AWritableFileInAFolderThatMayNotBeWrittenIsSavedInPlace) {
  // Builds a folder that accepts no new entries (0555) holding a gallery file that anyone may
  // write (0666), 3000 bytes long.
  test::Sandbox sandbox;
  const std::string shared = sandbox.File("shared");
  const std::string file = sandbox.Write("shared/a.gmf", std::string(3000, 'x'));
  std::filesystem::permissions(sandbox.Path(), std::filesystem::perms(0755));
  std::filesystem::permissions(file, std::filesystem::perms(0666));
  std::filesystem::permissions(shared, std::filesystem::perms(0555));
  TPicGallery gallery;
  gallery.Clear();
  gallery.SetTitle("Saved in place");
  // The saves run in a child process as an unprivileged user, since root passes permission checks.
  // The child answers 0 when the second save fails as expected.
  const test::ChildOutcome outcome = test::RunAsUnprivilegedUser([&] {
    gallery.SaveToFile(file);
    TPicGallery longer;
    longer.Clear();
    // A 5000-character caption makes a file bigger than the 4000-byte limit below.
    longer.SetCaption(std::string(5000, 'c'));
    try {
      // Room is reserved before the first byte is written over.
      test::ScopedFileSizeLimit limit(4000);
      longer.SaveToFile(file);
      return 2;
    } catch (const EWriteError&) {
      return 0;
    }
  });
  // Write permission comes back before any skip or check, so the sandbox can be removed
  // afterwards.
  std::filesystem::permissions(shared, std::filesystem::perms(0755));
  // The test is skipped when no unprivileged child could be run.
  if (!outcome.Unavailable.empty()) GTEST_SKIP() << outcome.Unavailable;
  EXPECT_EQ(outcome.Status, 0) << "1: the save failed, 2: a save beyond the limit succeeded";
  // The file holds the first save exactly, so the failed second save did not write over it.
  EXPECT_EQ(test::ReadBytes(file), SavedText(gallery)) << "written in place, and then left whole";
  // The shared folder still has only its one file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(GalleryFile, SavingReplacesTheOldFileAndKeepsItsPermissions) {
  test::Sandbox sandbox;
  // The old file is 100000 bytes, so stale bytes would remain if the new, shorter content were
  // written over it without shortening.
  const std::string file = sandbox.Write("a.gmf", std::string(100000, 'x'));
  ::chmod(file.c_str(), 0640);
  TPicGallery gallery;
  gallery.Clear();
  gallery.SaveToFile(file);
  EXPECT_EQ(test::ReadBytes(file), SavedText(gallery));
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  // The replaced file keeps the old file's mode bits, 0640.
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sandbox.Path()),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file is left behind";
}

TEST(GalleryFile, AFileNameOfTheLongestLengthIsSaved) {
  test::Sandbox sandbox;
  // 251 characters plus ".gmf" make a 255-byte file name, the longest most Linux file systems
  // accept.
  const std::string file = sandbox.File(std::string(251, 'g') + ".gmf");
  TPicGallery gallery;
  gallery.Clear();
  gallery.SaveToFile(file);
  EXPECT_EQ(test::ReadBytes(file), SavedText(gallery));
}

TEST(GalleryFile, SavingThroughASymbolicLinkReplacesItsTarget) {
  test::Sandbox sandbox;
  const std::string target = sandbox.Write("real.gmf", "old");
  std::filesystem::create_symlink(target, sandbox.Path() / "link.gmf");
  TPicGallery gallery;
  gallery.Clear();
  gallery.SaveToFile(sandbox.File("link.gmf"));
  // The link stays a link, and the new content lands in the file it points to.
  EXPECT_TRUE(std::filesystem::is_symlink(sandbox.Path() / "link.gmf"));
  EXPECT_EQ(test::ReadBytes(target), SavedText(gallery));
}

}  // namespace
}  // namespace tessalune
