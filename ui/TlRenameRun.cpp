// SPDX-License-Identifier: GPL-3.0-or-later
#include "TlRenameRun.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

#include "ErrorDisplay.h"
#include "FileLib.h"
#include "GalleryProp.h"
#include "StringLib.h"
#include "UserPrompt.h"

namespace tessalune {
namespace {

// How many "_temp" numbers a picture tries before it keeps its name; bounds
// the search in a folder that never says a name is free.
constexpr int kMaxTemporaryTries = 100000;

// Why the last file-system call failed, in the system's words.
std::string SystemReason() { return std::strerror(errno); }

}  // namespace

TRenameRun::TRenameRun(TPicGallery& Gallery, TRenameOptions Options, const std::string& GalleryFile)
    : gallery_(Gallery), options_(std::move(Options)), galleryFile_(GalleryFile) {}

void TRenameRun::RenameFiles() {
  OverwriteAnswer = 0;
  const std::vector<std::string> names = PictureFileNames(gallery_);
  if (options_.Rename) {
    for (int i = 0; i < int(names.size()); ++i)
      gallery_.GetImageFile(i)->WorkFileName = names[std::size_t(i)];
  }
  steps_ = PlanRename(options_, names, galleryFile_, LookAt,
                      [this](const std::string& target) { return Ask(target); });
  away_.assign(steps_.size(), false);
  moves_.clear();
  MoveFiles();
  FollowOwners();
  if (SaveOrMoveBack()) ReportUnrenamed();
}

// Asks whether the file Target may be replaced; yes without a question after
// Yes to All. A question that cannot be asked is shown as a warning, and the
// picture keeps its name.
TOverwrite TRenameRun::Ask(const std::string& Target) {
  if (OverwriteAnswer == mrYesToAll) return TOverwrite::Yes;
  try {
    OverwriteAnswer = MessageDlg("The file \"" + Target + "\" already exists. Override ?",
                                 TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel | mbYesToAll, 0);
  } catch (const std::exception& error) {
    MessageDlg(error.what(), TMsgDlgType::mtWarning, mbOK, 0);
    return TOverwrite::No;
  }
  if (OverwriteAnswer == mrYes || OverwriteAnswer == mrYesToAll) return TOverwrite::Yes;
  return OverwriteAnswer == mrNo ? TOverwrite::No : TOverwrite::Cancel;
}

// Moves each picture whose new name is free; a picture waits while the
// picture whose name it takes has not moved away, and keeps its name when
// that picture could not move. When every picture left waits, they trade
// names in a ring: the picture the first one waits for goes to a temporary
// name, which frees its name for the next.
void TRenameRun::MoveFiles() {
  std::vector<int> pending;
  for (int i = 0; i < int(steps_.size()); ++i)
    if (Step(i).Fate == TRenameFate::Moves) pending.push_back(i);
  const auto held = [this](int i) {
    const int other = Step(i).Other;
    return other >= 0 && !away_[std::size_t(other)];
  };
  const auto waits = [&](int i) { return held(i) && Step(Step(i).Other).Fate == TRenameFate::Moves; };
  while (!pending.empty()) {
    for (const int i : pending)
      if (Step(i).Fate == TRenameFate::Moves && held(i) && !waits(i)) Step(i).Fate = TRenameFate::Yields;
    std::erase_if(pending, [this](int i) { return Step(i).Fate != TRenameFate::Moves; });
    const auto ready = std::stable_partition(pending.begin(), pending.end(), waits);
    if (ready == pending.end()) {
      if (!pending.empty()) MoveToTemporary(Step(pending.front()).Other);
      continue;
    }
    for (auto i = ready; i != pending.end(); ++i) Move(*i);
    pending.erase(ready, pending.end());
  }
}

// Renames the picture's file to its new name; where that is refused, the
// file goes back to its name before the run, if it had left it.
void TRenameRun::Move(int Index) {
  const TRenameStep& step = Step(Index);
  if (Rename(Index, step.NewName, step.Replace)) return;
  Fail(Index, SystemReason());
  RollBack(Index);
}

// The first free name of the base name + "_temp" + N + extension, from N = 0.
void TRenameRun::MoveToTemporary(int Index) {
  const std::string name = FileNamePart(Step(Index).Name);
  const std::string extension = ExtractFileExt(name);
  const std::string base = name.substr(0, name.size() - extension.size());
  for (int n = 0; n < kMaxTemporaryTries; ++n) {
    if (Rename(Index, base + "_temp" + std::to_string(n) + extension, TReplace::Never)) return;
    if (errno != EEXIST) return Fail(Index, SystemReason());
  }
  Fail(Index, std::strerror(EEXIST));
}

// Renames the picture's file, in its folder, to To and notes the move;
// false with errno set when the file system refuses.
bool TRenameRun::Rename(int Index, const std::string& To, TReplace Replace) {
  TImageFile& picture = *gallery_.GetImageFile(Index);
  const std::string folder = ExtractFilePath(picture.FileName);
  const std::string from = FileNamePart(picture.FileName);
  if (RenameInFolder(folder, from, To, Replace) != TRenameResult::Renamed) return false;
  moves_.push_back({Index, from, To});
  picture.FileName = folder + To;
  away_[std::size_t(Index)] = picture.FileName != Step(Index).Name;
  return true;
}

void TRenameRun::Fail(int Index, const std::string& Reason) {
  Step(Index).Fate = TRenameFate::Failed;
  Step(Index).Reason = Reason;
}

// Puts a file that went to a temporary name back under its name before the
// run; where that is refused too, it stays where it is, and the gallery
// lists it there.
void TRenameRun::RollBack(int Index) {
  const std::string& name = Step(Index).Name;
  if (gallery_.GetImageFile(Index)->FileName != name) Rename(Index, FileNamePart(name), TReplace::Never);
}

// A picture listed again under a name of an earlier picture's file takes
// that picture's new name, or keeps its own where that picture kept its.
void TRenameRun::FollowOwners() {
  for (int i = 0; i < int(steps_.size()); ++i) {
    const TRenameStep& step = Step(i);
    if (step.Fate != TRenameFate::Follows) continue;
    const TImageFile& owner = *gallery_.GetImageFile(step.Other);
    gallery_.GetImageFile(i)->FileName = owner.FileName == Step(step.Other).Name ? step.Name : owner.FileName;
  }
}

bool TRenameRun::SaveOrMoveBack() {
  try {
    if (OnRenamed) OnRenamed();
    return true;
  } catch (const std::exception& error) {
    const std::vector<std::string> stranded = MoveBack();
    std::string text = ErrorDisplayText(error.what()) +
                       "\n\nThe pictures were not renamed: the gallery file could not be saved "
                       "with their new names, so each picture was put back under its old name.";
    if (!stranded.empty())
      text += "\n\nThese pictures could not be put back, and the gallery lists them under the "
              "names they have now:\n" + NameLines(stranded);
    UserPrompt().ShowErrorMessage(text);
    return false;
  }
}

// Undoes the run's renames, last first; returns the names of the pictures
// that are not back under their names before the run.
std::vector<std::string> TRenameRun::MoveBack() {
  for (auto move = moves_.rbegin(); move != moves_.rend(); ++move) {
    TImageFile& picture = *gallery_.GetImageFile(move->Index);
    const std::string folder = ExtractFilePath(picture.FileName);
    if (picture.FileName == folder + move->To &&
        RenameInFolder(folder, move->To, move->From, TReplace::Never) == TRenameResult::Renamed)
      picture.FileName = folder + move->From;
  }
  FollowOwners();
  std::vector<std::string> stranded;
  for (int i = 0; i < int(steps_.size()); ++i) {
    const std::string& name = gallery_.GetImageFile(i)->FileName;
    if (name != Step(i).Name) stranded.push_back(name);
  }
  return stranded;
}

void TRenameRun::ReportUnrenamed() const {
  std::string text;
  const auto add = [&](TRenameFate fate, const char* why) {
    const std::vector<std::string> names = NamesOf(fate);
    if (!names.empty()) text += (text.empty() ? "" : "\n\n") + std::string(why) + "\n" + NameLines(names);
  };
  add(TRenameFate::Yields, "These pictures kept their names, because each new name is the file of another "
                           "picture of the gallery:");
  add(TRenameFate::GalleryFile, "These pictures kept their names, because each new name is the gallery's "
                                "own file:");
  add(TRenameFate::Shared, "These pictures kept their names, because another picture of the gallery opens "
                           "the same file under another name:");
  add(TRenameFate::Failed, "These pictures could not be renamed; each is listed under the name it has "
                           "now, with its new name and the reason:");
  if (!text.empty()) MessageDlg(text, TMsgDlgType::mtWarning, mbOK, 0);
}

// The present names of the pictures of one fate; a failed one with its new
// name and the reason.
std::vector<std::string> TRenameRun::NamesOf(TRenameFate Fate) const {
  std::vector<std::string> names;
  for (int i = 0; i < int(steps_.size()); ++i) {
    const TRenameStep& step = Step(i);
    if (step.Fate != Fate) continue;
    names.push_back(gallery_.GetImageFile(i)->FileName);
    if (Fate == TRenameFate::Failed) names.back() += " (" + step.NewName + ": " + step.Reason + ")";
  }
  return names;
}

}  // namespace tessalune
