// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownText.h"

#include <QStringDecoder>

#include "GalleryText.h"

namespace tessalune {

// A leading byte-order mark is a character of the text too.
QString ShownText(const std::string& Bytes) {
  return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(GalleryTextAsUtf8(Bytes));
}

}  // namespace tessalune
