// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

#include <QString>

namespace tessalune {

// A gallery text's bytes (a picture description, a text setting) as the
// user reads them: GalleryTextAsUtf8 as a QString.
QString ShownText(const std::string& Bytes);

// A gallery text as a control was given it: its bytes and the text the
// control showed for them. Taken back, a text the user left as it was gives
// the bytes it came as, even where they are no UTF-8, so no edit changes
// bytes the user did not touch; an edited text is UTF-8.
class TGivenText {
public:
  void Give(std::string Bytes, QString Shown) {
    bytes_ = std::move(Bytes);
    shown_ = std::move(Shown);
  }
  std::string Taken(const QString& Text) const { return Text == shown_ ? bytes_ : Text.toStdString(); }

private:
  std::string bytes_;
  QString shown_;
};

}  // namespace tessalune
