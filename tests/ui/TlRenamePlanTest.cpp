// SPDX-License-Identifier: GPL-3.0-or-later
#include "TlRenamePlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "FileLib.h"
#include "TestNames.h"

namespace tessalune {
namespace {

// kNumbered only numbers the pictures. kJpegToJpg and kJpegToGmf only change ".jpeg" endings, the
// latter to the gallery file's own extension.
const TRenameOptions kNumbered{.Rename = true};
const TRenameOptions kJpegToJpg{.ChangeExt = true, .OldExt = "jpeg", .NewExt = "jpg"};
const TRenameOptions kJpegToGmf{.ChangeExt = true, .OldExt = "jpeg", .NewExt = "gmf"};

// A made-up disk. Folder "p/" is also reached as "alias/", "q/" is another
// folder and "ci/" one that ignores letter case; any other folder is gone.
// Each entry is a path with "=N" for file N (two names of one file are hard
// links) or "->N" for a symbolic link to file N.
class FakeDisk {
public:
  // "p/a.jpg=1" gives path "p/a.jpg" with Entry and File both Id(1), and counts one more name for
  // file 1. "p/l.jpg->1" gives Entry Id(1001), the first link number, and File Id(1). std::min
  // picks whichever marker comes first, since a missing one is npos.
  explicit FakeDisk(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
      const auto arrow = entry.find("->");
      TNameLook look;
      const std::string path = entry.substr(0, std::min(arrow, entry.find('=')));
      if (arrow != std::string::npos) {
        look.Entry = Id(++links_);
        look.File = Id(std::stoi(entry.substr(arrow + 2)));
      } else {
        // The number starts just past the "=" that ends the path, so "p/a.jpg=12" reads 12.
        const int file = std::stoi(entry.substr(path.size() + 1));
        look.Entry = look.File = Id(file);
        ++names_[file];
      }
      // Stored under Key, so a name reached through "alias/" or spelt in another case in "ci/"
      // finds the same entry.
      looks_[Key(path)] = look;
    }
  }

  // A path whose folder is unknown gets an empty look, which is how a gone folder appears. A known
  // folder always gets a Slot, even for a missing name, which then has no Entry or File.
  TNameLook Look(const std::string& path) const {
    const std::string folder = Folder(path);
    const auto number = kFolders.find(folder);
    if (number == kFolders.end()) return {};
    TNameLook look;
    if (const auto found = looks_.find(Key(path)); found != looks_.end()) look = found->second;
    look.Slot = TSlot{Id(number->second), FileNamePart(path)};
    // OtherNames is set only for a file entry, not a link, whose number carries more than one
    // name. For example, "ci/IMG.JPG=1" with "q/x.jpg=1" counts two names for file 1, so it is
    // true.
    look.OtherNames = look.File && look.File == look.Entry && names_.at(int(look.File->Inode)) > 1;
    return look;
  }

private:
  // "alias/" is mapped to "p/" before this lookup, so both reach folder 1.
  static inline const std::map<std::string, int> kFolders = {{"p/", 1}, {"q/", 2}, {"ci/", 3}};

  // Every id shares the first field 0 and differs only by number, so two ids are equal exactly
  // when their numbers are.
  static TFileId Id(int number) { return {0, static_cast<unsigned long long>(number)}; }
  static std::string Folder(const std::string& path) {
    // Keeps everything up to and including the first "/". A path without one gives npos, which
    // plus one wraps to 0, so the folder is "" and counts as gone.
    const std::string folder = path.substr(0, path.find('/') + 1);
    return folder == "alias/" ? "p/" : folder;
  }
  static std::string Key(const std::string& path) {
    std::string key = Folder(path) + FileNamePart(path);
    // Only "ci/" keys are lower-cased: "ci/IMG.JPG" and "ci/img.jpg" are one name, while
    // "p/IMG.JPG" and "p/img.jpg" stay two.
    if (key.starts_with("ci/")) {
      std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    }
    return key;
  }

  std::map<std::string, TNameLook> looks_;
  std::map<int, int> names_;
  // Link entries count up from 1001, so no link's Entry equals the number of a file in these
  // cases.
  int links_ = 1000;
};

// One plan: the disk, the gallery's pictures and its own file, the options,
// the files the overwrite question asks about (each answered Yes); then each
// picture's outcome: its new name (marked "replacing" where a file gives way
// in the same step), or "-" when it keeps its name unasked.
struct PlanCase {
  // Shown as the case's printed name by PrintTo.
  const char* Title;
  std::vector<std::string> Disk;
  std::vector<std::string> Pictures;
  std::string GalleryFile;
  TRenameOptions Options;
  std::vector<std::string> Asked;
  std::vector<std::string> Outcomes;
};

// Gives gtest the case's title instead of a byte dump when it prints a parameter.
void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.Title; }

std::string Outcome(const TRenameStep& step) {
  switch (step.Fate) {
    case TRenameFate::Stays: return "-";
    case TRenameFate::Moves:
      // " replacing" marks a move that may overwrite an existing name, either by
      // TReplace::Existing or because the step's Replaces flag is set.
      return step.NewName + (step.Replace == TReplace::Existing || step.Replaces ? " replacing" : "");
    case TRenameFate::Follows: return "follows";
    case TRenameFate::Shared: return "shared";
    case TRenameFate::Yields: return "yields";
    case TRenameFate::GalleryFile: return "gallery file";
    case TRenameFate::Failed: return "failed: " + step.Reason;
  }
  // Reached only for a Fate value not listed in the switch.
  return "?";
}

class RenamePlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(RenamePlanTest, GivesEachPictureItsOutcomeAndAsksOnlyAboutFilesOfNoPicture) {
  const PlanCase& c = GetParam();
  const FakeDisk disk(c.Disk);
  std::vector<std::string> asked;
  // The plan sees the disk only through the look callback. The overwrite callback records each
  // target it is asked about and answers Yes, so Asked lists exactly the files the plan queried.
  const auto steps = PlanRename(
      c.Options, c.Pictures, c.GalleryFile, [&](const std::string& path) { return disk.Look(path); },
      [&](const std::string& target) {
        asked.push_back(target);
        return TOverwrite::Yes;
      });
  std::vector<std::string> outcomes;
  for (const TRenameStep& step : steps) outcomes.push_back(Outcome(step));
  // Outcomes come one per picture, in the order the pictures were given.
  EXPECT_EQ(outcomes, c.Outcomes);
  EXPECT_EQ(asked, c.Asked);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RenamePlanTest, ::testing::Values(
    PlanCase{"a chain: a name the next picture gives up", {"p/b.jpg=1", "p/image001.jpg=2"},
             {"p/b.jpg", "p/image001.jpg"}, "", kNumbered, {}, {"image001.jpg", "image002.jpg"}},
    PlanCase{"a ring of two", {"p/image002.jpg=1", "p/image001.jpg=2"},
             {"p/image002.jpg", "p/image001.jpg"}, "", kNumbered, {}, {"image001.jpg", "image002.jpg"}},
    PlanCase{"letter case alone, in a folder that ignores it, renames in place", {"ci/IMG.JPG=1"},
             {"ci/IMG.JPG"}, "", {.LowerCase = true}, {}, {"img.jpg replacing"}},
    PlanCase{"letter case alone of a file with further names never replaces", {"ci/IMG.JPG=1", "q/x.jpg=1"},
             {"ci/IMG.JPG"}, "", {.LowerCase = true}, {}, {"img.jpg"}},
    PlanCase{"another file of the lower-case name is not asked about", {"p/IMG.JPG=1", "p/img.jpg=2"},
             {"p/IMG.JPG"}, "", {.LowerCase = true}, {}, {"failed: File exists"}},
    PlanCase{"a picture listed twice, once through a linked folder", {"p/a.jpg=1"},
             {"p/a.jpg", "alias/a.jpg"}, "", kNumbered, {}, {"image001.jpg", "follows"}},
    PlanCase{"a symbolic link and the picture it leads to", {"p/a.jpg=1", "p/l.jpg->1"},
             {"p/a.jpg", "p/l.jpg"}, "", kNumbered, {}, {"shared", "shared"}},
    PlanCase{"hard links in two folders", {"p/a.jpg=1", "q/a.jpg=1"},
             {"p/a.jpg", "q/a.jpg"}, "", kNumbered, {}, {"shared", "shared"}},
    PlanCase{"a link to a file of no picture moves", {"p/x.jpg=1", "p/f.jpg->1"},
             {"p/f.jpg"}, "", kNumbered, {}, {"image001.jpg"}},
    PlanCase{"a new name that is another picture's file through a link", {"p/a.jpeg=1", "p/a.jpg=2", "p/l.jpg->2"},
             {"p/a.jpeg", "p/l.jpg"}, "", kJpegToJpg, {}, {"yields", "-"}},
    PlanCase{"a missing file keeps its name, and so does the picture that wanted it",
             {"p/b.jpg=1", "p/c.jpg=3"}, {"p/b.jpg", "p/image001.jpg", "p/c.jpg"}, "", kNumbered, {},
             {"yields", "failed: No such file or directory", "image003.jpg"}},
    PlanCase{"a picture in a folder that is gone", {}, {"gone/a.jpg"}, "", kNumbered, {},
             {"failed: No such file or directory"}},
    PlanCase{"one folder under two paths never gives two pictures one file",
             {"p/a.jpeg=1", "p/a.JPEG=2", "p/a.jpg=3"}, {"p/a.jpeg", "alias/a.JPEG"}, "", kJpegToJpg,
             {"p/a.jpg"}, {"a.jpg replacing", "yields"}},
    PlanCase{"the gallery's name is kept while its file is gone", {"p/a.jpeg=1", "p/g.jpeg=2"},
             {"p/a.jpeg", "p/g.jpeg"}, "p/g.gmf",
             kJpegToGmf, {}, {"a.gmf", "gallery file"}},
    PlanCase{"the gallery's file under another name", {"p/g.jpeg=2", "q/g.gmf=5", "p/g.gmf=5"},
             {"p/g.jpeg"}, "q/g.gmf",
             kJpegToGmf, {}, {"gallery file"}},
    PlanCase{"a missing picture's name is kept in every letter case where the folder ignores it",
             {"ci/a.jpeg=1"}, {"ci/a.jpeg", "ci/A.JPG"}, "", kJpegToJpg, {}, {"yields", "-"}},
    PlanCase{"the gallery's name is kept in every letter case while its file is gone", {"ci/g.jpeg=1"},
             {"ci/g.jpeg"}, "ci/G.gmf", kJpegToGmf, {}, {"gallery file"}}),
    test::PrintedName());
// clang-format on

}  // namespace
}  // namespace tessalune
