// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <QString>

namespace tessalune {

// A picture description's bytes as the user reads them. Descriptions edited
// here are UTF-8; older galleries hold them in the Western code page. Valid
// UTF-8 reads as UTF-8; anything else reads byte by byte as Windows-1252,
// its five unassigned bytes as the C1 controls of the same value, so every
// byte stays one character and none is lost.
QString DescriptionText(const std::string& Bytes);

}  // namespace tessalune
