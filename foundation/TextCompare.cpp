// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextCompare.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

#include "Utf8.h"

namespace tessalune {

namespace {

// The C.UTF-8 character classes, made once and never freed: they are
// process-wide and independent of the user's locale.
locale_t UnicodeLocale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
  return locale;
}

// Simple Unicode case folding. The lowercase of the uppercase also joins the
// lowercase variants (final sigma, long s, micro sign) with their letters;
// the Turkic capital I with dot and small dotless i fold to themselves, and
// Cherokee folds to its capitals, as the Unicode folding table has it.
std::uint32_t Fold(std::uint32_t code) {
  const locale_t locale = UnicodeLocale();
  if (IsStrayByteCode(code)) return code;
  if (locale == locale_t(nullptr)) {
    return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
  }
  if (code == 0x130 || code == 0x131) return code;
  const auto folded = std::uint32_t(towlower_l(towupper_l(wint_t(code), locale), locale));
  if (folded >= 0xAB70 && folded <= 0xABBF) return folded - 0xAB70 + 0x13A0;
  if (folded >= 0x13F8 && folded <= 0x13FD) return folded - 8;
  return folded;
}

}  // namespace

std::uint32_t NextFoldedCharacter(std::string_view text, std::size_t& pos) {
  return Fold(NextCodePoint(text, pos));
}

std::string FoldedKey(std::string_view text) {
  std::string key;
  key.reserve(text.size() * 4);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::uint32_t folded = NextFoldedCharacter(text, pos);
    for (int shift = 24; shift >= 0; shift -= 8) key += char((folded >> shift) & 0xFF);
  }
  return key;
}

int AnsiCompareText(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t k = 0;
  while (i < a.size() && k < b.size()) {
    const std::uint32_t left = NextFoldedCharacter(a, i);
    const std::uint32_t right = NextFoldedCharacter(b, k);
    if (left != right) return left < right ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (k < b.size()) return -1;
  return 0;
}

}  // namespace tessalune
