// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

#include "Errors.h"
#include "RegistryFormat.h"

namespace tessalune {

// A store that cannot be written: "Cannot create file %s" with the file that
// refused, the store's own or its lock, and the system's error number.
class EStoreWriteError : public EFCreateError {
public:
  EStoreWriteError(const std::string& fileName, int error);
  const std::string& FileName() const { return fileName_; }

private:
  std::string fileName_;
};

// One root of the settings store, the file "<root>.reg" in the program's
// folder below the user's configuration folder.
//
// Files are written by the one atomic writer (ReplaceFileBytes): a complete
// new file takes the old one's place, or, in a folder that takes no new file,
// the old one is overwritten in place. Writers take an exclusive flock on
// "<root>.lock" and re-read the file under it, so that two running programs
// add to each other's values instead of overwriting them; readers share that
// lock, so that they only ever see whole files. A folder that cannot gain
// the lock file cannot gain a writer either, so a reader without one reads
// unlocked. A file that cannot be read or parsed reads as empty; the next
// write first moves it aside to "<root>.reg.corrupt" (or ".corrupt.1", ...),
// never overwriting an earlier one, and the first such move in a run is told
// to the user in a warning that names both files.
class TRegistryStore {
public:
  explicit TRegistryStore(std::string rootName);

  const std::string& RootName() const { return rootName_; }
  // Empty when the user has no configuration folder.
  const std::string& FileName() const { return fileName_; }

  TRegistryData Load() const;

  // Applies change to the current contents under the lock and writes them
  // when change answers true. Answers the contents as they now stand; raises
  // EStoreWriteError when the file cannot be written.
  TRegistryData Update(const std::function<bool(TRegistryData&)>& change) const;

private:
  std::string LockName() const;
  // Update under the lock; aside receives the name of a file moved aside.
  TRegistryData UpdateLocked(const std::function<bool(TRegistryData&)>& change,
                             std::string& aside) const;

  std::string rootName_;
  std::string folder_;
  std::string fileName_;
};

// Lets the next store file kept aside be told of again, as in a new run.
void ResetKeptAsideShown();

}  // namespace tessalune
