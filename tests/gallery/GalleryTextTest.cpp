// SPDX-License-Identifier: GPL-3.0-or-later
#include "GalleryText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tessalune {
namespace {

// Catches a byte read into nothing or the replacement character: each one
// not in UTF-8 is its Windows-1252 character or, unassigned there, its C1
// control.
TEST(GalleryTextAsUtf8, KeepsUtf8AndReadsAnyOtherBytesAsWindows1252) {
  const std::pair<std::string, std::string> cases[] = {
      {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"Caf\xE9", "Caf\xC3\xA9"},
      {"\x80 \x81", "\xE2\x82\xAC \xC2\x81"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(GalleryTextAsUtf8(bytes), text);
}

}  // namespace
}  // namespace tessalune
