// SPDX-License-Identifier: GPL-3.0-or-later
#include "GalleryProp.h"

#include <algorithm>

#include "AsciiText.h"
#include "Errors.h"
#include "FileLib.h"
#include "TextCompare.h"
#include "UserPrompt.h"

namespace tessalune {

namespace {

// Each overload fills only the member pointer of its own type and leaves the other two null; Clear
// relies on this to pick the one to assign. Number and flag defaults share the integer default,
// with a flag stored as 0 or 1.
constexpr TGallerySetting MakeSetting(const char* name, TSettingKind kind, TSettingFlags flags,
                                      std::string TPicGallery::*member, const char* value) {
  return {name, kind, flags, member, nullptr, nullptr, value, 0};
}

constexpr TGallerySetting MakeSetting(const char* name, TSettingKind kind, TSettingFlags flags,
                                      std::int32_t TPicGallery::*member, std::int32_t value) {
  return {name, kind, flags, nullptr, member, nullptr, nullptr, value};
}

constexpr TGallerySetting MakeSetting(const char* name, TSettingKind kind, TSettingFlags flags,
                                      bool TPicGallery::*member, bool value) {
  return {name, kind, flags, nullptr, nullptr, member, nullptr, value ? 1 : 0};
}

// The part of a path after its last "/".
std::string_view ExtractFileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // With no "/" the whole path is the name; a path ending in "/" gives an empty name.
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Linear search through the owning list, so the position always reflects the latest Move or
// Delete.
int TImageFile::Index() const { return collection_->IndexOf(this); }

void TImageFile::SetIndex(int index) {
  const int current = Index();
  // Moving to the current position does nothing. Move checks the index and raises the list-index
  // error.
  if (index >= 0 && index != current) collection_->Move(current, index);
}

TImageFile* TImageFiles::Add() {
  // The constructor is private and reachable only through the friendship, so the object is made
  // with new here rather than by make_unique.
  items_.push_back(std::unique_ptr<TImageFile>(new TImageFile(*this)));
  return items_.back().get();
}

TImageFile* TImageFiles::Items(int index) const {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  return items_[std::size_t(index)].get();
}

int TImageFiles::IndexOf(const TImageFile* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == item) return int(i);
  }
  return -1;
}

void TImageFiles::Delete(int index) {
  // Called only for its range check, so a bad index raises before anything is erased.
  Items(index);
  items_.erase(items_.begin() + index);
}

void TImageFiles::Move(int from, int to) {
  // Both indices are checked before the item is taken out, so a failed move leaves the order as it
  // was. The target counts in the final order: A B C with Move(0, 2) gives B C A.
  Items(from);
  Items(to);
  std::unique_ptr<TImageFile> item = std::move(items_[std::size_t(from)]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(item));
}

const std::array<TGallerySetting, kGallerySettingCount>& TPicGallery::Settings() {
#define TESSALUNE_SETTING_ROW(Name, Kind, Default, Flags) \
  MakeSetting(#Name, TSettingKind::Kind, TSettingFlags::Flags, &TPicGallery::F##Name, Default),
  // Each row of the settings list becomes one MakeSetting call, and the type of the F member picks
  // the overload.
  static constexpr std::array<TGallerySetting, kGallerySettingCount> settings{
      {TESSALUNE_GALLERY_SETTINGS(TESSALUNE_SETTING_ROW)}};
#undef TESSALUNE_SETTING_ROW
  return settings;
}

void TPicGallery::Clear() {
  imageFiles_.Clear();
  for (const TGallerySetting& setting : Settings()) {
    // File-only settings keep whatever they hold.
    if (setting.Flags == TSettingFlags::FileOnly) continue;
    // The text default passes through StoredValue, so trimmed settings get the same treatment as
    // through their setters.
    if (setting.Text) this->*setting.Text = StoredValue(setting.Flags, std::string(setting.DefaultText));
    if (setting.Number) this->*setting.Number = setting.DefaultNumber;
    if (setting.Flag) this->*setting.Flag = setting.DefaultNumber != 0;
  }
}

TImageFile* TPicGallery::FindFile(const std::string& fileName) const {
  // The new file's size is read lazily, at most once, and only when some picture has the same file
  // name; -1 means it is not read yet.
  std::int64_t size = -1;
  for (int i = 0; i < imageFiles_.Count(); ++i) {
    TImageFile* picture = imageFiles_.Items(i);
    if (SameText(picture->FileName, fileName)) return picture;
    if (!SameText(ExtractFileName(picture->FileName), ExtractFileName(fileName))) continue;
    if (size < 0) size = FileSizeOf(fileName);
    if (FileSizeOf(picture->FileName) == size) return picture;
  }
  return nullptr;
}

TImageFile* TPicGallery::AddFile(const std::string& fileName) {
  // After Yes to All, duplicates are not looked for at all. After No to All, they are still found
  // but rejected without asking.
  if (FDuplicateAnswer != mrYesToAll && FindFile(fileName) != nullptr) {
    if (FDuplicateAnswer != mrNoToAll) {
      FDuplicateAnswer = MessageDlg(
          "The file \"" + fileName + "\" already exists in gallery. Do you want to add copy?",
          TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel | mbNoToAll | mbYesToAll, 0);
    }
    // No, No to All and Cancel all leave the file out.
    if (FDuplicateAnswer != mrYes && FDuplicateAnswer != mrYesToAll) return nullptr;
  }
  TImageFile* picture = imageFiles_.Add();
  picture->FileName = fileName;
  return picture;
}

void TPicGallery::AddFiles(const std::vector<std::string>& fileNames) {
  // Resetting the answer keeps a to-all answer from an earlier batch from applying to this one.
  FDuplicateAnswer = mrNone;
  std::vector<std::string> sorted = fileNames;
  // Names equal but for letter case keep a fixed order too, so the result
  // never depends on the order the caller gave.
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    const int order = AnsiCompareText(a, b);
    // Ties are broken by comparing bytes, which makes the order total. "A.jpg" and "a.jpg" fold
    // alike, so the byte comparison puts "A.jpg" (0x41) first.
    return order != 0 ? order < 0 : a < b;
  });
  for (const std::string& fileName : sorted) {
    AddFile(fileName);
    // Files added before Cancel stay.
    if (FDuplicateAnswer == mrCancel) break;
  }
}

void TPicGallery::Import() {
  TFileDialogRequest request;
  request.Title = "Import";
  request.Filter = "Gallery Files|*.gmf|All Files|*.*";
  std::vector<std::string> files;
  // Only the first selected file is imported. A cancelled dialog changes nothing.
  if (!UserPrompt().OpenDialog(request, files) || files.empty()) return;
  FDuplicateAnswer = mrNone;
  // The file is loaded into a separate gallery, so this gallery's settings stay untouched. A load
  // error is raised before any picture is added.
  TPicGallery imported;
  imported.LoadFromFile(files.front());
  for (int i = 0; i < imported.GetImageCount(); ++i) {
    const TImageFile* source = imported.GetImageFile(i);
    TImageFile* added = AddFile(source->FileName);
    if (FDuplicateAnswer == mrCancel) break;
    // The caption goes over only when the picture was really added.
    if (added != nullptr) added->Caption = source->Caption;
  }
}

std::vector<std::string> PictureFileNames(const TPicGallery& gallery) {
  std::vector<std::string> names;
  for (int i = 0; i < gallery.GetImageCount(); ++i) names.push_back(gallery.GetImageFile(i)->FileName);
  return names;
}

}  // namespace tessalune
