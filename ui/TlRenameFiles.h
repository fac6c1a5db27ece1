// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <optional>
#include <string>

#include "FileLib.h"

namespace tessalune {

// The file-system steps of the batch rename. Each renames one name of a
// folder to another name of the same folder, so no step can reach outside
// the picture's own folder; none deletes a file.

// One name of one folder, the folder known by its identity: two paths that
// reach the same folder (through a linked folder) give the same slot.
struct TSlot {
  TFileId Folder;
  std::string Name;
  auto operator<=>(const TSlot&) const = default;
};

// What one look at a path found.
struct TNameLook {
  // Its folder and name; none when the folder cannot be looked at.
  std::optional<TSlot> Slot;
  // What holds the name, a symbolic link not followed; none when nothing does.
  std::optional<TFileId> Entry;
  // The file the name leads to, links followed; none when it leads nowhere.
  std::optional<TFileId> File;
  bool Folder = false;      // the name is a folder
  bool OtherNames = false;  // the file has further names (hard links)
};

// The folder part of path with its trailing "/"; empty for a bare name.
std::string ExtractFilePath(const std::string& path);

// A name that a folder can hold: not empty, not "." or "..", no "/", no NUL.
bool IsPlainFileName(const std::string& name);

// Looks at path on disk.
TNameLook LookAt(const std::string& path);

enum class TReplace {
  // Fails when the new name is taken, however late it was taken.
  Never,
  // Puts the file in place of one that holds the new name, in one step: the
  // other file is gone only once this one is there.
  Existing,
};

enum class TRenameResult {
  Renamed,
  // Something else has the new name (TReplace::Never only).
  NameTaken,
  // The file system refused (no such file, no right to write the folder, a
  // name too long), or either name is no plain file name.
  Refused,
};

// Renames folder + from to folder + to; when it does not, errno says why.
TRenameResult RenameInFolder(const std::string& folder, const std::string& from,
                             const std::string& to, TReplace replace);

}  // namespace tessalune
