// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "DialogAnswerer.h"
#include "QtUserPrompt.h"
#include "TestSupport.h"

namespace tessalune {
namespace {

using Texts = std::vector<std::string>;

// The buttons' captions from left to right.
Texts ButtonsInOrder(QMessageBox& box) {
  // box.buttons() need not follow the on-screen layout, so sorting by each button's x coordinate
  // gives the left-to-right order a user sees.
  QList<QAbstractButton*> buttons = box.buttons();
  std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
  Texts captions;
  for (QAbstractButton* button : buttons) captions.push_back(button->text().toStdString());
  return captions;
}

// One prompt and one confirmation request shared by the tests. The message carries "<b>" tags, so
// a test can check that it is shown as text and not rendered as markup.
class QtUserPromptTest : public ::testing::Test {
protected:
  // Sets the request's buttons, registers answer for the next QMessageBox, then calls MessageDlg,
  // whose result is returned. answer must close the box itself. dialogs is local, so the answer
  // registered here covers only this one call.
  TModalResult Ask(TMsgDlgButtons buttons, std::function<void(QMessageBox&)> answer) {
    test::DialogAnswerer dialogs;
    dialogs.Answer<QMessageBox>(std::move(answer));
    request_.Buttons = buttons;
    return prompt_.MessageDlg(request_);
  }

  TMessageDlgRequest request_{"Save <b>changes</b>?", TMsgDlgType::mtConfirmation};
  TQtUserPrompt prompt_;
};

// The flags are OR-ed in scrambled order. The expected captions show the box lays them out as Yes,
// No, Cancel, No to All, Yes to All whatever order the flags were written in, with Yes as the
// default button.
TEST_F(QtUserPromptTest, ButtonsKeepTheDialogsOrderAndYesIsTheDefault) {
  request_.ScreenCenter = true;
  const TModalResult result = Ask(mbYesToAll | mbNoToAll | mbCancel | mbNo | mbYes, [](QMessageBox& box) {
    EXPECT_EQ(ButtonsInOrder(box), (Texts{"&Yes", "&No", "Cancel", "N&o to All", "Yes to &All"}));
    EXPECT_EQ(box.windowTitle(), "Confirm");
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    EXPECT_EQ(box.defaultButton()->text(), "&Yes");
    // With ScreenCenter set, the frame's centre must lie within one pixel (Manhattan distance) of
    // the centre of the screen's available area. The one pixel allows for halving odd sizes.
    const QPoint offset = box.frameGeometry().center() - box.screen()->availableGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 1);
    // Clicks "No to All" rather than plain "No", so the result shows that the clicked button maps
    // back to its own modal result, mrNoToAll.
    for (QAbstractButton* button : box.buttons())
      if (button->text() == "N&o to All") button->click();
  });
  EXPECT_EQ(result, mrNoToAll);
}

// Escape answers Cancel when the box has a Cancel button and No when it has not. Closing the
// window through its close box answers mrCancel even without a Cancel button.
TEST_F(QtUserPromptTest, EscapePressesCancelElseNoAndTheCloseBoxAnswersCancel) {
  const auto escape = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
  EXPECT_EQ(Ask(mbYes | mbNo | mbCancel, escape), mrCancel);
  EXPECT_EQ(Ask(mbYes | mbNo, escape), mrNo);
  EXPECT_EQ(Ask(mbYes | mbNo, [](QMessageBox& box) { box.close(); }), mrCancel);
}

// ShowErrorMessage titles its box with the application's name and shows the Critical icon. The
// text, "<a>" included, must come through unchanged.
TEST_F(QtUserPromptTest, TheErrorBoxCarriesTheApplicationsTitle) {
  test::DialogAnswerer dialogs;
  dialogs.Answer<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(box.windowTitle(), "Tessalune");
    EXPECT_EQ(box.icon(), QMessageBox::Critical);
    EXPECT_EQ(box.text(), "Cannot open file <a>.gmf.");
    // Return presses the default button and closes the box, so ShowErrorMessage returns.
    QTest::keyClick(&box, Qt::Key_Return);
  });
  prompt_.ShowErrorMessage("Cannot open file <a>.gmf.");
}

// Catches a file name without blanks running past the box's edge, cut off:
// the label holds every character of it on lines within the box; and break
// points put into its text, so that it wraps, coming along into a copy.
TEST_F(QtUserPromptTest, ALongFileNameWrapsInsideTheBoxAndIsCopiedAsWritten) {
  // 300 letters with no blank give the label no space to break at, so it can only stay inside the
  // box if it wraps within the word.
  request_.Message = "These pictures kept their names:\n/pictures/" + std::string(300, 'a') + ".jpg";
  Ask(mbOK, [this](QMessageBox& box) {
    // "qt_msgbox_label" is the object name under which QMessageBox holds its message label.
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    // The label's minimum width must fit its actual width, so no line is cut off at the side. Its
    // height must reach heightForWidth, so every wrapped line is shown.
    EXPECT_LE(label->minimumSizeHint().width(), label->width());
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_TRUE(box.rect().contains(label->geometry()));
    // Selects the whole label text and copies it with Ctrl+C. The clipboard must equal the
    // request's message exactly, so no break point added for wrapping may reach the copy.
    label->setSelection(0, int(label->text().size()));
    QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), request_.Message);
    // mbOK gives a single button, so the first one is OK.
    box.buttons().front()->click();
  });
}

// Pairs "caption|pattern" become "caption (pattern)". "*.*" becomes "*", ";" between patterns
// becomes a blank, and a trailing caption without a pattern ("Odd") is dropped.
TEST(FileDialogNameFilters, MatchEveryFileForStarDotStar) {
  EXPECT_EQ(FileDialogNameFilters("Gallery Files|*.gmf|All Files|*.*|Odd"),
            (QStringList{"Gallery Files (*.gmf)", "All Files (*)"}));
  EXPECT_EQ(FileDialogNameFilters("Pictures|*.jpg;*.gif"), QStringList{"Pictures (*.jpg *.gif)"});
}

TEST_F(QtUserPromptTest, AnOpenDialogMayTakeTheNameOfAFileNotThereYet) {
  test::Sandbox files;
  TFileDialogRequest request;
  request.Filter = "Gallery Files|*.gmf|All Files|*.*";
  // FilterIndex counts from one: 2 selects the second filter, "All Files", which the dialog must
  // show as its selected name filter.
  request.FilterIndex = 2;
  // With FileMustExist false, the accepted dialog may return new.gmf, which the sandbox never
  // created.
  request.FileMustExist = false;
  test::DialogAnswerer dialogs;
  dialogs.Answer<QFileDialog>([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.selectedNameFilter(), "All Files (*)");
    dialog.selectFile(QString::fromStdString(files.File("new.gmf")));
    test::Accept(dialog);
  });
  std::vector<std::string> chosen;
  ASSERT_TRUE(prompt_.OpenDialog(request, chosen));
  EXPECT_EQ(chosen, Texts{files.File("new.gmf")});
}

}  // namespace
}  // namespace tessalune
