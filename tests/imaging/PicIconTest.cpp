// SPDX-License-Identifier: GPL-3.0-or-later
#include "PicIcon.h"

#include "Errors.h"
#include "ImageFixtures.h"
#include "ImageResize.h"
#include "ProcessLimits.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <fstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSALUNE_ADDRESS_SANITIZER
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define TESSALUNE_ADDRESS_SANITIZER
#endif

namespace tessalune {
namespace {

using test::PixelAt;

// The error mark as drawn: black frame, white inside, a red X whose strokes
// take the pixels within 1.5 of the two diagonals (10, 10)-(20, 20) and
// (20, 10)-(10, 20), round at the ends.
const char* const kErrorMark[30] = {
    "##############################",
    "#............................#",
    "#............................#",
    "#............................#",
    "#............................#",
    "#............................#",
    "#............................#",
    "#............................#",
    "#............................#",
    "#........RRR.......RRR.......#",
    "#........RRRR.....RRRR.......#",
    "#........RRRRR...RRRRR.......#",
    "#.........RRRRR.RRRRR........#",
    "#..........RRRRRRRRR.........#",
    "#...........RRRRRRR..........#",
    "#............RRRRR...........#",
    "#...........RRRRRRR..........#",
    "#..........RRRRRRRRR.........#",
    "#.........RRRRR.RRRRR........#",
    "#........RRRRR...RRRRR.......#",
    "#........RRRR.....RRRR.......#",
    "#........RRR.......RRR.......#",
    "#............................#",
    "#............................#",
    "#............................#",
    "#............................#",
    "#............................#",
    "#............................#",
    "#............................#",
    "##############################",
};

::testing::AssertionResult IsErrorMark(const TBitmap& bitmap) {
  // The size is checked first so the loop below never reads past the 30 x 30 drawing; a mismatch
  // reports the first wrong pixel, row by row, with its colour name.
  if (bitmap.size() != QSize(30, 30)) return ::testing::AssertionFailure() << "size is not 30 x 30";
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      const char kind = kErrorMark[y][x];
      // '#' is the black frame, 'R' a stroke of the X, and every other character, '.' here, the
      // white inside.
      const QColor expected = kind == '#' ? QColor(0, 0, 0) : kind == 'R' ? QColor(255, 0, 0) : QColor(255, 255, 255);
      if (PixelAt(bitmap, x, y) != expected) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                             << PixelAt(bitmap, x, y).name().toStdString();
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Each test gets a fresh sandbox folder and a TPicIcon with its starting settings, so a change to
// Fast or to the maxima stays within one test.
class PicIconTest : public ::testing::Test {
protected:
  test::Sandbox sandbox;
  TPicIcon icon;

  // Writes a flat-coloured JPEG of the given size into the sandbox and returns its path, for tests
  // that need only the picture's size.
  std::string Jpeg(const std::string& name, int width, int height) {
    return sandbox.Write(name, test::MakeJpeg(test::FilledBitmap(width, height, QColor(90, 140, 200))));
  }
  // BMP is stored without loss, so tests that load one can compare pixels exactly.
  std::string Bmp(const std::string& name, const TBitmap& bitmap) {
    return sandbox.Write(name, test::MakeWithQt(bitmap, "BMP"));
  }
};

TEST_F(PicIconTest, StartsWithTheDocumentedSettings) {
  // A new icon is not in fast mode, bounds thumbs to 128 x 96, has Quality 80, and holds no sizes
  // and no bitmap.
  EXPECT_FALSE(icon.Fast);
  EXPECT_EQ(128, icon.MaxWidth);
  EXPECT_EQ(96, icon.MaxHeight);
  EXPECT_EQ(80, icon.Quality);
  EXPECT_EQ(0, icon.PictureWidth + icon.PictureHeight + icon.ThumbWidth + icon.ThumbHeight);
  EXPECT_TRUE(icon.Bitmap.isNull());
}

struct ThumbCase {
  int width, height, maxWidth, maxHeight, thumbWidth, thumbHeight;
};

class CalcThumbSizeTest : public PicIconTest, public ::testing::WithParamInterface<ThumbCase> {};

// The table pins the rounding: 800 x 600 fills 128 x 96 exactly, yet 1000 x 750, of the same
// shape, gives 127 x 95, and 2000 x 3000 gives 63 x 95 rather than 64 x 96; a picture within the
// maxima, like 100 x 50, is never enlarged.
TEST_P(CalcThumbSizeTest, QuotientIsRoundedBeforeTheProduct) {
  const ThumbCase c = GetParam();
  icon.MaxWidth = c.maxWidth;
  icon.MaxHeight = c.maxHeight;
  // The picture is loaded into icon.Picture directly, not through LoadFromFile, so only
  // CalcThumbSize sets the thumb sides checked below.
  icon.Picture.LoadFromFile(Jpeg("p.jpg", c.width, c.height));
  icon.CalcThumbSize();
  EXPECT_EQ(c.thumbWidth, icon.ThumbWidth);
  EXPECT_EQ(c.thumbHeight, icon.ThumbHeight);
}

INSTANTIATE_TEST_SUITE_P(Table, CalcThumbSizeTest,
                         ::testing::Values(ThumbCase{1000, 750, 128, 96, 127, 95}, ThumbCase{800, 600, 128, 96, 128, 96},
                                           ThumbCase{2000, 3000, 128, 96, 63, 95}, ThumbCase{1200, 1600, 128, 96, 72, 96},
                                           ThumbCase{3000, 2000, 128, 96, 128, 85}, ThumbCase{100, 50, 128, 96, 100, 50},
                                           ThumbCase{1000, 750, INT_MAX, INT_MAX, 1000, 750}),
                         [](const ::testing::TestParamInfo<ThumbCase>& tested) {
                           // The name is built from both sizes, for example
                           // 1000x750_within_128x96, so the two 1000 x 750 cases stay distinct
                           // through their maxima.
                           const ThumbCase& c = tested.param;
                           return std::to_string(c.width) + "x" + std::to_string(c.height) + "_within_" +
                                  std::to_string(c.maxWidth) + "x" + std::to_string(c.maxHeight);
                         });

// The scales are tried from the largest: a 600 x 400 JPEG at a half would be 300 x 200, wider than
// 256, so a quarter, 150 x 100, is taken; for 4000 x 3000 even an eighth, 500 x 375, is wider than
// 256 x 192, so the smallest scale, an eighth, is used.
TEST_F(PicIconTest, FastModeDecodesAtTheFirstScaleWithinTwiceTheMaxima) {
  icon.Fast = true;
  icon.LoadFromFile(Jpeg("big.jpg", 4000, 3000));
  EXPECT_EQ(jsEighth, icon.Picture.Jpeg().Scale);
  EXPECT_EQ(jpBestSpeed, icon.Picture.Jpeg().Performance);
  EXPECT_EQ(QSize(500, 375), icon.SourceBitmap.size());
  // The thumb comes out 127 x 95, as for 1000 x 750 in the table, and PictureWidth keeps the
  // stored width rather than the decoded 500.
  EXPECT_EQ(QSize(127, 95), icon.Bitmap.size());
  EXPECT_EQ(4000, icon.PictureWidth);
  // A second load on the same icon picks its scale afresh.
  icon.LoadFromFile(Jpeg("small.jpg", 600, 400));
  EXPECT_EQ(jsQuarter, icon.Picture.Jpeg().Scale);
  EXPECT_EQ(QSize(150, 100), icon.SourceBitmap.size());
  EXPECT_EQ(QSize(128, 85), icon.Bitmap.size());
}

// The expected thumb is made by resampling the same full decode with Lanczos3 into 128 x 85, since
// 200 x 128 / 300 is 85.3, so any other filter or size breaks the exact comparison.
TEST_F(PicIconTest, PublishingModeResamplesTheFullDecode) {
  const std::string file = sandbox.Write("n.jpg", test::MakeJpeg(test::NoiseBitmap(300, 200, 4)));
  icon.LoadFromFile(file);
  EXPECT_EQ(jsFullSize, icon.Picture.Jpeg().Scale);
  EXPECT_EQ(jpBestQuality, icon.Picture.Jpeg().Performance);
  ASSERT_EQ(QSize(300, 200), icon.SourceBitmap.size());
  TBitmap source = icon.SourceBitmap;
  TBitmap expected = NewBitmap(128, 85);
  ResampleBitmap(source, expected, rkLanczos3);
  EXPECT_EQ(expected, icon.Bitmap);
}

// 100 x 50 lies within 128 x 96, so both modes must copy the BMP pixel for pixel; JPEG is lossy,
// so its bitmap is compared with a plain decode of the same file instead of the noise.
TEST_F(PicIconTest, PictureThatFitsIsCopiedUnscaled) {
  const TBitmap noise = test::NoiseBitmap(100, 50, 11);
  for (bool fast : {false, true}) {
    icon.Fast = fast;
    icon.LoadFromFile(Bmp("fits.bmp", noise));
    EXPECT_EQ(noise, icon.Bitmap);
  }
  const std::string jpeg = sandbox.Write("fits.jpg", test::MakeJpeg(noise));
  icon.LoadFromFile(jpeg);
  TJPEGImage reference;
  reference.LoadFromFile(jpeg);
  EXPECT_EQ(reference.Decode(), icon.Bitmap);
}

TEST_F(PicIconTest, IconIsDrawnOnWhite) {
  // The left half is opaque blue and the right half fully transparent; the transparent side must
  // come out white and the bitmap must be in kBitmapFormat.
  QImage picture(32, 32, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 16; ++x) picture.setPixelColor(x, y, Qt::blue);
  }
  icon.LoadFromFile(sandbox.Write("i.ico", test::MakeWithQt(picture, "ICO")));
  // The size is asserted first so that the pixel reads below stay inside the bitmap.
  ASSERT_EQ(QSize(32, 32), icon.Bitmap.size());
  EXPECT_EQ(kBitmapFormat, icon.Bitmap.format());
  EXPECT_EQ(QColor(Qt::blue), PixelAt(icon.Bitmap, 5, 20));
  EXPECT_EQ(QColor(Qt::white), PixelAt(icon.Bitmap, 25, 20));
}

TEST_F(PicIconTest, GifFirstFrameIsScaled) {
  // Every index of the 300 x 200 frame is 1, the second colour of the palette, red, so the frame
  // is flat red and scales to 128 x 85.
  test::GifFrame frame{0, 0, 300, 200, false, -1, std::vector<std::uint8_t>(300 * 200, 1)};
  icon.LoadFromFile(sandbox.Write("g.gif", test::MakeGif(300, 200, {Qt::black, Qt::red}, {frame})));
  ASSERT_EQ(QSize(128, 85), icon.Bitmap.size());
  // The Lanczos weights are not normalised: a flat 255 comes out a little lower.
  const QColor middle = PixelAt(icon.Bitmap, 60, 40);
  EXPECT_GE(middle.red(), 250);
  EXPECT_EQ(0, middle.green());
  EXPECT_EQ(0, middle.blue());
}

TEST_F(PicIconTest, ErrorMarkIsDrawnPixelByPixel) {
  icon.DrawErrorMark();
  EXPECT_TRUE(IsErrorMark(icon.Bitmap));
}

TEST_F(PicIconTest, UnreadablePicturesGiveTheErrorMarkAndNoSize) {
  // Each variant below is built from these valid files, so a failure comes from the damage done to
  // them, not from the encoder.
  const std::string good = test::MakeJpeg(test::NoiseBitmap(64, 48, 2));
  const std::string bmp = test::MakeWithQt(test::NoiseBitmap(20, 20, 1), "BMP");
  const std::string gif = test::MakeGif(20, 20, {Qt::red}, {test::GifFrame{0, 0, 20, 20, false, -1,
                                                                            std::vector<std::uint8_t>(400, 0)}});
  QImage iconImage(16, 16, QImage::Format_ARGB32);
  iconImage.fill(Qt::red);
  const std::string ico = test::MakeWithQt(iconImage, "ICO");
  std::string hugeGif = gif;
  // Bytes 6 to 9 of a GIF hold its screen width and height; setting them all to 0xFF makes the
  // file claim a picture far larger than its data.
  hugeGif[6] = hugeGif[7] = hugeGif[8] = hugeGif[9] = static_cast<char>(0xFF);
  std::string hugeBmp = bmp;
  // Overwrites the width and height fields at bytes 18 to 25 of the BMP header, leaving the pixel
  // data as it was.
  hugeBmp.replace(18, 8, std::string("\xFF\xFF\x00\x00\xFF\xFF\x00\x00", 8));
  // Every third byte from `from` on becomes byte * 7 + 13, cut to a char; the bytes before `from`
  // stay intact, so the JPEG keeps its first third and the GIF its first ten bytes, while the BMP
  // and ICO are damaged from the first byte.
  const auto scrambled = [](std::string bytes, std::size_t from) {
    for (std::size_t i = from; i < bytes.size(); i += 3) bytes[i] = static_cast<char>(bytes[i] * 7 + 13);
    return bytes;
  };
  // The list spans a missing file, JPEG data under a .png name, plain text, files cut short in
  // each format, claimed sizes too large, a GIF of no size and no frames, scrambled data, and a
  // .wmf that is no metafile.
  const std::string files[] = {
      sandbox.File("missing.jpg"), sandbox.Write("x.png", good), sandbox.Write("text.jpg", "Hello, I am text.\n"),
      sandbox.Write("cut.jpg", good.substr(0, good.size() / 2)), sandbox.Write("cut.gif", gif.substr(0, 30)),
      sandbox.Write("cut.bmp", bmp.substr(0, 60)), sandbox.Write("cut.ico", ico.substr(0, 30)),
      sandbox.Write("huge.gif", hugeGif), sandbox.Write("empty.gif", test::MakeGif(0, 0, {Qt::red}, {})),
      sandbox.Write("huge.bmp", hugeBmp), sandbox.Write("bad.jpg", scrambled(good, good.size() / 3)),
      sandbox.Write("bad.gif", scrambled(gif, 10)), sandbox.Write("bad.bmp", scrambled(bmp, 0)),
      sandbox.Write("bad.ico", scrambled(ico, 0)),
      sandbox.Write("m.wmf", "not a metafile")};
  for (const std::string& file : files) {
    // A good 10 x 10 load before each bad one makes the test show that a failed load resets
    // PictureWidth and PictureHeight to 0 rather than keeping the last picture's.
    icon.LoadFromFile(Jpeg("ok.jpg", 10, 10));
    ASSERT_EQ(10, icon.PictureWidth);
    icon.LoadFromFile(file);
    EXPECT_TRUE(IsErrorMark(icon.Bitmap)) << file;
    EXPECT_EQ(0, icon.PictureWidth) << file;
    EXPECT_EQ(0, icon.PictureHeight) << file;
  }
}

// A thumb side of 1 or 0 pixels gives the error mark instead of a resampled bitmap; the 0 case is
// checked in both modes.
TEST_F(PicIconTest, ThumbSidesTooSmallToScaleGiveTheErrorMark) {
  const std::string sliver = Bmp("sliver.bmp", test::FilledBitmap(1000, 10, Qt::green));  // thumb 128 x 1
  icon.LoadFromFile(sliver);
  EXPECT_TRUE(IsErrorMark(icon.Bitmap));
  const std::string thread = Bmp("thread.bmp", test::FilledBitmap(2000, 10, Qt::green));  // thumb 128 x 0
  for (bool fast : {false, true}) {
    icon.Fast = fast;
    icon.LoadFromFile(thread);
    EXPECT_TRUE(IsErrorMark(icon.Bitmap)) << fast;
  }
}

TEST_F(PicIconTest, SecondLoadShowsNothingOfTheFirst) {
  // The first picture gives a 128 x 96 red thumb; the second, 40 x 90, fits and is copied at its
  // own size, so any red left from the first would show in the samples below.
  icon.LoadFromFile(Bmp("red.bmp", test::FilledBitmap(400, 300, Qt::red)));
  ASSERT_EQ(QSize(128, 96), icon.Bitmap.size());
  ASSERT_GE(PixelAt(icon.Bitmap, 3, 3).red(), 250);
  icon.LoadFromFile(Bmp("green.bmp", test::FilledBitmap(40, 90, Qt::green)));
  EXPECT_EQ(QSize(40, 90), icon.Bitmap.size());
  // Every 7th row and every 3rd column are sampled, enough to find a leftover region without
  // reading all 3600 pixels.
  for (int y = 0; y < 90; y += 7) {
    for (int x = 0; x < 40; x += 3) ASSERT_EQ(QColor(Qt::green), PixelAt(icon.Bitmap, x, y));
  }
}

TEST_F(PicIconTest, SavesAProgressiveJpegOfTheBitmapOrTheErrorMark) {
  struct Case { std::string source; int width, height; };
  // A 400 x 300 JPEG gives a 128 x 96 thumb and a missing GIF the 30 x 30 error mark; both must be
  // written as progressive JPEGs of that size.
  for (const Case& c : {Case{Jpeg("p.jpg", 400, 300), 128, 96}, Case{sandbox.File("missing.gif"), 30, 30}}) {
    icon.LoadFromFile(c.source);
    icon.SaveToFile(sandbox.File("thumb.jpg"));
    const test::JpegInfo info = test::ReadJpegInfo(test::ReadBytes(sandbox.File("thumb.jpg")));
    EXPECT_TRUE(info.progressive) << c.source;
    EXPECT_EQ(c.width, info.width) << c.source;
    EXPECT_EQ(c.height, info.height) << c.source;
  }
}

TEST_F(PicIconTest, BitmapWithoutPixelsGivesAnEmptyFile) {
  sandbox.Write("old.jpg", "old content");
  // The fresh icon has a null Bitmap, so saving must truncate the existing file to nothing rather
  // than leave its old content.
  icon.SaveToFile(sandbox.File("old.jpg"));
  EXPECT_EQ("", test::ReadBytes(sandbox.File("old.jpg")));
}

// The corner colours of a picture as shown: 'R' red, 'G' green, '.' other,
// read top-left, top-right, bottom-right, bottom-left, a few pixels in.
std::string Corners(const TBitmap& bitmap) {
  // With in = 3, the four samples of a 128 x 96 thumb are (3, 3), (124, 3), (124, 92) and (3, 92).
  const int w = bitmap.width(), h = bitmap.height(), in = 3;
  std::string corners;
  for (const QPoint at : {QPoint(in, in), QPoint(w - 1 - in, in), QPoint(w - 1 - in, h - 1 - in),
                          QPoint(in, h - 1 - in)}) {
    const QColor c = PixelAt(bitmap, at.x(), at.y());
    // The wide bounds let lossy coding and resampling still count as red or green; anything
    // clearly neither is '.'.
    corners += c.red() > 180 && c.green() < 80 && c.blue() < 80   ? 'R'
               : c.green() > 180 && c.red() < 80 && c.blue() < 80 ? 'G'
                                                                   : '.';
  }
  return corners;
}

struct OrientationCase {
  TOrientation orientation;
  const char* corners;  // where a viewer shows the stored top-left (red) and top-right (green)
  QSize thumb;
};

class PicIconOrientationTest : public PicIconTest,
                               public ::testing::WithParamInterface<OrientationCase> {
protected:
  // A 160 x 120 picture stored with its marks at the top, tagged.
  std::string TaggedJpeg() {
    const std::string jpeg = test::MakeJpeg(test::CornerMarkedBitmap(160, 120));
    // The case's orientation is put in an Exif block and inserted as an APP1 segment, so the
    // pixels are the same in every case and only the tag differs.
    return sandbox.Write("tagged.jpg", test::WithApp1(jpeg, test::ExifBlock({GetParam().orientation})));
  }
};

// Orientations 5 to 8 turn the 160 x 120 picture to 120 x 160, which fits 128 x 96 as 72 x 96,
// since 120 x 96 / 160 is 72; orientations 1 to 4 keep 128 x 96.
TEST_P(PicIconOrientationTest, ThumbnailsInBothModesShowThePictureAsViewersDo) {
  const std::string file = TaggedJpeg();
  for (const bool fast : {false, true}) {
    icon.Fast = fast;
    icon.LoadFromFile(file);
    EXPECT_EQ(icon.Bitmap.size(), GetParam().thumb) << "fast " << fast;
    EXPECT_EQ(Corners(icon.Bitmap), GetParam().corners) << "fast " << fast;
  }
  // PictureWidth and PictureHeight give the size as shown, so a turned picture reports 120 x 160.
  EXPECT_EQ(QSize(icon.PictureWidth, icon.PictureHeight), GetParam().thumb.width() == 128
                                                              ? QSize(160, 120)
                                                              : QSize(120, 160));
}

TEST_P(PicIconOrientationTest, AConvertedPictureIsWrittenUpright) {
  // Without bounds the bitmap keeps the whole picture, so the saved file holds all of it turned
  // upright.
  icon.MaxWidth = INT_MAX;
  icon.MaxHeight = INT_MAX;
  icon.LoadFromFile(TaggedJpeg());
  icon.SaveToFile(sandbox.File("converted.jpg"));
  TJPEGImage written;
  written.LoadFromFile(sandbox.File("converted.jpg"));
  EXPECT_EQ(written.Orientation(), kUpright) << "no tag left to turn it again";
  const TBitmap pixels = written.Decode();
  EXPECT_EQ(pixels.size(), GetParam().thumb.width() == 128 ? QSize(160, 120) : QSize(120, 160));
  EXPECT_EQ(Corners(pixels), GetParam().corners);
}

// Corners are read top-left, top-right, bottom-right, bottom-left; orientation 6, for example,
// shows red top-right and green bottom-right, the picture turned a quarter clockwise.
INSTANTIATE_TEST_SUITE_P(EveryOrientation, PicIconOrientationTest,
                         ::testing::Values(OrientationCase{1, "RG..", QSize(128, 96)},
                                           OrientationCase{2, "GR..", QSize(128, 96)},
                                           OrientationCase{3, "..RG", QSize(128, 96)},
                                           OrientationCase{4, "..GR", QSize(128, 96)},
                                           OrientationCase{5, "R..G", QSize(72, 96)},
                                           OrientationCase{6, ".RG.", QSize(72, 96)},
                                           OrientationCase{7, ".GR.", QSize(72, 96)},
                                           OrientationCase{8, "G..R", QSize(72, 96)}),
                         [](const ::testing::TestParamInfo<OrientationCase>& tested) {
                           return "Orientation" + std::to_string(tested.param.orientation);
                         });

TEST_F(PicIconTest, AMalformedOrientationTagIsIgnored) {
  const std::string jpeg = test::MakeJpeg(test::CornerMarkedBitmap(160, 120));
  const auto shown = [&](const std::string& exif) {
    icon.LoadFromFile(sandbox.Write("tagged.jpg", test::WithApp1(jpeg, exif)));
    return Corners(icon.Bitmap);
  };
  EXPECT_EQ(shown(test::ExifBlock({6, 3, 1, false})), ".RG.") << "little-endian is read too";
  std::string badOrder = test::ExifBlock({6});
  // Bytes 6 and 7 follow the six-byte Exif header and hold the TIFF byte order mark; "XX" is
  // neither byte order.
  badOrder.replace(6, 2, "XX");
  // Orientations 9 and 0 lie outside 1 to 8; the others are altered fields, a block cut to 21
  // bytes, a bad byte order and a bare header, and each must leave the picture as stored, "RG.."
  // at 128 x 96.
  for (const std::string& exif :
       {test::ExifBlock({9}), test::ExifBlock({0}), test::ExifBlock({6, 4}), test::ExifBlock({6, 3, 2}),
        test::ExifBlock({6}).substr(0, 21), badOrder, std::string("Exif\0\0", 6)}) {
    EXPECT_EQ(shown(exif), "RG..") << testing::PrintToString(exif);
    EXPECT_EQ(icon.Bitmap.size(), QSize(128, 96));
  }
}

// Large pictures: a flat JPEG is cheap to write and to read.

TEST_F(PicIconTest, APictureOfTwoHundredAndSixtyEightMegapixelsIsThumbnailedInBothModes) {
  // 16384 x 16384 is 2^28, 268,435,456 pixels; a build whose limit lies below that skips the test.
  if (MaxPicturePixels() < (std::int64_t{1} << 28)) GTEST_SKIP() << "this build refuses large pictures";
  const std::string file = sandbox.Write("panorama.jpg", test::MakeFlatJpeg(16384, 16384, 128));
  for (const bool fast : {true, false}) {
    icon.Fast = fast;
    icon.LoadFromFile(file);
    EXPECT_EQ(icon.PictureWidth, 16384) << "fast " << fast;
    // The picture is square, so the height bound of 96 limits both sides; the flat grey of 128
    // must come through within 3 in each mode.
    ASSERT_EQ(icon.Bitmap.size(), QSize(96, 96)) << "fast " << fast;
    EXPECT_NEAR(PixelAt(icon.Bitmap, 50, 50).green(), 128, 3) << "fast " << fast;
  }
}

// Qt's bitmap reader has a memory limit of its own, below the picture limit.
TEST_F(PicIconTest, ABitmapOfMoreThanQtsOwnLimitIsThumbnailed) {
  // 12000 x 12000 is 144,000,000 pixels; a run-length coded BMP of one colour keeps the file small
  // despite that size.
  if (MaxPicturePixels() < 12000 * 12000) GTEST_SKIP() << "this build refuses large pictures";
  icon.Fast = true;
  icon.LoadFromFile(sandbox.Write("scan.bmp", test::MakeFlatRle8Bitmap(12000, 12000, Qt::red)));
  EXPECT_EQ(icon.PictureWidth, 12000);
  ASSERT_EQ(icon.Bitmap.size(), QSize(95, 95));
  EXPECT_GT(PixelAt(icon.Bitmap, 50, 50).red(), 240);
  EXPECT_EQ(PixelAt(icon.Bitmap, 50, 50).green(), 0);
}

TEST_F(PicIconTest, APictureClaimingMoreThanTheLimitGivesTheErrorMark) {
  std::string jpeg = test::MakeJpeg(test::FilledBitmap(16, 16, Qt::gray));
  // 0xFF 0xC0 starts the baseline frame header; five bytes on, past the marker, length and
  // precision, lie its height and width.
  const std::size_t frame = jpeg.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  jpeg.replace(frame + 5, 4, std::string("\x80\x00\x80\x00", 4));  // 32768 x 32768
  // The claimed size alone must give the error mark and a zero width, though the data is only 16 x
  // 16.
  icon.LoadFromFile(sandbox.Write("claims.jpg", jpeg));
  EXPECT_TRUE(IsErrorMark(icon.Bitmap));
  EXPECT_EQ(icon.PictureWidth, 0);
}

TEST_F(PicIconTest, APictureWhoseBitmapCannotBeAllocatedGivesTheErrorMark) {
#ifdef TESSALUNE_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer cannot run under a limit of address space";
#endif
  const std::string file = sandbox.Write("big.jpg", test::MakeFlatJpeg(8192, 8192, 128));
  icon.MaxWidth = INT_MAX;
  icon.MaxHeight = INT_MAX;
  // The address space limit is set in a child process so that it never constrains the test process
  // itself.
  const test::ChildOutcome outcome = test::RunInChildProcess([&] {
    // Room for much, but not for the 192 MB of the picture.
    long pages = 0;
    // The first field of /proc/self/statm is the process's size in pages; the limit is that size
    // plus 96 MiB.
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(96) << 20);
    const struct rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 2;
    icon.LoadFromFile(file);
    return IsErrorMark(icon.Bitmap) && icon.PictureWidth == 0 ? 0 : 1;
  });
  // A non-empty Unavailable message fails the test before the child's status is read.
  ASSERT_TRUE(outcome.Unavailable.empty()) << outcome.Unavailable;
  EXPECT_EQ(outcome.Status, 0) << "1: no error mark, 2: no limit";
}

TEST_F(PicIconTest, FileThatCannotBeCreatedIsReported) {
  icon.DrawErrorMark();
  const std::string target = sandbox.File("no/such/folder/t.jpg");
  try {
    icon.SaveToFile(target);
    FAIL() << "no error";
  } catch (const EFCreateError& error) {
    // The message must name the target path and give the system's reason in brackets.
    EXPECT_EQ("Cannot create file " + target + " (No such file or directory)", std::string(error.what()));
  }
}

}  // namespace
}  // namespace tessalune
