// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <QString>

namespace tessalune {

// A gallery text's bytes (a picture description, a text setting) as the
// user reads them: GalleryTextAsUtf8 as a QString.
QString ShownText(const std::string& Bytes);

}  // namespace tessalune
