// SPDX-License-Identifier: GPL-3.0-or-later
#include "TlRenameFiles.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileLib.h"

namespace tessalune {
namespace {

// How many hidden names KeepAside tries before it gives up.
constexpr int kMaxAsideTries = 100;

// Maps a call's success to a result; on failure it reads errno, so it must run before any other
// call can change errno.
TRenameResult Outcome(bool done) {
  if (done) return TRenameResult::Renamed;
  return errno == EEXIST ? TRenameResult::NameTaken : TRenameResult::Refused;
}

// These errors mean the kernel or file system cannot rename without replacing at all, as opposed
// to refusing this particular file.
bool LacksNoReplace(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// Renames without ever replacing: the kernel refuses a taken name atomically;
// where the file system cannot (some network file systems), a hard link
// under the new name does the same, and the old name goes after it.
TRenameResult RenameNoReplace(const std::string& from, const std::string& to) {
  const bool renamed =
      ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
  // The link fallback is used only when the no-replace rename is unsupported; a real refusal from
  // renameat2 keeps its errno.
  if (renamed || !LacksNoReplace(errno)) return Outcome(renamed);
  // link fails with EEXIST on a taken name, which gives NameTaken, so the fallback never replaces
  // either.
  if (::link(from.c_str(), to.c_str()) != 0) return Outcome(false);
  if (::unlink(from.c_str()) == 0) return TRenameResult::Renamed;
  // Keeps the failed unlink's errno so that removing the new link cannot overwrite it.
  const int error = errno;
  ::unlink(to.c_str());  // the file is still under its old name
  errno = error;
  return TRenameResult::Refused;
}

}  // namespace

std::string ExtractFilePath(const std::string& path) {
  return path.substr(0, path.size() - FileNamePart(path).size());
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

TNameLook LookAt(const std::string& path) {
  TNameLook look;
  const std::string folder = ExtractFilePath(path);
  struct stat status {};
  // The folder is known by device and inode ("." for a bare name); if this fails, every field
  // stays empty.
  if (::stat(folder.empty() ? "." : folder.c_str(), &status) != 0) return look;
  look.Slot = TSlot{{status.st_dev, status.st_ino}, FileNamePart(path)};
  // lstat does not follow links, so Entry is the link itself; if this fails, only Slot is set.
  if (::lstat(path.c_str(), &status) != 0) return look;
  look.Entry = TFileId{status.st_dev, status.st_ino};
  look.Folder = S_ISDIR(status.st_mode);
  look.OtherNames = !look.Folder && status.st_nlink > 1;
  // stat follows links, so a link that leads nowhere leaves File empty.
  if (::stat(path.c_str(), &status) == 0) look.File = TFileId{status.st_dev, status.st_ino};
  return look;
}

TRenameResult RenameInFolder(const std::string& folder, const std::string& from,
                             const std::string& to, TReplace replace) {
  // Checking both names keeps the rename inside folder.
  if (!IsPlainFileName(from) || !IsPlainFileName(to)) {
    errno = EINVAL;
    return TRenameResult::Refused;
  }
  const std::string oldPath = folder + from;
  const std::string newPath = folder + to;
  if (replace == TReplace::Never) return RenameNoReplace(oldPath, newPath);
  return ::rename(oldPath.c_str(), newPath.c_str()) == 0 ? TRenameResult::Renamed
                                                         : TRenameResult::Refused;
}

std::string KeepAside(const std::string& folder, const std::string& name) {
  // For example, the second try in process 4242 is ".tessalune-4242-1.kept".
  for (int attempt = 0; attempt < kMaxAsideTries; ++attempt) {
    const std::string aside =
        ".tessalune-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".kept";
    const TRenameResult result = RenameInFolder(folder, name, aside, TReplace::Never);
    if (result == TRenameResult::Renamed) return aside;
    // Refused means the file itself cannot move, so another hidden name would not help; only
    // NameTaken goes on to the next try.
    if (result == TRenameResult::Refused) return {};
  }
  // Every try found its name taken.
  errno = EEXIST;
  return {};
}

// unlink's result is ignored; a file that cannot be deleted keeps its hidden name.
void DeleteKeptAside(const std::string& folder, const std::string& aside) {
  ::unlink((folder + aside).c_str());
}

}  // namespace tessalune
