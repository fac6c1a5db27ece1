// SPDX-License-Identifier: GPL-3.0-or-later
// Which control of the publishing dialog shows and stores which setting of
// the gallery.
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "EditLib.h"
#include "GalleryProp.h"
#include "PublicDlg.h"
#include "ShownText.h"

namespace tessalune {
namespace {

using TTextGetter = const std::string& (TPicGallery::*)() const;
using TTextSetter = void (TPicGallery::*)(const std::string&);
using TNumberGetter = std::int32_t (TPicGallery::*)() const;
using TNumberSetter = void (TPicGallery::*)(std::int32_t);
using TFlagGetter = bool (TPicGallery::*)() const;
using TFlagSetter = void (TPicGallery::*)(bool);

// Shown as ShownText reads it; stored back as the bytes it came as while the
// edit still shows the text it was given.
template <class Link>
Link TextLink(QLineEdit* edit, TTextGetter get, TTextSetter set) {
  // The load and save lambdas are separate closures, so the record of what was given is shared
  // through this pointer, which both capture by value. On load, Give keeps the gallery's bytes and
  // the edit's text. On save, Taken hands back those bytes if the edit still shows that text, or
  // else the edit's text as UTF-8.
  const auto given = std::make_shared<TGivenText>();
  // The Link is brace-built from a load function and then a save function. Reading edit->text()
  // back after setText, rather than reusing ShownText's result, records the text exactly as the
  // edit holds it, so an untouched edit compares equal in Taken.
  return {[=](const TPicGallery& g) {
            edit->setText(ShownText((g.*get)()));
            given->Give((g.*get)(), edit->text());
          },
          [=](TPicGallery& g) { (g.*set)(given->Taken(edit->text())); }};
}

// Shown as decimal text, whatever the bounds; read back clamped to them.
template <class Link>
Link NumberLink(TNaturalEdit* edit, TNumberGetter get, TNumberSetter set) {
  // The edit and both member pointers are captured by value, so the link does not depend on the
  // arguments outliving this call. What the edit's Value returns goes to the setter unchanged.
  return {[=](const TPicGallery& g) { edit->SetValue((g.*get)()); },
          [=](TPicGallery& g) { (g.*set)(edit->Value()); }};
}

// A colour travels as the same int32 as a number setting, so it shares the number getter and
// setter types. Only the control's SetColor and Color pair differs.
template <class Link>
Link ColorLink(TColorEdit* box, TNumberGetter get, TNumberSetter set) {
  return {[=](const TPicGallery& g) { box->SetColor((g.*get)()); },
          [=](TPicGallery& g) { (g.*set)(box->Color()); }};
}

// The box's checked state mirrors the bool setting in both directions. No conversion happens
// either way.
template <class Link>
Link FlagLink(QCheckBox* box, TFlagGetter get, TFlagSetter set) {
  return {[=](const TPicGallery& g) { box->setChecked((g.*get)()); },
          [=](TPicGallery& g) { (g.*set)(box->isChecked()); }};
}

}  // namespace

// The getter and the setter of a setting; the setters of the five folder and
// file names trim their text.
#define SETTING(Name) &TPicGallery::Name, &TPicGallery::Set##Name

// In the order of the pages' tables. The template, chosen from the list of
// template folders, is loaded by LoadFromGallery itself.
void TfrmPublic::LinkSettings() {
  using L = TSettingLink;
  // Assigning replaces any links built before. Each entry is a {Load, Save} pair. LoadFromGallery
  // skips a null Load, but SaveToGallery calls every Save unchecked, so every entry needs a Save.
  // The template entry is the only one with no Load.
  settingLinks_ = {
      TextLink<L>(edtOutFolder, SETTING(OutputFolder)),
      TextLink<L>(edtIconsFolder, SETTING(IconsFolder)),
      TextLink<L>(edtPagesFolder, SETTING(PagesFolder)),
      TextLink<L>(edtImagesFolder, SETTING(ImagesFolder)),
      TextLink<L>(edtIconPrefix, SETTING(IconPrefix)),
      TextLink<L>(edtFirstPageName, SETTING(FirstPageName)),
      {[this](const TPicGallery& g) {
         // Both radio buttons are set explicitly, the cleared one first. Saving reads only
         // rbnOverrideFiles, so its state alone decides the flag.
         rbnNotOverrideFiles->setChecked(!g.OverrideFiles());
         rbnOverrideFiles->setChecked(g.OverrideFiles());
       },
       [this](TPicGallery& g) { g.SetOverrideFiles(rbnOverrideFiles->isChecked()); }},
      FlagLink<L>(cbxLaunch, SETTING(LaunchBrouser)),
      {nullptr, [this](TPicGallery& g) { g.SetTemplate(cbxTemplates->currentText().toStdString()); }},
      NumberLink<L>(edtIconWidth, SETTING(IconWidth)),
      NumberLink<L>(edtIconHeight, SETTING(IconHeight)),
      NumberLink<L>(edtIconQuality, SETTING(IconQuality)),
      NumberLink<L>(edtColCount, SETTING(ColCount)),
      NumberLink<L>(edtRowCount, SETTING(RowCount)),
      NumberLink<L>(edtCellsPadding, SETTING(CellsPadding)),
      NumberLink<L>(edtCellsSpacing, SETTING(CellsSpacing)),
      FlagLink<L>(cbxCellWidth, SETTING(IsCellWidth)),
      NumberLink<L>(edtCellWidth, SETTING(ColSpacing)),
      FlagLink<L>(cbxCellHeigth, SETTING(IsCellHeight)),
      NumberLink<L>(edtCellHeight, SETTING(RowSpacing)),

      ColorLink<L>(cetLink, SETTING(LinkColor)),
      ColorLink<L>(cetActiveLink, SETTING(ActiveLinkColor)),
      ColorLink<L>(cetVisitedLink, SETTING(VisitedLinkColor)),
      ColorLink<L>(cetText, SETTING(TextColor)),
      ColorLink<L>(cetBackground, SETTING(BackgroundColor)),
      {[this](const TPicGallery& g) { SetBackImageName(g.BackgroundImage()); },
       [this](TPicGallery& g) { g.SetBackgroundImage(backImageName_); }},
      {[this](const TPicGallery& g) { SelectLinkSize(g.LinkSize()); },
       [this](TPicGallery& g) { g.SetLinkSize(cbxLinkSize->currentIndex()); }},
      ColorLink<L>(cetLightBorderColor, SETTING(LightBorderColor)),
      ColorLink<L>(cetDarkBorderColor, SETTING(DarkBorderColor)),
      NumberLink<L>(edtIconBorder, SETTING(IconBorder)),
      FlagLink<L>(cbxTableColor, SETTING(IsTableColor)),
      ColorLink<L>(cetTableColor, SETTING(TableColor)),

      FlagLink<L>(cbxImageResize, SETTING(ImageResize)),
      FlagLink<L>(cbxConvertImages, SETTING(IsConvertImages)),
      FlagLink<L>(cbxCreateImagePages, SETTING(IsCreateImagePages)),
      NumberLink<L>(edtImageQuality, SETTING(ImageQuality)),
      NumberLink<L>(edtImageWidth, SETTING(ImageWidth)),
      NumberLink<L>(edtImageHeight, SETTING(ImageHeight)),

      TextLink<L>(edtTitle, SETTING(Title)),
      TextLink<L>(edtCaption, SETTING(Caption)),
      FlagLink<L>(cbxShowIconCaption, SETTING(ShowIconCaption)),
      FlagLink<L>(cbxShowImageCaption, SETTING(ShowImageCaption)),
      FlagLink<L>(cbxHideBanner, SETTING(HideBanner)),

      FlagLink<L>(cbxThHomeLink, SETTING(IsThHomeLink)),
      TextLink<L>(edtThHomeLink, SETTING(ThHomeLink)),
      TextLink<L>(edtThHomeLinkAddress, SETTING(ThHomeLinkAddr)),
      FlagLink<L>(cbxThPrevLink, SETTING(IsThPrevLink)),
      TextLink<L>(edtThPrevLink, SETTING(ThPrevLink)),
      FlagLink<L>(cbxThPageLink, SETTING(ShowPageLink)),
      TextLink<L>(edtThPageLink, SETTING(BetweenPageLink)),
      FlagLink<L>(cbxThNextLink, SETTING(IsThNextLink)),
      TextLink<L>(edtThNextLink, SETTING(ThNextLink)),
      FlagLink<L>(cbxImHomeLink, SETTING(IsImHomeLink)),
      TextLink<L>(edtImHomeLink, SETTING(ImHomeLink)),
      TextLink<L>(edtImHomeLinkAddress, SETTING(ImHomeLinkAddr)),
      FlagLink<L>(cbxImPrevLink, SETTING(IsImPrevLink)),
      TextLink<L>(edtImPrevLink, SETTING(ImPrevLink)),
      FlagLink<L>(cbxImThumbLink, SETTING(IsImThumbLink)),
      TextLink<L>(edtImThumbLink, SETTING(ImThumbLink)),
      FlagLink<L>(cbxImNextLink, SETTING(IsImNextLink)),
      TextLink<L>(edtImNextLink, SETTING(ImNextLink)),
  };
}

#undef SETTING

// A check box whose state changes runs its handler, as a click does; the
// template list is built anew, and the screenshot follows the selection.
void TfrmPublic::LoadFromGallery() {
  // Links load in list order. A null Load, as the template entry has, is skipped.
  for (const TSettingLink& link : settingLinks_)
    if (link.Load) link.Load(*Gallery);
  // The list is filled before SelectTemplate, since the selection can only pick an entry that is
  // already there.
  FillTemplateList();
  SelectTemplate(Gallery->Template());
  // Runs the change handler directly so that what follows the selection is brought up to date even
  // when the selection did not change.
  cbxTemplatesChange();
  // Disabled only after every control has been set, so both buttons end disabled whatever the
  // loading did to them.
  btnApply->setEnabled(false);
  btnReset->setEnabled(false);
}

// Writes every control back into the gallery through its link's Save, in list order. Apply and
// Reset are then disabled because the gallery now holds what the dialog shows.
void TfrmPublic::SaveToGallery() {
  for (const TSettingLink& link : settingLinks_) link.Save(*Gallery);
  btnApply->setEnabled(false);
  btnReset->setEnabled(false);
}

}  // namespace tessalune
