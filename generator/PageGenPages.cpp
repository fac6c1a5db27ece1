// SPDX-License-Identifier: GPL-3.0-or-later
// The page steps of a publish: thumbnail pages, picture pages, the frameset,
// and the names and links they carry.
#include "AsciiText.h"
#include "FileLib.h"
#include "GalleryProp.h"
#include "GalleryText.h"
#include "PageGen.h"

namespace tessalune {
namespace {

// A link to a published page, given by its file name, with a link text of
// the gallery's.
std::string Link(const std::string& page, const std::string& text) {
  return "<a href=\"" + PathToUrl(page) + "\">" + GalleryTextAsUtf8(text) + "</a>";
}

// The relative link from the pages folder to a sub-folder of the output.
std::string FolderPrefix(const std::string& up, const std::string& folder) {
  // AddSlash adds "/" only when it is missing. With up "../", folder "images" gives "../images/";
  // an empty folder, meaning the files lie in the output folder itself, gives just "../".
  return folder.empty() ? up : up + AddSlash(folder);
}

}  // namespace

// Page 1 takes the gallery's first page name only without a frameset, because CreateFrameset saves
// the frameset under that name. With a frameset, page 1 is "page_1.html", like every other page n.
std::string TPageGenerator::GetPageName(int n) const {
  if (n == 1 && !isFrameset_) {
    return gallery_->FirstPageName();
  }
  return "page_" + std::to_string(n) + ".html";
}

std::string TPageGenerator::GetPrevPageName(int n) const {
  // Wraps around: with 4 pages, page 1's previous page is page 4.
  return GetPageName(n > 1 ? n - 1 : pageCount_);
}

std::string TPageGenerator::GetNextPageName(int n) const {
  return GetPageName(n < pageCount_ ? n + 1 : 1);
}

// Takes a zero-based picture index and names the page one-based: index 0 gives "image_1.html".
std::string TPageGenerator::GetImagePageName(int i) {
  return "image_" + std::to_string(i + 1) + ".html";
}

std::string TPageGenerator::GetPrevImagePageName(int i) const {
  // Index 0 wraps to the last picture's page: with 10 pictures, "image_10.html".
  return GetImagePageName(i > 0 ? i - 1 : ImageCount() - 1);
}

std::string TPageGenerator::GetNextImagePageName(int i) const {
  return GetImagePageName(i < ImageCount() - 1 ? i + 1 : 0);
}

std::string TPageGenerator::MakeTitle(const std::string& title, const std::string& kind, int number,
                                      int count) {
  // The " - " goes in only when the title has non-blank text: "Trip", "Page", 2, 5 gives "Trip -
  // Page 2 of 5", and an empty title gives "Page 2 of 5".
  return title + (Trim(title).empty() ? "" : " - ") + kind + " " + std::to_string(number) + " of " +
         std::to_string(count);
}

std::string TPageGenerator::GetPageLinks(int current) const {
  const TPicGallery& g = *gallery_;
  if (!g.ShowPageLink()) {
    return "";
  }
  // An empty separator setting falls back to one space between the numbers.
  const std::string separator =
      g.BetweenPageLink().empty() ? " " : GalleryTextAsUtf8(g.BetweenPageLink());
  const std::string style = Trim(g.PageLinkStyle()).empty()
                                ? ""
                                : "style=\"" + GalleryTextAsUtf8(g.PageLinkStyle()) + "\"";
  const std::string before = GalleryTextAsUtf8(g.BeforePageLink());
  const std::string after = GalleryTextAsUtf8(g.AfterPageLink());
  std::string bar;
  // With 3 pages, current 2, before "[" and after "]": a link "[1]", the plain "[2]", a link
  // "[3]", with separators only between them.
  for (int k = 1; k <= pageCount_; ++k) {
    const std::string label = before + std::to_string(k) + after;
    if (k != current) {
      bar += "<a " + style + " href=\"" + PathToUrl(GetPageName(k)) + "\">" + label + "</a>";
    } else {
      // The current page is never a link; without a style it is the bare label.
      bar += style.empty() ? label : "<span " + style + ">" + label + "</span>";
    }
    if (k < pageCount_) {
      bar += separator;
    }
  }
  return bar;
}

std::string TPageGenerator::UpPrefix() const {
  // A non-empty pages folder puts the pages one folder below the output, so links to the picture
  // folders climb with "../".
  return gallery_->PagesFolder().empty() ? "" : "../";
}

std::string TPageGenerator::ImageLinkPrefix() const {
  return FolderPrefix(UpPrefix(), gallery_->ImagesFolder());
}

std::string TPageGenerator::IconLinkPrefix() const {
  return FolderPrefix(UpPrefix(), gallery_->IconsFolder());
}

void TPageGenerator::SetHomeLink(bool show, const std::string& address, const std::string& text) {
  std::string link;
  if (show) {
    // In a frameset, target _top makes the home page replace the whole frameset rather than one
    // frame. Clear empties only the output, so the table keeps this value for every page of the
    // template.
    link = (isFrameset_ ? "<a target=\"_top\" " : "<a ") +
           ("href=\"" + GalleryTextAsUtf8(address) + "\">") + GalleryTextAsUtf8(text) + "</a>";
  }
  SetValue("home_link", link);
}

void TPageGenerator::CreatePages() {
  LoadTemplate("page.html");
  SetHomeLink(gallery_->IsThHomeLink(), gallery_->ThHomeLinkAddr(), gallery_->ThHomeLink());
  for (int n = 1; n <= pageCount_; ++n) {
    CreatePage(n);
    DoProgress("Creating pages", n, pageCount_);
  }
}

void TPageGenerator::CreatePage(int n) {
  const TPicGallery& g = *gallery_;
  // SaveToFile leaves Output as it was, so the previous page's text must go before this page is
  // built.
  pageTemplate_.Clear();
  SetValue("title", NameToHtml(MakeTitle(GalleryTextAsUtf8(g.Title()), "Page", n, pageCount_)));
  SetValue("page_index", std::to_string(n));
  SetValue("page_count", std::to_string(pageCount_));
  SetValue("prev_page", PathToUrl(GetPrevPageName(n)));
  // Page 1 gets no previous link and the last page no next link, while prev_page and next_page
  // still name the wrapped-around pages.
  SetValue("prev_link", g.IsThPrevLink() && n != 1 ? Link(GetPrevPageName(n), g.ThPrevLink()) : "");
  SetValue("next_page", PathToUrl(GetNextPageName(n)));
  SetValue("next_link",
           g.IsThNextLink() && n != pageCount_ ? Link(GetNextPageName(n), g.ThNextLink()) : "");
  SetValue("pages", pageCount_ < 2 ? "" : GetPageLinks(n));
  pageTemplate_.AddSection(tsHead);

  // First picture on page n: with 12 pictures per page, page 3 starts at index 24.
  long long index = (n - 1) * PicturesPerPage();
  // Rows and cells stop when the pictures run out, so the last page gets no empty cells: 5
  // pictures with 4 columns give a full row and a row of one cell.
  for (int row = 0; row < RowCount() && index < ImageCount(); ++row) {
    pageTemplate_.AddSection(tsRowStart);
    for (int col = 0; col < ColCount() && index < ImageCount(); ++col) {
      // AddSection fills the placeholders from the table as it stands, so the cell's values must
      // be set first.
      SetCellProperties(int(index));
      pageTemplate_.AddSection(tsCell);
      ++index;
    }
    pageTemplate_.AddSection(tsRowEnd);
  }
  pageTemplate_.AddSection(tsTail);
  SavePage(GetPageName(n), !g.HideBanner());
}

void TPageGenerator::SetCellProperties(int index) {
  const TImageFile& picture = *gallery_->GetImageFile(index);
  const TPublishedName& names = names_[std::size_t(index)];
  // A thumbnail leads to the picture's own page when image pages are made and thumbnails exist,
  // otherwise straight to the published picture file.
  const std::string href = PathToUrl(gallery_->IsCreateImagePages() && !noThumbnails_
                                         ? GetImagePageName(index)
                                         : ImageLinkPrefix() + names.Image);
  SetValue("image_href", href);
  // Set while filling the first cell of page 1; the table keeps it for every later section.
  if (index == 0) {
    SetValue("first_image", href);
  }
  SetValue("th_href", PathToUrl(IconLinkPrefix() + names.Thumbnail));
  SetValue("image_filename", NameToHtml(names.Shown));
  SetValue("image_caption", gallery_->ShowIconCaption()
                                ? "<br>" + TextToHtml(GalleryTextAsUtf8(picture.Caption))
                                : "");
  // WorkFileName is set by CopyImages, so the pages must be made after the pictures.
  SetValue("image_size", FormatFileSize(FileSizeOf(picture.WorkFileName)));
}

void TPageGenerator::CreateImagePages() {
  LoadTemplate("image.html");
  SetHomeLink(gallery_->IsImHomeLink(), gallery_->ImHomeLinkAddr(), gallery_->ImHomeLink());
  for (int i = 0; i < ImageCount(); ++i) {
    CreateImagePage(i);
    DoProgress("Creating image pages", i, ImageCount());
  }
}

void TPageGenerator::CreateImagePage(int index) {
  const TPicGallery& g = *gallery_;
  const TImageFile& picture = *g.GetImageFile(index);
  const int count = ImageCount();
  // The thumbnail page holding this picture: with 12 per page, index 25 gives 25 / 12 = 2, so page
  // 3.
  const int thumbnailPage = int(index / PicturesPerPage()) + 1;
  pageTemplate_.Clear();
  SetValue("title", NameToHtml(MakeTitle(GalleryTextAsUtf8(g.Title()), "Image", index + 1, count)));
  SetValue("image_index", std::to_string(index + 1));
  SetValue("image_count", std::to_string(count));
  SetValue("image_filename", NameToHtml(names_[std::size_t(index)].Shown));
  SetValue("image_caption",
           g.ShowImageCaption() ? TextToHtml(GalleryTextAsUtf8(picture.Caption)) : "");
  SetValue("prev_image", PathToUrl(GetPrevImagePageName(index)));
  SetValue("prev_link",
           g.IsImPrevLink() && index != 0 ? Link(GetPrevImagePageName(index), g.ImPrevLink()) : "");
  SetValue("next_image", PathToUrl(GetNextImagePageName(index)));
  SetValue("next_link", g.IsImNextLink() && index != count - 1
                            ? Link(GetNextImagePageName(index), g.ImNextLink())
                            : "");
  SetValue("image_href", PathToUrl(ImageLinkPrefix() + names_[std::size_t(index)].Image));
  SetValue("th_page", PathToUrl(GetPageName(thumbnailPage)));
  SetValue("thumb_link",
           g.IsImThumbLink() ? Link(GetPageName(thumbnailPage), g.ImThumbLink()) : "");
  // Picture pages use only the head section.
  pageTemplate_.AddSection(tsHead);
  SavePage(GetImagePageName(index), !g.HideBanner());
}

void TPageGenerator::CreateFrameset() {
  // Set before loading, which works because LoadFromFile keeps the Properties table.
  SetValue("title", NameToHtml(GalleryTextAsUtf8(gallery_->Title())));
  LoadTemplate("frameset.html");
  pageTemplate_.Clear();
  pageTemplate_.AddSection(tsHead);
  // Saved under the name that page 1 gives up in frameset mode, and never with the banner.
  SavePage(gallery_->FirstPageName(), false);
}

void TPageGenerator::LoadTemplate(const std::string& name) {
  pageTemplate_.LoadFromFile(templateFolder_ + "/" + name);
}

// Pages are written only inside the output folder and never over a file the
// run reads from.
void TPageGenerator::SavePage(const std::string& name, bool withBanner) {
  const std::string target = SubFolderPath(gallery_->PagesFolder()) + name;
  // A target the guard refuses raises the same error as a file that cannot be created, so a
  // refused page stops the publish, unlike CopyOneFile, which skips it.
  if (!guard_.MayWrite(target)) {
    throw EFCreateError(Format("Cannot create file %s", target.c_str()));
  }
  pageTemplate_.SaveToFile(target, withBanner);
}

}  // namespace tessalune
