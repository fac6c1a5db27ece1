// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tessalune {

// What decides the names of a gallery's published files.
struct TNamingRules {
  std::string IconsFolder;   // the sub-folder names, as the gallery has them
  std::string ImagesFolder;
  std::string IconPrefix;
  bool Converting = false;   // the pictures become JPEG files
};

// A picture as the naming sees it.
struct TNamedPicture {
  std::string FileName;  // its path
  // It lies in the images folder already, where it keeps its own name.
  bool InPlace = false;
};

// The files a picture is published as, without their folders.
struct TPublishedName {
  std::string Thumbnail;  // in the icons folder
  std::string Image;      // the converted or copied picture, or its own file, in the images folder
  std::string Shown;      // the name the pages show: the one the picture's own file name gives
};

// Gives every picture published names that no other picture of the gallery
// has, compared without regard to letter case, as a disk or a server that
// ignores it would. The names a file name gives are the thumbnail prefix,
// the name's stem (without its last extension) and ".jpg" for the
// thumbnail, and the stem with ".jpg" when converting, else the file name
// itself, for the picture. A picture keeps the names its file name gives unless
// another picture has one of them; then the one that lies in the images
// folder already, else the one whose path sorts first, keeps them, and each
// other gets "-2", "-3", ... after its name's stem, the first number whose
// names are free, in the order of their paths. The names depend on the set
// of pictures alone, never on their order in the gallery, so a picture moved
// in the gallery keeps its files. One path listed twice is one picture.
// The names come in the order of the pictures.
std::vector<TPublishedName> PublishedNames(const TNamingRules& rules,
                                           const std::vector<TNamedPicture>& pictures);

}  // namespace tessalune
