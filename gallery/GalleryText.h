// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tessalune {

// The gallery's own text, its picture descriptions and its text settings, as
// UTF-8. What this program writes is UTF-8; older galleries hold their text
// in the Western code page. Valid UTF-8 stays as it is, a leading byte-order
// mark too; anything else reads byte by byte as Windows-1252, its five
// unassigned bytes as the C1 controls of the same value, so every byte stays
// one character and none is lost.
std::string GalleryTextAsUtf8(std::string_view bytes);

}  // namespace tessalune
