// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptionEdit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "DialogButtons.h"
#include "ShownText.h"

namespace tessalune {
namespace {

bool IsEnter(const QKeyEvent& key) {
  // Key_Enter is the keypad key; Key_Return is the main one.
  return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

}  // namespace

std::string CrLfLineBreaks(const std::string& Text) {
  std::string result;
  result.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    // A CR followed by LF is one break, and any other CR or LF is a break of its own. For example,
    // "a\r\rb\n" becomes "a\r\n\r\nb\r\n".
    if (c == '\r' || c == '\n') {
      result += "\r\n";
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    } else {
      result += c;
    }
  }
  return result;
}

TfrmCaptionEditor::TfrmCaptionEditor(QWidget* Owner)
    : QDialog(Owner),
      mmCaption(new QPlainTextEdit),
      btnOK(new QPushButton("OK")),
      btnCancel(new QPushButton("Cancel")) {
  setObjectName("frmCaptionEditor");
  setWindowTitle("Image description");
  mmCaption->setObjectName("mmCaption");
  mmCaption->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves the focus instead of being typed into the description.
  mmCaption->setTabChangesFocus(true);
  mmCaption->installEventFilter(this);
  btnOK->setObjectName("btnOK");
  btnCancel->setObjectName("btnCancel");
  for (QPushButton* button : {btnOK, btnCancel}) {
    // The buttons take focus only on a click and are not auto-default, so Enter reaches the memo's
    // event filter and is not taken by a default button.
    button->setFocusPolicy(Qt::ClickFocus);
    button->setAutoDefault(false);
  }
  QHBoxLayout* buttons = NewOkCancelRow(*this, btnOK, btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mmCaption, 1);
  layout->addLayout(buttons);
  resize(392, 222);
  mmCaption->setFocus();
}

void TfrmCaptionEditor::SetDescription(const std::string& Text) {
  const std::string given = CrLfLineBreaks(Text);
  // The memo holds LF breaks, so each CR LF pair becomes one line.
  mmCaption->setPlainText(ShownText(given).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // The memo's text is read back after it is set, so the stored pair holds the exact form the memo
  // gives.
  given_.Give(given, MemoText());
}

// The raw text keeps every character as typed (toPlainText would turn
// no-break spaces into blanks); blocks and soft line breaks both end lines.
QString TfrmCaptionEditor::MemoText() const {
  QString text = mmCaption->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

// The result is made CR LF again, since the memo's own text breaks lines with LF.
std::string TfrmCaptionEditor::Description() const { return CrLfLineBreaks(given_.Taken(MemoText())); }

// Enter (with Shift too) presses OK, as in a dialog; Ctrl+Enter is the key
// that starts a new line.
bool TfrmCaptionEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched != mmCaption || event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  // Every key but Enter goes on to the memo.
  if (!IsEnter(key)) return false;
  if (key.modifiers() & Qt::ControlModifier) {
    // Any modifier set that includes Ctrl, Shift too, types a line break, replacing any selection.
    mmCaption->textCursor().insertText(QStringLiteral("\n"));
  } else {
    btnOK->click();
  }
  // Consuming the event keeps the memo from adding a break of its own.
  return true;
}

bool EditImageDescription(std::string& Text, QWidget* Owner) {
  // With no Owner and no active window, the dialog has no parent.
  TfrmCaptionEditor form(Owner ? Owner : QApplication::activeWindow());
  form.SetDescription(Text);
  if (form.exec() != QDialog::Accepted) return false;
  // The text is read only after OK; on Cancel the caller's text stays as it was.
  Text = form.Description();
  return true;
}

}  // namespace tessalune
