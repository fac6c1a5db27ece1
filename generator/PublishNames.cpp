// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishNames.h"

#include <algorithm>
#include <map>

#include "FileLib.h"
#include "TextCompare.h"

namespace tessalune {
namespace {

// Hands out the published names, each file to one picture, known by its path
// below the output folder with letter case folded.
class TNamer {
public:
  explicit TNamer(const TNamingRules& rules) : rules_(rules) {}

  // The file an in-place picture already is cannot go to another.
  void Reserve(const TNamedPicture& picture) {
    owners_.emplace(ImageKey(FileNamePart(picture.FileName)), picture.FileName);
  }

  // Gives picture the names that stem makes, when no other picture has them.
  bool Take(const TNamedPicture& picture, const std::string& stem) {
    const TPublishedName names = NamesWith(picture, stem);
    std::vector<std::string> keys = {FoldedKey(Folder(rules_.IconsFolder) + names.Thumbnail)};
    if (!picture.InPlace) keys.push_back(ImageKey(names.Image));
    const auto free = [&](const std::string& key) {
      const auto owner = owners_.find(key);
      return owner == owners_.end() || owner->second == picture.FileName;
    };
    if (!std::all_of(keys.begin(), keys.end(), free)) return false;
    for (const std::string& key : keys) owners_.emplace(key, picture.FileName);
    given_[picture.FileName] = names;
    return true;
  }

  const TPublishedName& NamesOf(const std::string& fileName) const { return given_.at(fileName); }

private:
  // The names of picture when its stem is stem.
  TPublishedName NamesWith(const TNamedPicture& picture, const std::string& stem) const {
    const std::string own = FileNamePart(picture.FileName);
    const std::string ownStem = ChangeFileExt(own, "");
    const std::string extension = rules_.Converting ? ".jpg" : own.substr(ownStem.size());
    TPublishedName names;
    names.Thumbnail = rules_.IconPrefix + stem + ".jpg";
    names.Image = picture.InPlace ? own : stem + extension;
    names.Shown = picture.InPlace ? own : ownStem + extension;
    return names;
  }

  static std::string Folder(const std::string& name) { return name.empty() ? name : AddBackslash(name); }
  std::string ImageKey(const std::string& name) const {
    return FoldedKey(Folder(rules_.ImagesFolder) + name);
  }

  const TNamingRules& rules_;
  std::map<std::string, std::string> owners_;  // a file's key and the picture's path
  std::map<std::string, TPublishedName> given_;
};

// Each path once: the pictures in place first, then by their paths.
std::vector<TNamedPicture> InNamingOrder(std::vector<TNamedPicture> pictures) {
  const auto key = [](const TNamedPicture& p) { return std::make_pair(!p.InPlace, p.FileName); };
  std::sort(pictures.begin(), pictures.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  const auto samePath = [](const auto& a, const auto& b) { return a.FileName == b.FileName; };
  pictures.erase(std::unique(pictures.begin(), pictures.end(), samePath), pictures.end());
  return pictures;
}

}  // namespace

std::vector<TPublishedName> PublishedNames(const TNamingRules& rules,
                                           const std::vector<TNamedPicture>& pictures) {
  const std::vector<TNamedPicture> order = InNamingOrder(pictures);
  TNamer namer(rules);
  for (const TNamedPicture& picture : order)
    if (picture.InPlace) namer.Reserve(picture);
  std::vector<TNamedPicture> clashing;
  for (const TNamedPicture& picture : order)
    if (!namer.Take(picture, ChangeFileExt(FileNamePart(picture.FileName), ""))) clashing.push_back(picture);
  for (const TNamedPicture& picture : clashing) {
    const std::string stem = ChangeFileExt(FileNamePart(picture.FileName), "");
    int n = 2;
    while (!namer.Take(picture, stem + "-" + std::to_string(n))) ++n;
  }
  std::vector<TPublishedName> names;
  for (const TNamedPicture& picture : pictures) names.push_back(namer.NamesOf(picture.FileName));
  return names;
}

}  // namespace tessalune
