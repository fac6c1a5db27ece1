// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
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
// only when free (a name taken meanwhile makes that rename fail), and every
// rename stays inside the picture's own folder. An existing file gives way
// only after the user said so: it goes to a hidden name of its folder, and
// is deleted only once the gallery is saved. When the gallery cannot be
// saved afterwards, and the gallery file on disk does not list the new
// names all the same, every picture and every such file goes back to its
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
  // that are gone. When it throws, the gallery file is read back: unless it
  // lists the pictures' new names, every file goes back to its name before
  // the run. The error says which.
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
  // A file of no picture that gave way to picture Index's new name, under a
  // hidden name of its folder until the gallery file lists the new names.
  struct TKept {
    int Index;
    std::string Folder;
    std::string Name;
    std::string Aside;
  };

  TRenameStep& Step(int Index) { return steps_[std::size_t(Index)]; }
  const TRenameStep& Step(int Index) const { return steps_[std::size_t(Index)]; }
  TOverwrite Ask(const std::string& Target);
  void MoveFiles();
  void Move(int Index);
  void MoveToTemporary(int Index);
  bool Rename(int Index, const std::string& To, TReplace Replace);
  bool KeepAside(int Index);
  bool PutBack(const TKept& Kept);
  void DropKept();
  void Fail(int Index, const std::string& Reason);
  void RollBack(int Index);
  void FollowOwners();
  // Saves through OnRenamed; when that fails, moves every file back unless
  // the gallery file lists the new names all the same, and says which.
  // False when the files went back.
  bool SaveOrMoveBack();
  bool AfterFailedSave(const std::string& Error);
  std::string MoveBackText(const std::optional<std::vector<std::string>>& Saved);
  std::vector<std::string> MoveBack();
  std::optional<std::vector<std::string>> SavedNames() const;
  std::vector<std::string> OldNames() const;
  void ReportUnrenamed() const;
  std::vector<std::string> NamesOf(TRenameFate Fate) const;
  std::vector<std::string> KeptLines() const;

  TPicGallery& gallery_;
  TRenameOptions options_;
  std::string galleryFile_;
  std::vector<TRenameStep> steps_;
  std::vector<bool> away_;  // whether a picture's file has left its name
  std::vector<TMove> moves_;
  std::vector<TKept> kept_;
};

}  // namespace tessalune
