// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageGen.h"

#include <algorithm>
#include <filesystem>

#include "FileLib.h"
#include "GalleryProp.h"
#include "GalleryText.h"
#include "Globals.h"
#include "PicIcon.h"
#include "RenderAhead.h"
#include "ShellLib.h"

namespace tessalune {
namespace {

// The light and dark border colours are written only with a border of at least 1. For example,
// spacing 2, padding 0 and border 0 give only the three numeric attributes.
std::string TableStyle(const TPicGallery& g) {
  std::string style = Format(" cellspacing=\"%d\" cellpadding=\"%d\" border=\"%d\"",
                             g.CellsSpacing(), g.CellsPadding(), g.IconBorder());
  if (g.IconBorder() > 0) {
    style += Format(" bordercolorlight=\"%s\" bordercolordark=\"%s\" ",
                    ColorToHtml(g.LightBorderColor()).c_str(),
                    ColorToHtml(g.DarkBorderColor()).c_str());
  }
  return style;
}

// The width comes from ColSpacing and the height from RowSpacing, each only when its switch is on.
// The leading space lets the result follow a tag name directly.
std::string CellStyle(const TPicGallery& g) {
  std::string style = " ";
  if (g.IsTableColor()) {
    style += "bgcolor=\"" + ColorToHtml(g.TableColor()) + "\" ";
  }
  if (g.IsCellWidth()) {
    style += Format(" width=\"%d\" ", g.ColSpacing());
  }
  if (g.IsCellHeight()) {
    style += Format(" height=\"%d\" ", g.RowSpacing());
  }
  return style;
}

// Any size other than 1 or 2 adds no style.
std::string LinkSizeStyle(int linkSize) {
  switch (linkSize) {
    case 1:
      return " font-size: 110%; font-weight: bold; ";
    case 2:
      return " font-size: 120%; font-weight: bold; ";
    default:
      return "";
  }
}

}  // namespace

std::string OutputPathOf(const TPicGallery& gallery) {
  return AddBackslash(ExpandHomeFolder(gallery.OutputFolder()));
}

std::string FirstPagePathOf(const TPicGallery& gallery) {
  const std::string& pages = gallery.PagesFolder();
  // With no pages folder, the first page lies directly in the output folder.
  return OutputPathOf(gallery) + (pages.empty() ? "" : AddBackslash(pages)) + gallery.FirstPageName();
}

TPageGenerator::TPageGenerator() : iconMaker_(std::make_unique<TPicIcon>()) {}

TPageGenerator::~TPageGenerator() = default;

// gallery_ must be set first, because every step reads the gallery through it. Prepare resets
// guard_ before CreateFolders asks it which folders lie inside.
void TPageGenerator::Publish(TPicGallery& gallery) {
  gallery_ = &gallery;
  Prepare();
  CreateFolders();
  noThumbnails_ = IsNoThumbnails();
  try {
    RunSteps();
  } catch (const ERunInterrupt&) {
    // A stop asked at a report: the files written so far stay.
  }
}

std::vector<std::string> TPageGenerator::UnreadablePictures(TUnreadableAs kind) const {
  std::vector<std::string> names;
  // unreadable_ has one entry per picture (sized in Prepare), so i names the picture. The find
  // keeps a file that is in the gallery twice from being listed twice.
  for (std::size_t i = 0; i < unreadable_.size(); ++i) {
    const std::string& name = PictureFileName(int(i));
    if (unreadable_[i] == kind && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  }
  return names;
}

void TPageGenerator::RunSteps() {
  WritePictures();
  CopyTemplateFiles();
  CreatePages();
  // Picture pages need thumbnails too, so a template without thumbnails gets none.
  if (gallery_->IsCreateImagePages() && !noThumbnails_) {
    CreateImagePages();
  }
  if (isFrameset_) {
    CreateFrameset();
  }
}

void TPageGenerator::Prepare() {
  templateFolder_ = TemplatesRoot() + "/" + gallery_->Template();
  std::error_code unreadable;  // a folder that cannot be looked into has no frameset
  isFrameset_ = std::filesystem::is_regular_file(templateFolder_ + "/frameset.html", unreadable);
  const long long perPage = PicturesPerPage();
  // Rounded-up division: 25 pictures on 4 × 3 = 12 per page give (25 + 11) / 12 = 3 pages, and no
  // pictures give 0. PicturesPerPage is at least 1.
  pageCount_ = int((ImageCount() + perPage - 1) / perPage);
  // Sized afresh each run, so entries from an earlier gallery do not remain.
  unreadable_.assign(std::size_t(ImageCount()), std::nullopt);
  unwritten_.clear();
  NamePictures();

  std::vector<std::string> untouchable;
  for (int i = 0; i < ImageCount(); ++i) {
    untouchable.push_back(PictureFileName(i));
  }
  // Every picture, the background image and each template file go to the guard, so no step writes
  // over them.
  untouchable.push_back(gallery_->BackgroundImage());
  for (const std::string& file : TFileFolder(templateFolder_, fkFiles)) {
    untouchable.push_back(file);
  }
  guard_.Reset(OutputPath(), untouchable);

  // Values from an earlier run are cleared. pageCount_ must already be set, because last_page is
  // derived from it.
  pageTemplate_.Properties().Clear();
  SetCommonProperties();
}

// Each picture's files, the same in every run whatever the gallery's order.
void TPageGenerator::NamePictures() {
  std::vector<TNamedPicture> pictures;
  for (int i = 0; i < ImageCount(); ++i) pictures.push_back({PictureFileName(i), IsInImagesFolder(i)});
  const TPicGallery& g = *gallery_;
  names_ = PublishedNames({g.IconsFolder(), g.ImagesFolder(), g.IconPrefix(), IsConverting()}, pictures);
}

void TPageGenerator::SetCommonProperties() {
  const TPicGallery& g = *gallery_;
  // The caption and link style may come from an older gallery in the Western code page, so they
  // are turned into UTF-8 first.
  SetValue("caption", GalleryTextAsUtf8(g.Caption()));
  SetValue("first_page", PathToUrl(GetPageName(1)));
  SetValue("last_page", PathToUrl(GetPageName(pageCount_)));
  SetValue("col_spacing", std::to_string(g.ColSpacing()));
  SetValue("row_spacing", std::to_string(g.RowSpacing()));
  SetValue("table_style", TableStyle(g));
  SetValue("cell_style", CellStyle(g));
  SetValue("link_color", ColorToHtml(g.LinkColor()));
  SetValue("alink_color", ColorToHtml(g.ActiveLinkColor()));
  SetValue("vlink_color", ColorToHtml(g.VisitedLinkColor()));
  SetValue("text_color", ColorToHtml(g.TextColor()));
  SetValue("bgcolor", ColorToHtml(g.BackgroundColor()));
  // Only the file name of the background image goes into the pages.
  SetValue("bgimage", PathToUrl(FileNamePart(g.BackgroundImage())));
  SetValue("link_style", GalleryTextAsUtf8(g.PageLinkStyle()));
  SetValue("link_size", LinkSizeStyle(g.LinkSize()));
}

void TPageGenerator::CreateFolders() const {
  // An empty output folder is rejected before anything is created.
  if (gallery_->OutputFolder().empty()) {
    throw Exception("Unable to create directory");
  }
  std::error_code ignored;
  std::filesystem::create_directories(ExpandHomeFolder(gallery_->OutputFolder()), ignored);
  for (const std::string& folder :
       {gallery_->ImagesFolder(), gallery_->IconsFolder(), gallery_->PagesFolder()}) {
    // Only subfolders that guard_.IsInside accepts are created; creation errors are ignored here.
    if (!folder.empty() && guard_.IsInside(SubFolderPath(folder))) {
      std::filesystem::create_directories(SubFolderPath(folder), ignored);
    }
  }
}

bool TPageGenerator::IsNoThumbnails() const {
  return ReadFileBytes(templateFolder_ + "/page.html").find("<!--no_thumbnails-->") !=
         std::string::npos;
}

void TPageGenerator::DoProgress(const std::string& msg, int index, int total) {
  if (!OnProgress) {
    return;
  }
  bool cancel = false;
  // The product is taken in 64 bits so that a large index cannot overflow int: index 3 of 8
  // reports 37.
  OnProgress(*this, msg, int(static_cast<long long>(index) * 100 / total), cancel);
  if (cancel) {
    // Publish catches this and ends the run normally.
    throw ERunInterrupt();
  }
}

void TPageGenerator::SetValue(const std::string& name, const std::string& value) {
  pageTemplate_.Properties().SetValue(name, value);
}

std::string TPageGenerator::OutputPath() const { return OutputPathOf(*gallery_); }

std::string TPageGenerator::SubFolderPath(const std::string& folder) const {
  // An empty folder name means the output folder itself.
  return folder.empty() ? OutputPath() : OutputPath() + AddBackslash(folder);
}

int TPageGenerator::ImageCount() const { return gallery_->GetImageCount(); }

const std::string& TPageGenerator::PictureFileName(int index) const {
  return gallery_->GetImageFile(index)->FileName;
}

// A grid of fewer than one row or column (possible only in a hand-edited
// gallery file) counts as one, so that the page count stays defined.
int TPageGenerator::RowCount() const { return std::max(gallery_->RowCount(), 1); }

int TPageGenerator::ColCount() const { return std::max(gallery_->ColCount(), 1); }

long long TPageGenerator::PicturesPerPage() const {
  // Multiplied in 64 bits so that large hand-edited grid sizes cannot overflow int.
  return static_cast<long long>(RowCount()) * ColCount();
}

}  // namespace tessalune
