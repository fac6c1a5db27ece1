// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestNames.h"

namespace tessalune {
namespace {

// The pictures (a path ending in "*" lies in the images folder already),
// and each picture's thumbnail, published picture and shown name.
struct NamesCase {
  const char* Name;
  // Passed as the last option to PublishedNames; in the cases, with it set a .bmp picture is
  // published under a .jpg name, and without it the published image keeps its own extension.
  bool Converting;
  std::vector<std::string> Pictures;
  // One entry per picture, in the order of Pictures: its thumbnail, published image and shown name
  // joined by single spaces.
  std::vector<std::string> Names;
};

class PublishNamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(PublishNamesTest, GivesEachPictureFilesOfItsOwn) {
  const NamesCase& c = GetParam();
  std::vector<TNamedPicture> pictures;
  // The path is taken by value so that the trailing "*" can be popped without changing the case's
  // own list.
  for (std::string path : c.Pictures) {
    const bool inPlace = path.ends_with('*');
    if (inPlace) path.pop_back();
    pictures.push_back({path, inPlace});
  }
  std::vector<std::string> names;
  // The options are "thums", "images", "th_" and the case's converting flag, and the results are
  // read back in the order the pictures were given, so a result in the wrong order fails as a
  // wrong name.
  for (const TPublishedName& name : PublishedNames({"thums", "images", "th_", c.Converting}, pictures))
    names.push_back(name.Thumbnail + " " + name.Image + " " + name.Shown);
  // Which picture keeps the plain name follows the sorted paths, not the list order: with
  // /cam2/IMG_1.JPG listed before /cam1/IMG_1.JPG, /cam1 still keeps IMG_1.JPG and /cam2 gets
  // IMG_1-2.JPG, while both keep the shown name IMG_1.JPG.
  EXPECT_EQ(names, c.Names);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PublishNamesTest, ::testing::Values(
    NamesCase{"ANameNoOtherPictureHasIsKept", false, {"/a/IMG_1.JPG", "/a/IMG_2.JPG"},
              {"th_IMG_1.jpg IMG_1.JPG IMG_1.JPG", "th_IMG_2.jpg IMG_2.JPG IMG_2.JPG"}},
    NamesCase{"OneNameInTwoFoldersIsKeptByThePathThatSortsFirst", false, {"/cam2/IMG_1.JPG", "/cam1/IMG_1.JPG"},
              {"th_IMG_1-2.jpg IMG_1-2.JPG IMG_1.JPG", "th_IMG_1.jpg IMG_1.JPG IMG_1.JPG"}},
    NamesCase{"PicturesInAnotherOrderKeepTheirNames", false, {"/cam1/IMG_1.JPG", "/cam2/IMG_1.JPG"},
              {"th_IMG_1.jpg IMG_1.JPG IMG_1.JPG", "th_IMG_1-2.jpg IMG_1-2.JPG IMG_1.JPG"}},
    NamesCase{"NamesThatDifferInTheirExtensionWhenConverting", true, {"/p/y.jpg", "/p/y.bmp"},
              {"th_y-2.jpg y-2.jpg y.jpg", "th_y.jpg y.jpg y.jpg"}},
    NamesCase{"NamesThatDifferInTheirExtensionShareAThumbnailName", false, {"/p/y.bmp", "/p/y.jpg"},
              {"th_y.jpg y.bmp y.bmp", "th_y-2.jpg y-2.jpg y.jpg"}},
    NamesCase{"NamesThatDifferInLetterCase", false, {"/p/a.jpg", "/q/\xC3\x89.JPG", "/r/\xC3\xA9.jpg", "/s/A.JPG"},
              {"th_a.jpg a.jpg a.jpg", "th_\xC3\x89.jpg \xC3\x89.JPG \xC3\x89.JPG",
               "th_\xC3\xA9-2.jpg \xC3\xA9-2.jpg \xC3\xA9.jpg", "th_A-2.jpg A-2.JPG A.JPG"}},
    NamesCase{"ANumberedNamePassesANameAnotherPictureHas", false, {"/a/y.jpg", "/b/y.jpg", "/c/y-2.jpg"},
              {"th_y.jpg y.jpg y.jpg", "th_y-3.jpg y-3.jpg y.jpg", "th_y-2.jpg y-2.jpg y-2.jpg"}},
    NamesCase{"APictureInTheImagesFolderKeepsItsName", true, {"/a/z.jpg", "/out/images/Z.JPG*"},
              {"th_z-2.jpg z-2.jpg z.jpg", "th_Z.jpg Z.JPG Z.JPG"}},
    NamesCase{"OnePathListedTwiceIsOnePicture", false, {"/a/x.jpg", "/a/x.jpg"},
              {"th_x.jpg x.jpg x.jpg", "th_x.jpg x.jpg x.jpg"}}),
    test::CaseName());
// clang-format on

}  // namespace
}  // namespace tessalune
