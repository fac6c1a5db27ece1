// SPDX-License-Identifier: GPL-3.0-or-later
// Thumbnail pages, picture pages and the frameset as a whole publish writes
// them, seen through a template that shows every placeholder.
#include <gtest/gtest.h>

#include <sstream>

#include "PublishFixture.h"
#include "TestNames.h"

namespace tessalune {
namespace {

using test::ProbeLines;

// Each test starts from the probe template, so every section of a written page becomes a line of
// keyed values that ProbeLines reads back by its section tag, such as HEAD, CELL, TAIL or IMAGE.
class PageGenPagesTest : public test::PublishTest {
protected:
  void SetUp() override { UseProbeTemplate(); }

  // The number of cells in each row of a thumbnail page.
  std::vector<int> RowSizes(const std::string& page) {
    // Each line starting "ROWSTART " opens a new count and each "CELL " line adds one to the
    // newest count. For example ROWSTART, CELL, CELL, ROWSTART, CELL gives {2, 1}. This relies on
    // every CELL line following some ROWSTART line.
    std::vector<int> rows;
    std::istringstream text(Out(page));
    std::string line;
    while (std::getline(text, line)) {
      if (line.rfind("ROWSTART ", 0) == 0) rows.push_back(0);
      if (line.rfind("CELL ", 0) == 0) ++rows.back();
    }
    return rows;
  }
  std::map<std::string, std::string> Head(const std::string& page) {
    // Only the first HEAD line is read; at(0) throws if the page has none.
    return ProbeLines(Out(page), "HEAD").at(0);
  }
};

// Seven pictures fit on one page of three rows of three, so the last row holds one cell. With a
// single page, the previous and next page both name index.html itself, the links and page bar stay
// empty, and the title has no " - " prefix.
TEST_F(PageGenPagesTest, SevenPicturesInThreeByThreeMakeOnePage) {
  AddPictures(7);
  Publish();
  EXPECT_EQ(generator.PageCount(), 1);
  EXPECT_EQ(RowSizes("index.html"), (std::vector<int>{3, 3, 1}));
  const auto head = Head("index.html");
  EXPECT_EQ(head.at("title"), "Page 1 of 1");
  EXPECT_EQ(head.at("pages"), "");
  EXPECT_EQ(head.at("prev_page"), "index.html");
  EXPECT_EQ(head.at("next_page"), "index.html");
  EXPECT_EQ(head.at("prev_link"), "");
  EXPECT_EQ(head.at("next_link"), "");
  EXPECT_EQ(head.at("first_page"), "index.html");
  EXPECT_EQ(head.at("last_page"), "index.html");
}

// Two rows of three put six pictures on a page, so ten pictures split into 6 and 4. Neighbour page
// names wrap around, so page 1's prev_page is page_2.html and page 2's next_page is index.html,
// but the links are empty at either end.
TEST_F(PageGenPagesTest, TenPicturesInTwoRowsOfThreeMakeTwoPages) {
  gallery.SetRowCount(2);
  gallery.SetTitle("Trip");
  AddPictures(10);
  Publish();
  EXPECT_EQ(generator.PageCount(), 2);
  EXPECT_EQ(RowSizes("index.html"), (std::vector<int>{3, 3}));
  EXPECT_EQ(RowSizes("page_2.html"), (std::vector<int>{3, 1}));

  const auto first = Head("index.html");
  EXPECT_EQ(first.at("title"), "Trip - Page 1 of 2");
  EXPECT_EQ(first.at("page_index"), "1");
  EXPECT_EQ(first.at("page_count"), "2");
  EXPECT_EQ(first.at("prev_page"), "page_2.html");
  EXPECT_EQ(first.at("prev_link"), "");
  EXPECT_EQ(first.at("next_page"), "page_2.html");
  EXPECT_EQ(first.at("next_link"), "<a href=\"page_2.html\">NEXT</a>");
  EXPECT_EQ(first.at("last_page"), "page_2.html");

  const auto second = Head("page_2.html");
  EXPECT_EQ(second.at("prev_link"), "<a href=\"index.html\">PREV</a>");
  EXPECT_EQ(second.at("next_page"), "index.html");
  EXPECT_EQ(second.at("next_link"), "");
}

// One picture per page gives three pages. The current page number is bare text. The other numbers
// are links, with a double space where the empty style attribute would go.
TEST_F(PageGenPagesTest, PageBarWithoutStyleLeavesTheCurrentPageBare) {
  gallery.SetRowCount(1);
  gallery.SetColCount(1);
  AddPictures(3);
  Publish();
  EXPECT_EQ(Head("page_2.html").at("pages"),
            "<a  href=\"index.html\">1</a> 2 <a  href=\"page_3.html\">3</a>");
}

// With a style set, the current page is wrapped in a styled span instead of left bare. The before
// and after texts surround each number, and the between text separates the entries.
TEST_F(PageGenPagesTest, PageBarWithStyleAndTexts) {
  gallery.SetRowCount(1);
  gallery.SetColCount(1);
  gallery.SetPageLinkStyle("color: red");
  gallery.SetBeforePageLink("[");
  gallery.SetAfterPageLink("]");
  gallery.SetBetweenPageLink(" - ");
  AddPictures(2);
  Publish();
  EXPECT_EQ(Head("index.html").at("pages"),
            "<span style=\"color: red\">[1]</span> - "
            "<a style=\"color: red\" href=\"page_2.html\">[2]</a>");
  EXPECT_EQ(Head("index.html").at("link_style"), "color: red");
}

// With all three switches off, the page bar and both thumbnail links are empty even on a middle
// page that has neighbours on both sides.
TEST_F(PageGenPagesTest, PageBarCanBeSwitchedOff) {
  gallery.SetRowCount(1);
  gallery.SetColCount(1);
  gallery.SetShowPageLink(false);
  gallery.SetIsThPrevLink(false);
  gallery.SetIsThNextLink(false);
  AddPictures(3);
  Publish();
  const auto head = Head("page_2.html");
  EXPECT_EQ(head.at("pages"), "");
  EXPECT_EQ(head.at("prev_link"), "");
  EXPECT_EQ(head.at("next_link"), "");
}

// Placeholder values persist across sections and pages, so each section shows whatever the last
// filled section left. One row of two splits three pictures into pages of 2 and 1.
TEST_F(PageGenPagesTest, EachPageSeesWhatEarlierPagesLeft) {
  gallery.SetRowCount(1);
  gallery.SetColCount(2);
  AddPictures(3);
  Publish();
  // The first page's head comes before any cell.
  const auto first = Head("index.html");
  EXPECT_EQ(first.at("first_image"), "{first_image}");
  EXPECT_EQ(first.at("image_href"), "{image_href}");
  EXPECT_EQ(first.at("image_index"), "{image_index}");
  // Later sections see the cell added last.
  const auto cells = ProbeLines(Out("index.html"), "CELL");
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].at("first_image"), "image_1.html");
  EXPECT_EQ(cells[1].at("image_href"), "image_2.html");
  EXPECT_EQ(ProbeLines(Out("index.html"), "TAIL").at(0).at("image_filename"), "p2.bmp");
  // The second page's head sees the last cell of the first page.
  const auto second = Head("page_2.html");
  EXPECT_EQ(second.at("first_image"), "image_1.html");
  EXPECT_EQ(second.at("image_href"), "image_2.html");
  EXPECT_EQ(second.at("th_href"), "thums/th_p2.jpg");
  // Picture pages see the last thumbnail page and its last cell.
  const auto image = ProbeLines(Out("image_1.html"), "IMAGE").at(0);
  EXPECT_EQ(image.at("page_index"), "2");
  EXPECT_EQ(image.at("th_href"), "thums/th_p3.jpg");
  EXPECT_EQ(image.at("first_image"), "image_1.html");
  EXPECT_EQ(image.at("image_href"), "images/p1.bmp");
}

// With a pages folder, thumbnail links climb one level to reach the thums folder, while picture
// page links stay relative to the folder. With no description the caption is empty.
TEST_F(PageGenPagesTest, CellsLinkPicturePagesThumbnailsAndSizes) {
  gallery.SetPagesFolder("pages");
  Add(Picture("pictures/a.bmp", 10, 10));
  Publish();
  const auto cell = ProbeLines(Out("pages/index.html"), "CELL").at(0);
  EXPECT_EQ(cell.at("image_href"), "image_1.html");
  EXPECT_EQ(cell.at("th_href"), "../thums/th_a.jpg");
  EXPECT_EQ(cell.at("image_filename"), "a.bmp");
  EXPECT_EQ(cell.at("image_size"), FormatFileSize(FileSizeOf(box.File("pictures/a.bmp"))));
  EXPECT_EQ(cell.at("image_caption"), "");
}

// Captions escape &, < and > and turn CRLF into <br>. Thumbnail cell captions always start with
// <br>, even for a picture without a description. The picture page caption has no such prefix.
TEST_F(PageGenPagesTest, DescriptionsAreEscapedInCaptions) {
  gallery.SetShowIconCaption(true);
  gallery.SetShowImageCaption(true);
  Add(Picture("pictures/a.bmp"), "Tom & <Jerry>\r\nsecond");
  Add(Picture("pictures/b.bmp"));
  Publish();
  const auto cells = ProbeLines(Out("index.html"), "CELL");
  EXPECT_EQ(cells[0].at("image_caption"), "<br>Tom &amp; &lt;Jerry&gt;<br>second");
  EXPECT_EQ(cells[1].at("image_caption"), "<br>");
  EXPECT_EQ(ProbeLines(Out("image_1.html"), "IMAGE").at(0).at("image_caption"),
            "Tom &amp; &lt;Jerry&gt;<br>second");
  EXPECT_EQ(ProbeLines(Out("image_2.html"), "IMAGE").at(0).at("image_caption"), "");
}

// Older galleries hold their text in the Western code page; the pages
// declare UTF-8.
TEST_F(PageGenPagesTest, WesternTitleAndDescriptionsComeOutAsUtf8) {
  // Single bytes above 0x7F expand into multi-byte UTF-8 sequences: two bytes for 0xE9, and three
  // each for 0x93 and 0x94, as the expected values show.
  gallery.SetTitle("Caf\xE9");
  gallery.SetShowImageCaption(true);
  Add(Picture("pictures/a.bmp"), "\x93quoted\x94");
  Publish();
  const auto image = ProbeLines(Out("image_1.html"), "IMAGE").at(0);
  EXPECT_EQ(image.at("title"), "Caf\xC3\xA9 - Image 1 of 1");
  EXPECT_EQ(image.at("image_caption"), "\xE2\x80\x9Cquoted\xE2\x80\x9D");
}

// A title made only of blanks is kept as a prefix without the " - " separator. The first picture's
// prev_image wraps to the last picture, but its prev_link is empty.
TEST_F(PageGenPagesTest, PicturePagesNameTheirNeighboursAndThumbnailPage) {
  gallery.SetRowCount(1);
  gallery.SetColCount(2);
  gallery.SetTitle("  ");
  AddPictures(3);
  Publish();
  const auto first = ProbeLines(Out("image_1.html"), "IMAGE").at(0);
  EXPECT_EQ(first.at("title"), "  Image 1 of 3");
  EXPECT_EQ(first.at("image_index"), "1");
  EXPECT_EQ(first.at("image_count"), "3");
  EXPECT_EQ(first.at("prev_image"), "image_3.html");
  EXPECT_EQ(first.at("prev_link"), "");
  EXPECT_EQ(first.at("next_image"), "image_2.html");
  EXPECT_EQ(first.at("next_link"), "<a href=\"image_2.html\">NEXT</a>");
  EXPECT_EQ(first.at("th_page"), "index.html");
  EXPECT_EQ(first.at("thumb_link"), "<a href=\"index.html\">Thumbnails</a>");
  // The picture at position T (pictures per page) is on page 2; T - 1 on page 1.
  EXPECT_EQ(ProbeLines(Out("image_2.html"), "IMAGE").at(0).at("th_page"), "index.html");
  // With two pictures per page, the third picture falls on page_2.html. Its next_image wraps back
  // to image_1.html while next_link stays empty.
  const auto last = ProbeLines(Out("image_3.html"), "IMAGE").at(0);
  EXPECT_EQ(last.at("th_page"), "page_2.html");
  EXPECT_EQ(last.at("next_image"), "image_1.html");
  EXPECT_EQ(last.at("next_link"), "");
  EXPECT_EQ(last.at("prev_link"), "<a href=\"image_2.html\">PREV</a>");
}

// With one picture, both neighbours are the picture's own page and neither link is written.
TEST_F(PageGenPagesTest, SinglePictureNamesItsOwnPageBothWays) {
  AddPictures(1);
  Publish();
  const auto image = ProbeLines(Out("image_1.html"), "IMAGE").at(0);
  EXPECT_EQ(image.at("prev_image"), "image_1.html");
  EXPECT_EQ(image.at("next_image"), "image_1.html");
  EXPECT_EQ(image.at("prev_link"), "");
  EXPECT_EQ(image.at("next_link"), "");
}

// Thumbnail and picture pages take separate home addresses and texts. The thumbnail text is left
// unset here and comes out as "Home".
TEST_F(PageGenPagesTest, HomeLinksPerKindOfPage) {
  gallery.SetIsThHomeLink(true);
  gallery.SetThHomeLinkAddr("https://example.org/");
  gallery.SetIsImHomeLink(true);
  gallery.SetImHomeLinkAddr("../index.html");
  gallery.SetImHomeLink("Back");
  AddPictures(1);
  Publish();
  EXPECT_EQ(Head("index.html").at("home_link"), "<a href=\"https://example.org/\">Home</a>");
  EXPECT_EQ(ProbeLines(Out("image_1.html"), "IMAGE").at(0).at("home_link"),
            "<a href=\"../index.html\">Back</a>");
}

// In frameset mode the first thumbnail page is named page_1.html and index.html becomes the
// frameset. The home link targets _top, and its href is empty because no address was set. The
// "Created by" banner appears on thumbnail and picture pages but not on the frameset.
TEST_F(PageGenPagesTest, FramesetTakesTheFirstPageName) {
  UseProbeTemplate(true);
  gallery.SetTitle("Holiday");
  gallery.SetIsThHomeLink(true);
  gallery.SetHideBanner(false);
  AddPictures(2);
  Publish();
  EXPECT_TRUE(generator.IsFrameset());
  const auto head = Head("page_1.html");
  EXPECT_EQ(head.at("first_page"), "page_1.html");
  EXPECT_EQ(head.at("prev_page"), "page_1.html");
  EXPECT_EQ(head.at("home_link"), "<a target=\"_top\" href=\"\">Home</a>");
  const std::string frameset = Out("index.html");
  const auto frames = ProbeLines(frameset, "FRAMESET").at(0);
  EXPECT_EQ(frames.at("title"), "Holiday");
  EXPECT_EQ(frames.at("first_page"), "page_1.html");
  EXPECT_EQ(frames.at("first_image"), "image_1.html");
  EXPECT_EQ(frames.at("image_index"), "2");  // left by the last picture page
  EXPECT_EQ(frameset.find("Created by"), std::string::npos);
  EXPECT_NE(Out("page_1.html").find("Created by"), std::string::npos);
  EXPECT_NE(Out("image_1.html").find("Created by"), std::string::npos);
}

// The caption reaches the head unescaped, unlike picture descriptions. A nonzero border adds the
// light and dark border colours, and link size 1 becomes 110%. The background image is copied to
// the output root under its file name.
TEST_F(PageGenPagesTest, CommonPlaceholdersCarryTheStyle) {
  gallery.SetCaption("A & B");
  gallery.SetIconBorder(2);
  gallery.SetLinkSize(1);
  gallery.SetBackgroundImage(Picture("pictures/back.bmp"));
  gallery.SetIsCellHeight(false);
  AddPictures(1);
  Publish();
  const auto head = Head("index.html");
  EXPECT_EQ(head.at("caption"), "A & B");
  EXPECT_EQ(head.at("table_style"),
            " cellspacing=\"2\" cellpadding=\"3\" border=\"2\" bordercolorlight=\"C0C0C0\" "
            "bordercolordark=\"808080\" ");
  EXPECT_EQ(head.at("cell_style"), " bgcolor=\"F5F5F5\"  width=\"150\" ");
  EXPECT_EQ(head.at("link_color"), "0000FF");
  EXPECT_EQ(head.at("alink_color"), "800080");
  EXPECT_EQ(head.at("text_color"), "000000");
  EXPECT_EQ(head.at("bgcolor"), "FFFFFF");
  EXPECT_EQ(head.at("bgimage"), "back.bmp");
  EXPECT_EQ(head.at("link_size"), " font-size: 110%; font-weight: bold; ");
  EXPECT_EQ(head.at("col_spacing"), "150");
  EXPECT_EQ(head.at("row_spacing"), "150");
  EXPECT_EQ(Out("back.bmp"), test::ReadBytes(box.File("pictures/back.bmp")));
}

// One row of the style table: the inputs set on the gallery, then the exact texts expected for the
// cell_style, table_style and link_size placeholders.
struct StyleCase {
  const char* name;
  bool color, width, height;
  int border, linkSize;
  const char* cellStyle;
  const char* tableStyle;
  const char* linkSizeText;
};

class PageGenStyleTest : public PageGenPagesTest,
                         public ::testing::WithParamInterface<StyleCase> {};

// The table colour 0x0000FF comes out as bgcolor FF0000, so its bytes are written in reverse
// order.
TEST_P(PageGenStyleTest, JoinsTheStylePieces) {
  const StyleCase& c = GetParam();
  gallery.SetIsTableColor(c.color);
  gallery.SetIsCellWidth(c.width);
  gallery.SetIsCellHeight(c.height);
  gallery.SetIconBorder(c.border);
  gallery.SetLinkSize(c.linkSize);
  gallery.SetTableColor(0x0000FF);
  AddPictures(1);
  Publish();
  const auto head = Head("index.html");
  EXPECT_EQ(head.at("cell_style"), c.cellStyle);
  EXPECT_EQ(head.at("table_style"), c.tableStyle);
  EXPECT_EQ(head.at("link_size"), c.linkSizeText);
}

// Border 0 and border -1 leave out the border colours and the trailing blank, while border 1 adds
// them. Link size 2 gives 120%, and link size 3 gives an empty text. Each flag that is off drops
// its attribute, but the separating blanks remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageGenStyleTest,
    ::testing::Values(
        StyleCase{"AllCellOptionsNoBorder", true, true, true, 0, 0,
                  " bgcolor=\"FF0000\"  width=\"150\"  height=\"150\" ",
                  " cellspacing=\"2\" cellpadding=\"3\" border=\"0\"", ""},
        StyleCase{"NoCellOptionsBorderAndLargeLinks", false, false, false, 1, 2, " ",
                  " cellspacing=\"2\" cellpadding=\"3\" border=\"1\" "
                  "bordercolorlight=\"C0C0C0\" bordercolordark=\"808080\" ",
                  " font-size: 120%; font-weight: bold; "},
        StyleCase{"CellWidthNegativeBorderUnknownLinkSize", false, true, false, -1, 3, "  width=\"150\" ",
                  " cellspacing=\"2\" cellpadding=\"3\" border=\"-1\"", ""}),
    test::CaseName());

// An empty gallery gives zero pages and writes only the stylesheet.
TEST_F(PageGenPagesTest, EmptyGalleryWritesNoPages) {
  Publish();
  EXPECT_EQ(generator.PageCount(), 0);
  EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"style.css"}));
}

// A title made only of whitespace is prepended without " - ", while a real title gets the
// separator.
TEST(PageGenTitleTest, MakeTitle) {
  EXPECT_EQ(TPageGenerator::MakeTitle("", "Page", 2, 5), "Page 2 of 5");
  EXPECT_EQ(TPageGenerator::MakeTitle("Trip", "Image", 1, 3), "Trip - Image 1 of 3");
  EXPECT_EQ(TPageGenerator::MakeTitle(" \t", "Page", 1, 1), " \tPage 1 of 1");
}

}  // namespace
}  // namespace tessalune
