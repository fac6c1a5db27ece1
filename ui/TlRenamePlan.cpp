// SPDX-License-Identifier: GPL-3.0-or-later
#include "TlRenamePlan.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "AsciiText.h"
#include "FileLib.h"
#include "StringLib.h"
#include "TextCompare.h"

namespace tessalune {
namespace {

// A name's entry in its folder: two spellings of one name (letter case in a
// folder that ignores it) share it, and so do hard links in one folder.
using TEntryKey = std::pair<TFileId, TFileId>;

std::optional<TEntryKey> EntryKeyOf(const TNameLook& look) {
  if (!look.Slot || !look.Entry) return std::nullopt;
  return TEntryKey{look.Slot->Folder, *look.Entry};
}

class TPlanner {
public:
  TPlanner(const TRenameOptions& Options, const std::function<TNameLook(const std::string&)>& Look,
           const std::function<TOverwrite(const std::string&)>& Ask)
      : options_(Options), look_(Look), ask_(Ask) {}

  std::vector<TRenameStep> Plan(const std::vector<std::string>& Names, const std::string& GalleryFile) {
    NoteGallery(Names, GalleryFile);
    for (int i = 0; i < int(steps_.size()) && !cancelled_; ++i) Decide(i);
    SettleBlocked();
    return std::move(steps_);
  }

private:
  TRenameStep& Step(int Index) { return steps_[std::size_t(Index)]; }

  // Reserves every listed name, in every spelling where its folder ignores
  // letter case, and the gallery's own files.
  void NoteGallery(const std::vector<std::string>& Names, const std::string& GalleryFile) {
    NotePictures(Names);
    for (int i = 0; i < int(looks_.size()); ++i)
      if (const auto& slot = looks_[std::size_t(i)].Slot) listed_.emplace(Key(*slot), i);
    if (GalleryFile.empty()) return;
    gallery_ = look_(GalleryFile);
    for (const auto& file : {gallery_.Entry, gallery_.File})
      if (file) galleryFiles_.insert(*file);
  }

  // Reserves every file a picture reaches, notes the first picture of each
  // entry, the pictures whose file another picture reaches through another
  // entry, and which folders ignore letter case.
  void NotePictures(const std::vector<std::string>& Names) {
    std::map<TFileId, std::set<TEntryKey>> entries;
    for (int i = 0; i < int(Names.size()); ++i) {
      TRenameStep& step = steps_.emplace_back();
      step.Name = Names[std::size_t(i)];
      const TNameLook& look = looks_.emplace_back(look_(step.Name));
      ProbeLetterCase(step.Name, look);
      if (look.Entry) pictureFiles_.insert(*look.Entry);
      if (look.File) pictureFiles_.insert(*look.File);
      const auto key = EntryKeyOf(look);
      if (!key) continue;
      if (const auto [owner, first] = owners_.emplace(*key, i); !first) {
        step.Fate = TRenameFate::Follows;
        step.Other = owner->second;
      }
      if (look.File) entries[*look.File].insert(*key);
    }
    for (const TNameLook& look : looks_) shared_.push_back(look.File && entries[*look.File].size() > 1);
  }

  // Learns once per folder whether it ignores letter case: it does when an
  // existing picture's entry is found again under its name in capitals, or
  // in small letters where it has no small ones (letters A to Z). A hard
  // link of that spelling in a folder that heeds case only makes the plan
  // more careful.
  void ProbeLetterCase(const std::string& Name, const TNameLook& look) {
    if (!look.Slot || !look.Entry || ignoresCase_.contains(look.Slot->Folder)) return;
    const std::string& own = look.Slot->Name;
    const std::string upper = AsciiUpperCase(own);
    const std::string other = upper != own ? upper : AsciiLowerCase(own);
    if (other == own) return;
    ignoresCase_[look.Slot->Folder] = look_(ExtractFilePath(Name) + other).Entry == look.Entry;
  }

  // A name as the plan compares it: folded where its folder ignores letter case.
  TSlot Key(TSlot slot) const {
    const auto folder = ignoresCase_.find(slot.Folder);
    if (folder != ignoresCase_.end() && folder->second) slot.Name = FoldedKey(slot.Name);
    return slot;
  }

  void Decide(int Index) {
    TRenameStep& step = Step(Index);
    if (step.Fate == TRenameFate::Follows) return;
    step.NewName = MakeNewName(options_, step.Name, Index);
    if (step.NewName == FileNamePart(step.Name)) return;
    const TNameLook& own = looks_[std::size_t(Index)];
    if (!own.Entry) return Fail(step, ENOENT);
    if (shared_[std::size_t(Index)]) return Keep(step, TRenameFate::Shared);
    if (!IsPlainFileName(step.NewName)) return Fail(step, EINVAL);
    step.Target = ExtractFilePath(step.Name) + step.NewName;
    const TNameLook target = look_(step.Target);
    if (!target.Slot) return Fail(step, ENOENT);
    const TSlot slot = Key(*target.Slot);
    if (target.Entry && EntryKeyOf(target) == EntryKeyOf(own)) {
      // The picture's own entry under another spelling (a folder that ignores
      // letter case) is renamed in place, unless the file has further names:
      // the rename would then do nothing and leave it under both.
      step.Replace = target.OtherNames ? TReplace::Never : TReplace::Existing;
    } else if (IsGalleryFile(slot, target)) {
      return Keep(step, TRenameFate::GalleryFile);
    } else if (claimed_.contains(slot)) {
      return Keep(step, TRenameFate::Yields);
    } else if (const auto holder = HolderOf(slot, target)) {
      if (*holder < 0) return Keep(step, TRenameFate::Yields);
      step.Other = *holder;
    } else if (target.Entry && (target.Folder || SameText(step.Target, step.Name))) {
      return Fail(step, EEXIST);
    } else if (target.Entry) {
      const TOverwrite answer = ask_(step.Target);
      cancelled_ = answer == TOverwrite::Cancel;
      if (answer != TOverwrite::Yes) return;
      step.Replaces = true;
    }
    claimed_.insert(slot);
    step.Fate = TRenameFate::Moves;
  }

  // Whether the name Slot (as Key gives it), which target looked at, is the
  // gallery's own name or file.
  bool IsGalleryFile(const TSlot& Slot, const TNameLook& target) const {
    return (gallery_.Slot && Slot == Key(*gallery_.Slot)) ||
           (target.Entry && galleryFiles_.contains(*target.Entry));
  }

  // The picture that holds the name Slot (as Key gives it), which target
  // looked at, by its name or by its file: none for a name of no picture,
  // -1 for one whose picture is unknown (a hard link or a link to a
  // picture's file).
  std::optional<int> HolderOf(const TSlot& Slot, const TNameLook& target) const {
    if (const auto listed = listed_.find(Slot); listed != listed_.end()) {
      const TRenameStep& holder = steps_[std::size_t(listed->second)];
      return holder.Fate == TRenameFate::Follows ? holder.Other : listed->second;
    }
    if (!target.Entry || !pictureFiles_.contains(*target.Entry)) return std::nullopt;
    const auto owner = owners_.find(*EntryKeyOf(target));
    return owner == owners_.end() ? -1 : owner->second;
  }

  // A picture whose new name is held by a picture that keeps its own name
  // keeps its name too; each such picture can hold up another.
  void SettleBlocked() {
    for (bool changed = true; changed;) {
      changed = false;
      for (TRenameStep& step : steps_) {
        if (step.Fate != TRenameFate::Moves || step.Other < 0) continue;
        if (Step(step.Other).Fate == TRenameFate::Moves) continue;
        step.Fate = TRenameFate::Yields;
        changed = true;
      }
    }
  }

  static void Keep(TRenameStep& step, TRenameFate why) { step.Fate = why; }
  static void Fail(TRenameStep& step, int error) {
    step.Fate = TRenameFate::Failed;
    step.Reason = std::strerror(error);
  }

  const TRenameOptions& options_;
  const std::function<TNameLook(const std::string&)>& look_;
  const std::function<TOverwrite(const std::string&)>& ask_;
  std::vector<TRenameStep> steps_;
  std::vector<TNameLook> looks_;
  std::vector<bool> shared_;
  TNameLook gallery_;
  std::set<TFileId> galleryFiles_;
  // Whether each folder a probe reached ignores letter case.
  std::map<TFileId, bool> ignoresCase_;
  // Every name the gallery lists (as Key gives it), with the first picture
  // that lists it.
  std::map<TSlot, int> listed_;
  // Every file a picture names, as the name itself and as the file it leads to.
  std::set<TFileId> pictureFiles_;
  // The first picture of each entry.
  std::map<TEntryKey, int> owners_;
  // The new names given out so far, as Key gives them.
  std::set<TSlot> claimed_;
  bool cancelled_ = false;
};

}  // namespace

std::vector<TRenameStep> PlanRename(const TRenameOptions& Options, const std::vector<std::string>& Names,
                                    const std::string& GalleryFile,
                                    const std::function<TNameLook(const std::string&)>& Look,
                                    const std::function<TOverwrite(const std::string&)>& Ask) {
  return TPlanner(Options, Look, Ask).Plan(Names, GalleryFile);
}

}  // namespace tessalune
