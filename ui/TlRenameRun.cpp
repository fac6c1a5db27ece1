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

// A file that is not back under its name: that name, then the one it has now.
std::string NowLine(const std::string& Name, const std::string& Present) {
  return Name + " (now " + Present + ")";
}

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
  kept_.clear();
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

// Renames the picture's file to its new name, once a file of no picture
// that holds it is kept aside; where that is refused, the kept file goes
// straight back, and the picture's file back to its name before the run,
// if it had left it.
void TRenameRun::Move(int Index) {
  const TRenameStep& step = Step(Index);
  const std::size_t kept = kept_.size();
  if ((!step.Replaces || KeepAside(Index)) && Rename(Index, step.NewName, step.Replace)) return;
  Fail(Index, SystemReason());
  if (kept_.size() > kept && PutBack(kept_.back())) kept_.pop_back();
  RollBack(Index);
}

// Moves the file that holds the picture's new name to a hidden name of its
// folder; true when the name is free now, also when that file is gone.
bool TRenameRun::KeepAside(int Index) {
  const TRenameStep& step = Step(Index);
  const std::string folder = ExtractFilePath(step.Target);
  const std::string aside = tessalune::KeepAside(folder, step.NewName);
  if (aside.empty()) return errno == ENOENT;
  kept_.push_back({Index, folder, step.NewName, aside});
  return true;
}

bool TRenameRun::PutBack(const TKept& Kept) {
  return RenameInFolder(Kept.Folder, Kept.Aside, Kept.Name, TReplace::Never) == TRenameResult::Renamed;
}

// Deletes each kept file whose name its picture took, now that the gallery
// file lists the new names; one that could not go back when its picture
// failed stays, and the closing warning names it.
void TRenameRun::DropKept() {
  std::erase_if(kept_, [this](const TKept& kept) {
    if (gallery_.GetImageFile(kept.Index)->FileName != kept.Folder + kept.Name) return false;
    DeleteKeptAside(kept.Folder, kept.Aside);
    return true;
  });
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
  } catch (const std::exception& error) {
    return AfterFailedSave(ErrorDisplayText(error.what()));
  }
  DropKept();
  return true;
}

// A save can fail after the gallery file was written: when the file on disk
// lists the pictures' present names, they keep them and the kept files go;
// otherwise every file goes back. True when the pictures keep their names.
bool TRenameRun::AfterFailedSave(const std::string& Error) {
  const std::optional<std::vector<std::string>> saved = SavedNames();
  if (saved == PictureFileNames(gallery_)) {
    DropKept();
    UserPrompt().ShowErrorMessage(Error + "\n\nThe gallery file lists the pictures' new names all "
                                          "the same, so the pictures keep them.");
    return true;
  }
  UserPrompt().ShowErrorMessage(Error + "\n\n" + MoveBackText(saved));
  return false;
}

// Moves every file back and says so; names each file that stays where it
// is, and what the gallery file on disk, which lists Saved, says of it.
std::string TRenameRun::MoveBackText(const std::optional<std::vector<std::string>>& Saved) {
  const std::string replaced = kept_.empty() ? "" : ", and each file a new name had replaced,";
  const std::vector<std::string> stranded = MoveBack();
  if (stranded.empty())
    return "The pictures were not renamed: the gallery file could not be saved with their new names, "
           "so each picture" + replaced + " was put back under its old name.";
  const std::string listed = Saved == OldNames() ? "still lists the pictures' old names"
                                                 : "does not list the names the pictures have now";
  return "The gallery file could not be saved with the pictures' new names, so the files were put "
         "back under their old names, except these, which could not be put back; each is listed "
         "under its old name with the name it has now:\n" + NameLines(stranded) +
         "\n\nThe gallery file on disk " + listed + "; the open gallery lists them under the names "
         "they have now, so save it, under another name if need be.";
}

// Undoes the run's renames, last first, then puts each kept file back;
// returns a line for each file that is not back under its name before the
// run.
std::vector<std::string> TRenameRun::MoveBack() {
  for (auto move = moves_.rbegin(); move != moves_.rend(); ++move) {
    TImageFile& picture = *gallery_.GetImageFile(move->Index);
    const std::string folder = ExtractFilePath(picture.FileName);
    if (picture.FileName == folder + move->To &&
        RenameInFolder(folder, move->To, move->From, TReplace::Never) == TRenameResult::Renamed)
      picture.FileName = folder + move->From;
  }
  FollowOwners();
  std::erase_if(kept_, [this](const TKept& kept) { return PutBack(kept); });
  std::vector<std::string> stranded;
  for (int i = 0; i < int(steps_.size()); ++i) {
    const std::string& name = gallery_.GetImageFile(i)->FileName;
    if (name != Step(i).Name && Step(i).Fate != TRenameFate::Follows)
      stranded.push_back(NowLine(Step(i).Name, name));
  }
  const std::vector<std::string> kept = KeptLines();
  stranded.insert(stranded.end(), kept.begin(), kept.end());
  return stranded;
}

// The pictures' names as the gallery file on disk lists them; none without
// a gallery file or when it cannot be read.
std::optional<std::vector<std::string>> TRenameRun::SavedNames() const {
  if (galleryFile_.empty()) return std::nullopt;
  TPicGallery saved;
  try {
    saved.LoadFromFile(galleryFile_);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return PictureFileNames(saved);
}

std::vector<std::string> TRenameRun::OldNames() const {
  std::vector<std::string> names;
  for (const TRenameStep& step : steps_) names.push_back(step.Name);
  return names;
}

void TRenameRun::ReportUnrenamed() const {
  std::string text;
  const auto add = [&](const std::vector<std::string>& names, const char* why) {
    if (!names.empty()) text += (text.empty() ? "" : "\n\n") + std::string(why) + "\n" + NameLines(names);
  };
  add(NamesOf(TRenameFate::Yields), "These pictures kept their names, because each new name is the file "
                                    "of another picture of the gallery:");
  add(NamesOf(TRenameFate::GalleryFile), "These pictures kept their names, because each new name is the "
                                         "gallery's own file:");
  add(NamesOf(TRenameFate::Shared), "These pictures kept their names, because another picture of the "
                                    "gallery opens the same file under another name:");
  add(NamesOf(TRenameFate::Failed), "These pictures could not be renamed; each is listed under the name "
                                    "it has now, with its new name and the reason:");
  add(KeptLines(), "These files made way for a picture that then could not take their names, and could "
                   "not be put back; each is listed under its name with the name it has now:");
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

// A line for each kept file: its name, then the hidden name it has now.
std::vector<std::string> TRenameRun::KeptLines() const {
  std::vector<std::string> lines;
  for (const TKept& kept : kept_)
    lines.push_back(NowLine(kept.Folder + kept.Name, kept.Folder + kept.Aside));
  return lines;
}

}  // namespace tessalune
