// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtUserPrompt.h"

#include <array>
#include <initializer_list>
#include <utility>

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "Application.h"
#include "BreakingTextLayout.h"
#include "PicturePreview.h"

namespace tessalune {
namespace {

// One row per button: its flag, its caption with & marking the mnemonic letter, and the modal
// result MessageDlg returns when it is clicked.
struct TButtonKind {
  TMsgDlgBtn Button;
  const char* Caption;
  TModalResult Result;
};

// Every button in the dialog's order, with its caption and answer. Help has
// no help to show yet and answers mrNone.
constexpr std::array<TButtonKind, 11> kButtons{{
    {mbYes, "&Yes", mrYes},
    {mbNo, "&No", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Cancel", mrCancel},
    {mbAbort, "&Abort", mrAbort},
    {mbRetry, "&Retry", mrRetry},
    {mbIgnore, "&Ignore", mrIgnore},
    {mbAll, "&All", mrAll},
    {mbNoToAll, "N&o to All", mrNoToAll},
    {mbYesToAll, "Yes to &All", mrYesToAll},
    {mbHelp, "&Help", mrNone},
}};

// The window title for a message kind. mtCustom, like any value not listed, falls through to the
// application's title.
QString KindCaption(TMsgDlgType kind) {
  switch (kind) {
    case TMsgDlgType::mtWarning:
      return "Warning";
    case TMsgDlgType::mtError:
      return "Error";
    case TMsgDlgType::mtInformation:
      return "Information";
    case TMsgDlgType::mtConfirmation:
      return "Confirm";
    case TMsgDlgType::mtCustom:
      break;
  }
  return TApplication::Title();
}

// The icon for a message kind. mtCustom falls through to no icon.
QMessageBox::Icon KindIcon(TMsgDlgType kind) {
  switch (kind) {
    case TMsgDlgType::mtWarning:
      return QMessageBox::Warning;
    case TMsgDlgType::mtError:
      return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
      return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
      return QMessageBox::Question;
    case TMsgDlgType::mtCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

// The first of candidates that buttons holds, or 0.
TMsgDlgButtons FirstOf(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> candidates) {
  // Candidates are tried in their given order against the bit set. For example, buttons Yes|No
  // with candidates {mbOK, mbYes, mbRetry} give mbYes. If no candidate is present, the result is
  // 0.
  for (const TMsgDlgBtn candidate : candidates)
    if ((buttons & candidate) != 0) return candidate;
  return 0;
}

// A message box wraps its text at the blanks and is never wider than the
// screen allows, so a file name or path without blanks that is wider than
// the box would run past its edge: its text, selectable, is laid out so that
// such a word breaks between its characters, and every other word stays whole.
void SetPlainText(QMessageBox& box, const std::string& message) {
  // Plain text keeps characters such as < or & from being read as rich-text markup.
  box.setTextFormat(Qt::PlainText);
  // Selection is added to the box's existing interaction flags rather than replacing them.
  box.setTextInteractionFlags(box.textInteractionFlags() | Qt::TextSelectableByMouse);
  box.setText(QString::fromStdString(message));
  // The label is looked up by the object name QMessageBox gives its own text label.
  BreakLongWords(box.findChild<QLabel*>("qt_msgbox_label"));
}

// A message box that tells the close box apart from the button it would
// press, and that can centre itself on the screen.
class TMessageBox final : public QMessageBox {
public:
  // The base is built with empty text and no buttons. The constructor body sets the text, and
  // MessageDlg adds the buttons.
  TMessageBox(const TMessageDlgRequest& request, QWidget* parent)
      : QMessageBox(KindIcon(request.Kind), KindCaption(request.Kind), QString(), NoButton, parent),
        screenCenter_(request.ScreenCenter) {
    SetPlainText(*this, request.Message);
  }

  bool ClosedByBox() const { return closedByBox_; }

protected:
  // The base handler is not called. The flag alone tells MessageDlg that the box was closed rather
  // than a button chosen.
  void closeEvent(QCloseEvent* event) override {
    closedByBox_ = true;
    event->accept();
  }

  // The base runs first so the box has its final size. Then its frame, title bar included, is
  // centred on the screen's available area.
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (!screenCenter_) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
  }

private:
  bool screenCenter_;
  bool closedByBox_ = false;
};

// A modal dialog already open is preferred so that the new dialog stacks above it. With neither a
// modal widget nor an active window, the result is null and the dialog has no parent.
QWidget* DialogParent() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : QApplication::activeWindow();
}

void SetUpFileDialog(QFileDialog& dialog, const TFileDialogRequest& request) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (!request.Title.empty()) dialog.setWindowTitle(QString::fromStdString(request.Title));
  const QStringList filters = FileDialogNameFilters(request.Filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1. Anything out of range selects the first filter; for example, 0
    // gives -1, and 3 with two filters gives 2, both of which fall back to filter 0.
    const int index = request.FilterIndex - 1;
    dialog.selectNameFilter(filters.value(index >= 0 && index < filters.size() ? index : 0));
  }
  // The default suffix is set even when DefaultExt is empty.
  dialog.setDefaultSuffix(QString::fromStdString(request.DefaultExt));
  if (!request.InitialDir.empty()) dialog.setDirectory(QString::fromStdString(request.InitialDir));
  if (!request.FileName.empty()) dialog.selectFile(QString::fromStdString(request.FileName));
}

// The open-picture dialog's preview pane beside the files: the picture of
// the file under the cursor, made off the interface thread; nothing for a
// folder.
void AddPicturePreview(QFileDialog& dialog) {
  // The pane and its layout are children of the dialog and go with it.
  auto* pane = new QFrame(&dialog);
  pane->setObjectName("pnlPicturePreview");
  pane->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  pane->setMinimumSize(180, 180);
  auto* preview = new TPicturePreview(pane);
  preview->setObjectName("imgPicturePreview");
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(preview);
  // In a grid layout, the pane becomes a new rightmost column spanning every existing row.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
  else
    dialog.layout()->addWidget(pane);
  // Using the preview as the connection's context ends the connection when the preview is
  // destroyed.
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
    preview->SetFileName(QFileInfo(path).isFile() ? path.toStdString() : std::string());
  });
}

// Patterns are split at ';', empty ones are dropped, and each is trimmed; "*.*" becomes "*". For
// example, "Pictures" with "*.jpg; *.png" gives "Pictures (*.jpg *.png)".
QString NameFilter(const QString& description, const QString& patterns) {
  QStringList globs;
  for (const QString& pattern : patterns.split(';', Qt::SkipEmptyParts)) {
    const QString glob = pattern.trimmed();
    globs.append(glob == "*.*" ? "*" : glob);
  }
  return description + " (" + globs.join(' ') + ")";
}

}  // namespace

// The filter alternates description and patterns, separated by '|'. An odd part left over at the
// end is dropped. For example, "Text|*.txt|All|*.*" gives "Text (*.txt)" and "All (*)".
QStringList FileDialogNameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) filters.append(NameFilter(parts[i], parts[i + 1]));
  return filters;
}

// Installs this object as the prompt and keeps the one it replaced. The destructor puts that one
// back, so prompts must be destroyed in the reverse order of their creation.
TQtUserPrompt::TQtUserPrompt() : previous_(SetUserPrompt(this)) {}

TQtUserPrompt::~TQtUserPrompt() { SetUserPrompt(previous_); }

TModalResult TQtUserPrompt::MessageDlg(const TMessageDlgRequest& request) {
  TMessageBox box(request, DialogParent());
  // The requested default counts only if it is among the buttons. Otherwise the first of OK, Yes
  // and Retry present is used; Escape maps to the first of Cancel, No and OK present.
  const TMsgDlgButtons defaultButton = (request.Buttons & request.DefaultButton) != 0
                                           ? request.DefaultButton
                                           : FirstOf(request.Buttons, {mbOK, mbYes, mbRetry});
  const TMsgDlgButtons escapeButton = FirstOf(request.Buttons, {mbCancel, mbNo, mbOK});
  std::vector<std::pair<const QAbstractButton*, TModalResult>> answers;
  for (const TButtonKind& kind : kButtons) {
    if ((request.Buttons & kind.Button) == 0) continue;
    // One role for all keeps the buttons in the dialog's order on every desktop.
    QPushButton* button = box.addButton(kind.Caption, QMessageBox::ActionRole);
    if (kind.Button == defaultButton) box.setDefaultButton(button);
    if (kind.Button == escapeButton) box.setEscapeButton(button);
    answers.emplace_back(button, kind.Result);
  }
  box.exec();
  // Closing through the close box, like a click on no known button, answers mrCancel.
  if (box.ClosedByBox()) return mrCancel;
  for (const auto& [button, result] : answers)
    if (button == box.clickedButton()) return result;
  return mrCancel;
}

void TQtUserPrompt::ShowErrorMessage(const std::string& text) {
  // Has a single OK button and the application's title.
  QMessageBox box(QMessageBox::Critical, TApplication::Title(), QString(), QMessageBox::Ok, DialogParent());
  SetPlainText(box, text);
  box.exec();
}

bool TQtUserPrompt::OpenDialog(const TFileDialogRequest& request, std::vector<std::string>& files) {
  QFileDialog dialog(DialogParent());
  SetUpFileDialog(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Multi-select asks for existing files whatever FileMustExist says.
  dialog.setFileMode(request.AllowMultiSelect ? QFileDialog::ExistingFiles
                     : request.FileMustExist  ? QFileDialog::ExistingFile
                                              : QFileDialog::AnyFile);
  if (request.PicturePreview) AddPicturePreview(dialog);
  // On cancel, files is left as the caller passed it.
  if (dialog.exec() != QDialog::Accepted) return false;
  files.clear();
  for (const QString& file : dialog.selectedFiles()) files.push_back(file.toStdString());
  // An accepted dialog with nothing selected still returns false.
  return !files.empty();
}

bool TQtUserPrompt::SaveDialog(const TFileDialogRequest& request, std::string& fileName) {
  QFileDialog dialog(DialogParent());
  SetUpFileDialog(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Overwrite confirmation is on exactly when OverwritePrompt is set.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
  // On false, fileName is left unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = dialog.selectedFiles().front().toStdString();
  return true;
}

}  // namespace tessalune
