// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormKeeper.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include "EditLib.h"
#include "Errors.h"
#include "PrjLib.h"

namespace tessalune {
namespace {

constexpr Qt::WindowStates kNotNormal =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

QWidget* FormOf(QObject* owner) {
  auto* form = qobject_cast<QWidget*>(owner);
  if (!form || !form->isWindow()) throw Exception("Invalid class typecast");
  return form;
}

// The window's own plain text edits, in the order of its object tree: not
// number edits (their number is the dialog's to load), not those inside a
// spin box or combo box, nor those of other windows (dialogs) that the window
// parents, nor unnamed ones.
std::vector<QLineEdit*> StoredEdits(QWidget* form) {
  std::vector<QLineEdit*> edits;
  for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
    QObject* parent = edit->parent();
    if (edit->window() != form || edit->objectName().isEmpty() || qobject_cast<TNaturalEdit*>(edit) ||
        qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent))
      continue;
    edits.push_back(edit);
  }
  return edits;
}

std::string TextValueName(const QLineEdit* edit) { return edit->objectName().toStdString() + ".Text"; }

// The nearest start to start that puts a window of length wholly on the area
// [areaStart, areaStart + areaLength), or the area's start for a window
// longer than the area. It never adds a stored value to another, so any
// 32-bit values are safe.
int StartOnArea(int start, int length, int areaStart, int areaLength) {
  return std::max(areaStart, std::min(start, areaStart + areaLength - std::min(length, areaLength)));
}

// The available area of the screen at corner, else of the primary screen;
// without any screen, the largest area a window may have.
QRect AvailableArea(QPoint corner) {
  const QScreen* screen = QGuiApplication::screenAt(corner);
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// The frame the window system puts around the window's contents: as the
// system reports it once the window exists, before that as the style would
// draw a title bar and border.
QMargins FrameOf(const QWidget* form) {
  if (const QWindow* window = form->windowHandle()) return window->frameMargins();
  const QStyle* style = form->style();
  const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, form);
  return {border, border + style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, form), border, border};
}

// A stored placement that fits the available area of the screen its corner
// lies on (or of the primary screen), no larger than the area and with its
// corner on it, is applied as it is. One that does not, as a settings file
// edited by hand may hold, is cut to the area and moved, frame and all,
// wholly onto it, so that the window can always be reached and closed.
void Place(QWidget* form, QPoint corner, QSize size) {
  const QRect area = AvailableArea(corner);
  if (size.width() <= area.width() && size.height() <= area.height() && area.contains(corner)) {
    form->resize(size);
    form->move(corner);
    return;
  }
  const QMargins frame = FrameOf(form);
  form->resize(size.boundedTo(area.marginsRemoved(frame).size()));
  const QSize outer = form->size().grownBy(frame);
  form->move(StartOnArea(corner.x(), outer.width(), area.x(), area.width()),
             StartOnArea(corner.y(), outer.height(), area.y(), area.height()));
}

}  // namespace

TFormKeeper::TFormKeeper(QObject* Owner)
    : QObject(FormOf(Owner)), form_(static_cast<QWidget*>(QObject::parent())) {
  FormName = form_->objectName().toStdString();
}

std::unique_ptr<TRegistry> TFormKeeper::OpenFormKey() const {
  const TRegistryAddress& address = Project ? Project->RegistryAddress : RegistryAddress;
  return address.OpenKey("Forms\\" + FormName);
}

void TFormKeeper::Save() {
  WriteOptionalSettings([this] {
    const auto reg = OpenFormKey();
    if (FormStore) SaveForm(*reg);
    if (ComponentsStore) SaveComponents(*reg);
    if (OnSave) OnSave(*this, *reg);
  });
}

void TFormKeeper::Load(bool FormOnly) {
  struct TLoadingFlag {
    bool& Flag;
    explicit TLoadingFlag(bool& flag) : Flag(flag) { Flag = true; }
    ~TLoadingFlag() { Flag = false; }
  } loading(loading_);
  const auto reg = OpenFormKey();
  if (!FormOnly && ComponentsStore) LoadComponents(*reg);
  if (!FormOnly && OnLoad) OnLoad(*this, *reg);  // before the placement, by design
  if (FormStore) LoadForm(*reg);
}

// A minimized window stores nothing; a maximized one only its state, so that
// the bounds of the last normal placement stay for the next start.
void TFormKeeper::SaveForm(TRegistry& reg) {
  const Qt::WindowStates state = form_->windowState();
  if (state & Qt::WindowMinimized) return;
  if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    reg.WriteInteger("WindowState", 1);
    return;
  }
  reg.WriteInteger("Top", form_->y());
  reg.WriteInteger("Left", form_->x());
  reg.WriteInteger("Width", form_->width());
  reg.WriteInteger("Height", form_->height());
  reg.WriteInteger("WindowState", 0);
}

void TFormKeeper::LoadForm(TRegistry& reg) {
  const auto top = ReadOptionalInteger(reg, "Top");
  const auto left = ReadOptionalInteger(reg, "Left");
  const auto width = ReadOptionalInteger(reg, "Width");
  const auto height = ReadOptionalInteger(reg, "Height");
  if (top || left || width || height)
    Place(form_, QPoint(left.value_or(form_->x()), top.value_or(form_->y())),
          QSize(width.value_or(form_->width()), height.value_or(form_->height())));
  const auto stored = ReadOptionalInteger(reg, "WindowState");
  if (!stored) return;
  const Qt::WindowStates state = form_->windowState();
  switch (*stored) {
    case 0:
      form_->setWindowState(state & ~kNotNormal);
      break;
    case 1:
      form_->setWindowState((state & ~kNotNormal) | Qt::WindowMaximized);
      break;
    default:
      break;  // an unknown state leaves the window as it is
  }
}

void TFormKeeper::SaveComponents(TRegistry& reg) {
  for (const QLineEdit* edit : StoredEdits(form_))
    reg.WriteString(TextValueName(edit), edit->text().toStdString());
}

void TFormKeeper::LoadComponents(TRegistry& reg) {
  for (QLineEdit* edit : StoredEdits(form_)) {
    const std::string text = ReadOptionalString(reg, TextValueName(edit)).value_or("");
    edit->setText(QString::fromStdString(text));
  }
}

}  // namespace tessalune
