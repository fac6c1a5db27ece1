// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TlRenameNames.h"
#include "TlRenamePlan.h"

namespace tessalune {

class TImageFile;
class TPicGallery;

// One run of the batch rename: renames the picture files of a gallery on
// disk and writes their new names into the gallery.
//
// The run first plans every picture's new name from one look at the folders
// and asks every question (PlanRename), before any file moves: while a
// question is open, every file is still under the name the gallery file on
// disk lists. Then it moves the files without a further question, each
// picture straight to its new name once that name is free; only pictures
// that trade names in a ring pass through a temporary name. Names are taken
// only when free (a name taken meanwhile makes that rename fail), an
// existing file gives way only after the user said so, and then in one step
// with the rename, and every rename stays inside the picture's own folder.
// When the gallery cannot be saved afterwards, every file goes back to its
// name before the run. One warning at the end says what each picture that
// did not get its new name is called now, and why; pictures the user kept
// with No or Cancel are not in it.
class TRenameRun {
public:
  // GalleryFile is the open gallery's own file; empty for an unsaved one.
  TRenameRun(TPicGallery& Gallery, TRenameOptions Options, const std::string& GalleryFile = {});

  // The whole run. The overwrite questions come in gallery order; Cancel
  // there stops before the next picture, and the pictures not reached keep
  // their names. An exception while a question is asked is shown as a
  // warning at once, and that picture keeps its name. Once the files are
  // moved, OnRenamed runs, then the closing warning shows.
  void RenameFiles();

  // Runs once the files are moved, before the closing warning: the place to
  // save the gallery, so that no message waits while its file lists names
  // that are gone. When it throws, every file goes back to its name before
  // the run, and the error says so.
  std::function<void()> OnRenamed;

  // The last answer to the overwrite question in this run; 0 for none.
  int OverwriteAnswer = 0;

private:
  // One rename done on disk, in a picture's folder.
  struct TMove {
    int Index;
    std::string From;
    std::string To;
  };

  TRenameStep& Step(int Index) { return steps_[std::size_t(Index)]; }
  const TRenameStep& Step(int Index) const { return steps_[std::size_t(Index)]; }
  TOverwrite Ask(const std::string& Target);
  void MoveFiles();
  void Move(int Index);
  void MoveToTemporary(int Index);
  bool Rename(int Index, const std::string& To, TReplace Replace);
  void Fail(int Index, const std::string& Reason);
  void RollBack(int Index);
  void FollowOwners();
  // Saves through OnRenamed; when that fails, moves every file back and
  // says so. False when the gallery was not saved.
  bool SaveOrMoveBack();
  std::vector<std::string> MoveBack();
  void ReportUnrenamed() const;
  std::vector<std::string> NamesOf(TRenameFate Fate) const;

  TPicGallery& gallery_;
  TRenameOptions options_;
  std::string galleryFile_;
  std::vector<TRenameStep> steps_;
  std::vector<bool> away_;  // whether a picture's file has left its name
  std::vector<TMove> moves_;
};

}  // namespace tessalune
