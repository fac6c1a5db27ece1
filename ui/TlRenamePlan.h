// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TlRenameFiles.h"
#include "TlRenameNames.h"

namespace tessalune {

// What becomes of one picture in a batch rename.
enum class TRenameFate {
  Stays,        // its new name is its name, or the user kept it
  Moves,        // it is to get its new name
  Follows,      // it names the file of an earlier picture and takes its name
  Shared,       // another picture reaches its file through another entry
  Yields,       // its new name is the name or the file of another picture
  GalleryFile,  // its new name is the gallery's own file
  Failed,       // it cannot be moved (Reason says why)
};

// One picture's part in the plan.
struct TRenameStep {
  TRenameFate Fate = TRenameFate::Stays;
  // The earlier picture of the same file (Follows); the picture whose name
  // this one's new name is, and which must move away first (Moves), or -1.
  int Other = -1;
  std::string Name;     // the full name at the start of the run
  std::string NewName;  // the new name, without the folder
  std::string Target;   // the full new name
  TReplace Replace = TReplace::Never;
  // A file of no picture holds Target and gives way, after the user's Yes.
  bool Replaces = false;
  std::string Reason;  // the system's words for a failure
};

// The answer to the question whether an existing file that belongs to no
// picture may give way to a picture's new name.
enum class TOverwrite { Yes, No, Cancel };

// Plans a batch rename from one look at the folders (Look, LookAt for the
// real disk) and moves nothing. Every name the gallery lists, and the
// gallery's own name, is reserved for its owner, whether a file is there or
// not, and in every spelling where its folder ignores letter case; names
// are known by their folder's identity, so no two paths can give two
// pictures one file. Ask runs for each existing file of no picture that
// a new name would replace, in gallery order; after Cancel the pictures not
// reached keep their names. The steps come in gallery order.
std::vector<TRenameStep> PlanRename(const TRenameOptions& Options,
                                    const std::vector<std::string>& Names,
                                    const std::string& GalleryFile,
                                    const std::function<TNameLook(const std::string&)>& Look,
                                    const std::function<TOverwrite(const std::string&)>& Ask);

}  // namespace tessalune
