// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <optional>
#include <string>

#include "FileLib.h"

namespace tessalune {

// The file-system steps of the batch rename. Each renames one name of a
// folder to another name of the same folder, so no step can reach outside
// the picture's own folder; only a file that a new name replaced, kept
// aside until the gallery file lists the new names, is ever deleted.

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
  // Renames over whatever holds the new name, in one step. Only for a file's
  // own entry under another spelling of its name (a folder that ignores
  // letter case), where nothing else gives way.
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

// Moves folder + name to an unused hidden name of the same folder, short
// enough for any file system, and returns that name; empty, with errno set,
// when the file system refuses.
std::string KeepAside(const std::string& folder, const std::string& name);

// Deletes folder + aside, a name KeepAside gave; a file that cannot be
// deleted stays under that name.
void DeleteKeptAside(const std::string& folder, const std::string& aside);

}  // namespace tessalune
