// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessalune {

// A stray byte, one that does not start a complete, shortest, non-surrogate
// UTF-8 sequence of at most U+10FFFF, reads as this value plus the byte, a
// value no character has.
inline constexpr std::uint32_t kStrayByteBase = 0xDC00;

// Whether code is what a stray byte reads as.
constexpr bool IsStrayByteCode(std::uint32_t code) {
  return code >= kStrayByteBase && code <= kStrayByteBase + 0xFF;
}

// The code point of UTF-8 text that starts at pos (pos < text.size()), or
// the stray byte there; pos moves past it.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& pos);

// Whether text is valid UTF-8 throughout.
bool IsUtf8(std::string_view text);

// Appends the character code (at most U+10FFFF) to text as UTF-8.
void AppendUtf8(std::string& text, std::uint32_t code);

}  // namespace tessalune
