// SPDX-License-Identifier: GPL-3.0-or-later
// The files a publish writes: the output tree, thumbnails, copied and
// converted pictures, template files, reports, cancelling and errors.
#include <gtest/gtest.h>

#include <QImage>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "ImageFixtures.h"
#include "PicIcon.h"
#include "ProcessLimits.h"
#include "PublishFixture.h"
#include "RenderAhead.h"
#include "TestNames.h"

namespace tessalune {
namespace {

using Files = std::vector<std::string>;
using test::Report;

// Every test here publishes with the probe template, set up in SetUp.
class PageGenFilesTest : public test::PublishTest {
 protected:
  void SetUp() override { UseProbeTemplate(); }

  // Loads an output file as an image. A missing or unreadable file gives a null image, whose size
  // matches none of the expected sizes.
  QSize ImageSize(const std::string& relative) {
    const QImage image(QString::fromStdString(box.File("out/" + relative)));
    return image.size();
  }
};

TEST_F(PageGenFilesTest, WritesTheWholeOutputTree) {
  // Only the pages go into the pages folder; images and thums stay directly in the output folder.
  gallery.SetPagesFolder("pages");
  AddPictures(2);
  Publish();
  EXPECT_EQ(OutputFiles(),
            (Files{"images/p1.bmp", "images/p2.bmp", "pages/image_1.html", "pages/image_2.html",
                   "pages/index.html", "pages/style.css", "thums/th_p1.jpg", "thums/th_p2.jpg"}));
  // A picture published without conversion is a byte-for-byte copy of its source.
  EXPECT_EQ(Out("images/p1.bmp"), test::ReadBytes(box.File("pictures/p1.bmp")));
  EXPECT_EQ(ImageSize("thums/th_p1.jpg"), QSize(40, 30));
  // Without conversion, WorkFileName stays the source path.
  EXPECT_EQ(gallery.GetImageFile(0)->WorkFileName, box.File("pictures/p1.bmp"));
}

TEST_F(PageGenFilesTest, EmptySubFolderNamesPutEverythingInTheOutputFolder) {
  gallery.SetImagesFolder("");
  gallery.SetIconsFolder("");
  AddPictures(1);
  Publish();
  // With empty folder names, the pictures and thumbnails sit beside the pages, and the links lose
  // their folder prefix.
  EXPECT_EQ(OutputFiles(),
            (Files{"image_1.html", "index.html", "p1.bmp", "style.css", "th_p1.jpg"}));
  const auto cell = test::ProbeLines(Out("index.html"), "CELL").at(0);
  EXPECT_EQ(cell.at("th_href"), "th_p1.jpg");
  EXPECT_EQ(test::ProbeLines(Out("image_1.html"), "IMAGE").at(0).at("image_href"), "p1.bmp");
}

TEST_F(PageGenFilesTest, ConvertingAndResizingGiveJpegNames) {
  gallery.SetImageResize(true);
  gallery.SetImageWidth(20);
  gallery.SetImageHeight(20);
  gallery.SetIconPrefix("small-");
  // With resizing, the 80x40 picture is scaled by 20/80 into the 20x20 box, giving 20x10 with its
  // aspect ratio kept.
  Add(Picture("pictures/wide.bmp", 80, 40));
  // A source without an extension still gets a .jpg output name.
  Add(Picture("pictures/noext", 10, 10));
  Publish();
  EXPECT_EQ(OutputFiles(),
            (Files{"image_1.html", "image_2.html", "images/noext.jpg", "images/wide.jpg",
                   "index.html", "style.css", "thums/small-noext.jpg", "thums/small-wide.jpg"}));
  EXPECT_EQ(ImageSize("images/wide.jpg"), QSize(20, 10));
  // Once converted, WorkFileName points at the output file.
  EXPECT_EQ(gallery.GetImageFile(0)->WorkFileName, box.File("out/images/wide.jpg"));
  const auto cell = test::ProbeLines(Out("index.html"), "CELL").at(0);
  EXPECT_EQ(cell.at("image_filename"), "wide.jpg");
  // The size shown on the page is that of the converted output file, not of the source.
  EXPECT_EQ(cell.at("image_size"), FormatFileSize(FileSizeOf(box.File("out/images/wide.jpg"))));
}

TEST_F(PageGenFilesTest, PictureAlreadyInTheImagesFolderIsLeftAlone) {
  gallery.SetIsConvertImages(true);
  gallery.SetOverrideFiles(true);
  // The picture already lies in the output images folder.
  const std::string inside = Picture("out/images/in.bmp");
  const std::string before = test::ReadBytes(inside);
  Add(inside);
  // A path with "./" is added too and must be treated as the same file.
  Add(box.File("out/images/./in.bmp"));
  Publish();
  // Even with conversion and overwriting on, the picture is neither rewritten nor given a .jpg
  // copy.
  EXPECT_EQ(test::ReadBytes(inside), before);
  EXPECT_FALSE(std::filesystem::exists(box.File("out/images/in.jpg")));
  EXPECT_EQ(gallery.GetImageFile(0)->WorkFileName, inside);
  // No "Copying images" report appears because no copy was made.
  for (const Report& report : reports) EXPECT_NE(report.Msg, "Copying images");
}

TEST_F(PageGenFilesTest, PictureInAFolderNamedInOtherLetterCaseIsCopied) {
  // "OUT" differs from "out" only in letter case, yet it counts as a different folder, so the
  // picture is copied.
  const std::string elsewhere = Picture("OUT/images/in.bmp");
  Add(elsewhere);
  Publish();
  EXPECT_EQ(Out("images/in.bmp"), test::ReadBytes(elsewhere));
  EXPECT_EQ(gallery.GetImageFile(0)->WorkFileName, elsewhere);
}

// Catches two pictures of one file name sharing a thumbnail and a published
// picture, also after the gallery's order changed and the existing files
// were used again.
TEST_F(PageGenFilesTest, TwoPicturesOfOneNameArePublishedEachAsItself) {
  Add(Picture("one/same.bmp", 40, 30));
  Add(Picture("two/same.bmp", 20, 10));
  // The second run follows Move(1, 0), which swaps the two pictures. The files from the first run
  // are then reused under the new order.
  for (int run = 0; run < 2; ++run) {
    Publish();
    const auto cells = test::ProbeLines(Out("index.html"), "CELL");
    for (int i = 0; i < 2; ++i) {
      const std::string source = gallery.GetImageFile(i)->FileName;
      const auto& cell = cells.at(std::size_t(i));
      // Each thumbnail must have the size of its own source, so a thumbnail shared between the two
      // pictures would fail here.
      EXPECT_EQ(ImageSize(cell.at("th_href")), QImage(QString::fromStdString(source)).size()) << source;
      const auto picture = test::ProbeLines(Out(cell.at("image_href")), "IMAGE").at(0);
      EXPECT_EQ(Out(picture.at("image_href")), test::ReadBytes(source)) << source;
      EXPECT_EQ(picture.at("image_filename"), "same.bmp");
    }
    gallery.ImageFiles().Move(1, 0);
  }
}

TEST_F(PageGenFilesTest, ReportsEveryFileInOrder) {
  // One row of two cells with three pictures gives two pages, reported at 50 and 100.
  gallery.SetRowCount(1);
  gallery.SetColCount(2);
  gallery.SetIsConvertImages(true);
  box.Write("Templates/Probe/extra.js", "");
  AddPictures(3);
  Publish();
  // The template folder lists extra.js, image.html, page.html,
  // screenshot.jpg, settings.ini, style.css: six files, two copied.
  EXPECT_EQ(reports, (std::vector<Report>{{"Creating thumbnails", 0},
                                          {"Creating thumbnails", 33},
                                          {"Creating thumbnails", 66},
                                          {"Copying images", 0},
                                          {"Copying images", 33},
                                          {"Copying images", 66},
                                          {"Copying the template files", 0},
                                          {"Copying the template files", 83},
                                          {"Creating pages", 50},
                                          {"Creating pages", 100},
                                          {"Creating image pages", 0},
                                          {"Creating image pages", 33},
                                          {"Creating image pages", 66}}));
}

TEST_F(PageGenFilesTest, RepublishingKeepsThumbnailsAndPicturesButRewritesPages) {
  AddPictures(2);
  Publish();
  for (const char* name :
       {"thums/th_p1.jpg", "images/p1.bmp", "index.html", "image_1.html", "style.css"}) {
    // Every file is overwritten with "kept" before the second run.
    box.Write(std::string("out/") + name, "kept");
  }
  Publish();
  // Existing thumbnails and pictures are not made again.
  EXPECT_EQ(Out("thums/th_p1.jpg"), "kept");
  EXPECT_EQ(Out("images/p1.bmp"), "kept");
  EXPECT_NE(Out("index.html"), "kept");
  EXPECT_NE(Out("image_1.html"), "kept");
  // The template's style.css is copied again over the changed one.
  EXPECT_EQ(Out("style.css"), "body {}\n");
  // The second run has no extra.js, so style.css is fifth of five template files: 4 * 100 / 5 =
  // 80. Thumbnails and pictures all exist, so neither step reports.
  EXPECT_EQ(reports, (std::vector<Report>{{"Copying the template files", 80},
                                          {"Creating pages", 100},
                                          {"Creating image pages", 0},
                                          {"Creating image pages", 50}}));
}

TEST_F(PageGenFilesTest, RepublishingWhileConvertingStillReportsEveryPicture) {
  gallery.SetIsConvertImages(true);
  AddPictures(2);
  Publish();
  box.Write("out/images/p1.jpg", "kept");
  Publish();
  EXPECT_EQ(Out("images/p1.jpg"), "kept");
  // The converted p1.jpg already exists and is kept, but the copy step still reports both
  // pictures, at 0 and 50.
  EXPECT_EQ(reports[0], (Report{"Copying images", 0}));
  EXPECT_EQ(reports[1], (Report{"Copying images", 50}));
}

// Pictures made ahead on worker threads come out byte for byte as one
// thumbnail maker makes them in turn.
TEST_F(PageGenFilesTest, FilesEqualThoseOfOneThumbnailMakerInTurn) {
  // The 12 sources have different sizes, from 47x31 up to 234x152.
  gallery.SetImageResize(true);
  gallery.SetImageWidth(50);
  gallery.SetImageHeight(40);
  for (int i = 1; i <= 12; ++i) {
    Add(Picture("pictures/p" + std::to_string(i) + ".bmp", 30 + 17 * i, 20 + 11 * i));
  }
  Publish();
  TPicIcon icon;
  const std::string made = box.File("made.jpg");
  for (int i = 1; i <= 12; ++i) {
    const std::string source = box.File("pictures/p" + std::to_string(i) + ".bmp");
    // The first set of values makes a thumbnail. The second matches the 50x40 resize set above and
    // makes the published picture.
    SetUpIcon(icon, {128, 96, 75});
    icon.LoadFromFile(source);
    icon.SaveToFile(made);
    // Each file made during the run must equal the one a single TPicIcon makes from the same
    // source.
    EXPECT_EQ(Out("thums/th_p" + std::to_string(i) + ".jpg"), test::ReadBytes(made)) << i;
    SetUpIcon(icon, {50, 40, 85});
    icon.LoadFromFile(source);
    icon.SaveToFile(made);
    EXPECT_EQ(Out("images/p" + std::to_string(i) + ".jpg"), test::ReadBytes(made)) << i;
  }
}

// A picture that the run itself writes before its turn is read as written.
TEST_F(PageGenFilesTest, PictureWrittenByTheRunIsReadAfterIt) {
  for (int i = 1; i <= 8; ++i) {
    Add(Picture("pictures/p" + std::to_string(i) + ".bmp", 40, 30));
  }
  // The ninth picture is p1's thumbnail, which exists only once this run has written it. Its own
  // thumbnail must show the 40x30 image, so it was read after the write.
  Add(box.File("out/thums/th_p1.jpg"));
  Publish();
  EXPECT_EQ(ImageSize("thums/th_th_p1.jpg"), QSize(40, 30));
}

// Also when the picture's path reaches the output folder another way.
TEST_F(PageGenFilesTest, PictureWrittenByTheRunThroughALinkIsReadAfterIt) {
  std::filesystem::create_directories(box.File("out"));
  // "link" is a folder symlink to out, so the ninth picture's path leads into the output folder
  // without naming it.
  std::filesystem::create_directory_symlink(box.File("out"), box.File("link"));
  for (int i = 1; i <= 8; ++i) {
    Add(Picture("pictures/p" + std::to_string(i) + ".bmp", 40, 30));
  }
  Add(box.File("link/thums/th_p1.jpg"));
  Publish();
  EXPECT_EQ(ImageSize("thums/th_th_p1.jpg"), QSize(40, 30));
}

// Cancelling at the first report of a step leaves what was written up to it.
struct CancelCase {
  // step is the report message at which the run is cancelled.
  const char* step;
  // written is the sorted list of output files expected afterwards.
  Files written;
};

class PageGenCancelTest : public PageGenFilesTest,
                          public ::testing::WithParamInterface<CancelCase> {};

TEST_P(PageGenCancelTest, LeavesExactlyTheFilesWrittenBefore) {
  // One picture per page gives two pages, index.html and page_2.html.
  gallery.SetRowCount(1);
  gallery.SetColCount(1);
  AddPictures(2);
  cancelAt = GetParam().step;
  // Cancelling ends Publish normally, without an exception.
  EXPECT_NO_THROW(Publish());
  EXPECT_EQ(reports.back().Msg, cancelAt);
  EXPECT_EQ(OutputFiles(), GetParam().written);
  // The images folder exists even when the run is cancelled at its first report, so folders are
  // made before any step.
  EXPECT_TRUE(std::filesystem::is_directory(box.File("out/images")));
}

// Each list still holds the file its step was working on at its first report. For example,
// cancelling at "Copying images" leaves images/p1.bmp, so the run stops only after finishing the
// current file.
INSTANTIATE_TEST_SUITE_P(
    Steps, PageGenCancelTest,
    ::testing::Values(
        CancelCase{"Creating thumbnails", {"thums/th_p1.jpg"}},
        CancelCase{"Copying images", {"images/p1.bmp", "thums/th_p1.jpg", "thums/th_p2.jpg"}},
        CancelCase{
            "Copying the template files",
            {"images/p1.bmp", "images/p2.bmp", "style.css", "thums/th_p1.jpg", "thums/th_p2.jpg"}},
        CancelCase{"Creating pages",
                   {"images/p1.bmp", "images/p2.bmp", "index.html", "style.css", "thums/th_p1.jpg",
                    "thums/th_p2.jpg"}},
        CancelCase{"Creating image pages",
                   {"image_1.html", "images/p1.bmp", "images/p2.bmp", "index.html", "page_2.html",
                    "style.css", "thums/th_p1.jpg", "thums/th_p2.jpg"}}),
    [](const ::testing::TestParamInfo<CancelCase>& tested) { return test::TestName(tested.param.step); });

TEST_F(PageGenFilesTest, NoThumbnailsModeLinksThePicturesThemselves) {
  // The second argument switches the probe template to a mode with no thumbnails.
  UseProbeTemplate(false, true);
  AddPictures(2);
  Publish();
  EXPECT_TRUE(generator.NoThumbnails());
  EXPECT_EQ(OutputFiles(), (Files{"images/p1.bmp", "images/p2.bmp", "index.html", "style.css"}));
  // The thums folder is still created, though nothing is written into it.
  EXPECT_TRUE(std::filesystem::is_directory(box.File("out/thums")));
  // With no thumbnails, a cell links straight to the published picture.
  EXPECT_EQ(test::ProbeLines(Out("index.html"), "CELL").at(0).at("image_href"), "images/p1.bmp");
  for (const Report& report : reports) {
    EXPECT_NE(report.Msg, "Creating thumbnails");
    EXPECT_NE(report.Msg, "Creating image pages");
  }
}

TEST_F(PageGenFilesTest, SpecialTemplateFilesAreSkippedInAnyLetterCase) {
  // Settings.INI is skipped despite its letter case.
  box.Write("Templates/Probe/Settings.INI", "");
  box.Write("Templates/Probe/shot.jpg", "");
  box.Write("Templates/Probe/.hidden", "");
  Publish();
  // The file starting with a dot is skipped too, while shot.jpg is copied.
  EXPECT_EQ(OutputFiles(), (Files{"shot.jpg", "style.css"}));
}

TEST_F(PageGenFilesTest, EmptyOutputFolderFailsBeforeWritingAnything) {
  // An empty output folder fails before any folder or file is made, and before any report.
  gallery.SetOutputFolder("");
  AddPictures(1);
  try {
    Publish();
    FAIL() << "no error";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "Unable to create directory");
  }
  // The relative check looks in the working directory, where an empty output folder would have put
  // images.
  EXPECT_FALSE(std::filesystem::exists("images"));
  EXPECT_TRUE(reports.empty());
}

TEST_F(PageGenFilesTest, MissingPageTemplateFailsAfterTheFolders) {
  gallery.SetTemplate("None");
  // A missing page template fails only after the output folders exist, and before any file is
  // written.
  AddPictures(1);
  try {
    Publish();
    FAIL() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file " + box.File("Templates/None/page.html"));
  }
  EXPECT_TRUE(std::filesystem::is_directory(box.File("out/thums")));
  EXPECT_EQ(OutputFiles(), Files{});
}

// A template name the file system cannot even look up is a missing template.
TEST_F(PageGenFilesTest, UnreachableTemplateFolderIsAMissingPageTemplate) {
  // A 300-character folder name is longer than the system accepts in a path lookup. The failure is
  // still reported as the page template that cannot be opened.
  const std::string name(300, 't');
  gallery.SetTemplate(name);
  AddPictures(1);
  try {
    Publish();
    FAIL() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file " + box.File("Templates/" + name + "/page.html"));
  }
  EXPECT_FALSE(generator.IsFrameset());
}

TEST_F(PageGenFilesTest, PageThatCannotBeWrittenEndsTheRun) {
  AddPictures(1);
  // A directory where index.html should go makes that page's creation fail, and the error names
  // "Is a directory".
  std::filesystem::create_directories(box.File("out/index.html"));
  try {
    Publish();
    FAIL() << "no error";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file " + box.File("out/index.html") + " (Is a directory)");
  }
  // Image pages come after the index page, so none is written once that fails.
  EXPECT_FALSE(std::filesystem::exists(box.File("out/image_1.html")));
}

TEST_F(PageGenFilesTest, ThumbnailThatCannotBeWrittenEndsTheRun) {
  gallery.SetOverrideFiles(true);
  AddPictures(6);
  // The directory blocks the third thumbnail. The first two are written before the run ends.
  std::filesystem::create_directories(box.File("out/thums/th_p3.jpg"));
  try {
    Publish();
    FAIL() << "no error";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file " + box.File("out/thums/th_p3.jpg") + " (Is a directory)");
  }
  EXPECT_EQ(OutputFiles(), (Files{"thums/th_p1.jpg", "thums/th_p2.jpg"}));
  std::filesystem::remove(box.File("out/thums/th_p3.jpg"));
  Publish();
  // With the obstacle gone, the run completes: 6 thumbnails, 6 pictures, 6 image pages, index.html
  // and style.css make 20 files.
  EXPECT_EQ(OutputFiles().size(), 20u);
}

// A copy keeps the orientation tag and is left as it is; the thumbnail is
// turned as viewers turn the photo.
TEST_F(PageGenFilesTest, ATurnedPhotoIsCopiedAsItIsAndItsThumbnailTurned) {
  const std::string photo = box.Write(
      "pictures/phone.jpg", test::WithApp1(test::MakeJpeg(test::CornerMarkedBitmap(160, 120)),
                                           test::ExifBlock({6})));
  Add(photo);
  Publish();
  // The copy keeps the original bytes, including the tag.
  EXPECT_EQ(Out("images/phone.jpg"), test::ReadBytes(photo));
  // The 160x120 photo turns to 120x160, then is scaled by 96/160 = 0.6 to fit the thumbnail
  // height, giving 72x96.
  EXPECT_EQ(ImageSize("thums/th_phone.jpg"), QSize(72, 96));
}

// A full disk in the middle of a page: the run ends with the file system's
// message, and the page published before stays whole.
TEST_F(PageGenFilesTest, APageWriteFailingPartWayLeavesThePreviousPageWhole) {
  AddPictures(3);
  Publish();
  const std::string previous = Out("index.html");
  const Files published = OutputFiles();
  // The earlier page is over 400 bytes. With the 200-byte limit, the new page's write fails
  // part-way rather than at the start.
  ASSERT_GT(previous.size(), 400u);
  gallery.SetTitle("Published again");
  try {
    test::ScopedFileSizeLimit limit(200);
    Publish();
    FAIL() << "no error";
  } catch (const EWriteError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file " + box.File("out/index.html") + " (File too large)");
  }
  // The previous index.html stays whole, and the set of output files is unchanged.
  EXPECT_EQ(Out("index.html"), previous);
  EXPECT_EQ(OutputFiles(), published) << "no unfinished file is left";
}

TEST_F(PageGenFilesTest, FailedCopyIsNoError) {
  Add(box.File("pictures/missing.bmp"));
  Publish();
  // Report 0 is "Creating thumbnails". The copy step still reports the missing picture, though the
  // failed copy raises nothing.
  EXPECT_EQ(reports.at(1), (Report{"Copying images", 0}));
  EXPECT_FALSE(std::filesystem::exists(box.File("out/images/missing.bmp")));
  // A thumbnail is still written for the missing picture.
  EXPECT_TRUE(std::filesystem::exists(box.File("out/thums/th_missing.jpg")));
  // The page shows a size of "0 byte" for a picture that was not copied.
  EXPECT_EQ(test::ProbeLines(Out("index.html"), "CELL").at(0).at("image_size"), "0 byte");
}

TEST_F(PageGenFilesTest, NamesCannotLeadWritesOutOfTheOutputFolder) {
  AddPictures(1);
  // An icon prefix leading out of the thumbnail folder makes the run fail rather than write
  // outside the output folder.
  gallery.SetIconPrefix("../../");
  EXPECT_THROW(Publish(), EFCreateError);
  gallery.SetIconPrefix("th_");
  // A first page name leading out of the output folder fails the same way.
  gallery.SetFirstPageName("../escaped.html");
  EXPECT_THROW(Publish(), EFCreateError);
  EXPECT_FALSE(std::filesystem::exists(box.File("escaped.html")));
  EXPECT_FALSE(std::filesystem::exists(box.File("p1.jpg")));
}

// Each file linked into the output folder from elsewhere gives way to the
// published file; the files the links led to stay as they were.
TEST_F(PageGenFilesTest, FileLinksInTheOutputFolderAreReplacedAndTheFilesElsewhereKept) {
  gallery.SetOverrideFiles(true);
  Add(Picture("pictures/a.bmp"));
  Add(Picture("pictures/c.bmp"));
  // Each of these output paths starts as a symlink to a file holding "kept" outside the output
  // folder.
  const Files linked = {"image_1.html", "images/c.bmp", "index.html", "style.css", "thums/th_a.jpg"};
  for (const std::string& name : linked) {
    std::filesystem::create_directories(std::filesystem::path(box.File("out/" + name)).parent_path());
    std::filesystem::create_symlink(box.Write("elsewhere/" + name, "kept"), box.File("out/" + name));
  }
  Publish();
  for (const std::string& name : linked) {
    // The files the links pointed to are left as they were.
    EXPECT_EQ(test::ReadBytes(box.File("elsewhere/" + name)), "kept") << name;
    // Each link is replaced by a regular file.
    EXPECT_FALSE(std::filesystem::is_symlink(box.File("out/" + name))) << name;
  }
  EXPECT_EQ(OutputFiles(), (Files{"image_1.html", "image_2.html", "images/a.bmp", "images/c.bmp", "index.html",
                                  "style.css", "thums/th_a.jpg", "thums/th_c.jpg"}));
  // The linked images/c.bmp now holds a copy of the source picture.
  EXPECT_EQ(Out("images/c.bmp"), test::ReadBytes(box.File("pictures/c.bmp")));
}

TEST_F(PageGenFilesTest, NeverWritesOverThePictures) {
  gallery.SetIsConvertImages(true);
  gallery.SetOverrideFiles(true);
  // With an empty prefix and the thumbnails in images, a.bmp's thumbnail and converted copy would
  // both be named images/a.jpg.
  gallery.SetIconPrefix("");
  gallery.SetIconsFolder("images");
  // The thumbnail and the converted copy of a.bmp would both be "a.jpg",
  // which is the gallery's second picture.
  const std::string bmp = Picture("pictures/a.bmp");
  const std::string jpg = box.Write("out/images/a.jpg", "the user's own picture");
  Add(bmp);
  Add(jpg);
  const std::string bmpBytes = test::ReadBytes(bmp);
  const std::string jpgBytes = test::ReadBytes(jpg);
  Publish();
  // Neither source picture may change, although overwriting is on.
  EXPECT_EQ(test::ReadBytes(bmp), bmpBytes);
  EXPECT_EQ(test::ReadBytes(jpg), jpgBytes);
}

}  // namespace
}  // namespace tessalune
