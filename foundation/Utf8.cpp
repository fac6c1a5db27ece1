// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8.h"

namespace tessalune {
namespace {

// What a lead byte of a multi-byte sequence announces: the sequence length,
// the bits it carries and the smallest code point that needs that length.
struct TLeadByte {
  int Length;
  std::uint32_t Bits;
  std::uint32_t Least;
};

// A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up gets Length 0, which NextCodePoint
// reads as a stray byte. For example, 0xE2 announces 3 bytes, carries 0x02 and needs at least
// 0x800.
TLeadByte DecodeLead(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return {2, lead & 0x1Fu, 0x80};
  if ((lead & 0xF0) == 0xE0) return {3, lead & 0x0Fu, 0x800};
  if ((lead & 0xF8) == 0xF0) return {4, lead & 0x07u, 0x10000};
  return {0, 0, 0};
}

}  // namespace

std::uint32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  const TLeadByte sequence = DecodeLead(lead);
  // The whole sequence must lie inside text, so a sequence cut short at the end reads as one stray
  // byte.
  bool valid = sequence.Length > 0 && pos + std::size_t(sequence.Length) <= text.size();
  std::uint32_t code = sequence.Bits;
  for (int i = 1; valid && i < sequence.Length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + std::size_t(i)]);
    valid = (next & 0xC0) == 0x80;
    code = (code << 6) | (next & 0x3Fu);
  }
  // Least rejects overlong forms: C0 80 decodes to 0, below 0x80, so its lead becomes a stray
  // byte.
  valid = valid && code >= sequence.Least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
  if (!valid) {
    // Only the lead byte is consumed, so each following byte is read again on its own.
    ++pos;
    return kStrayByteBase + lead;
  }
  pos += std::size_t(sequence.Length);
  return code;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();)
    if (IsStrayByteCode(NextCodePoint(text, pos))) return false;
  return true;
}

void AppendUtf8(std::string& text, std::uint32_t code) {
  if (code < 0x80) {
    text += char(code);
    return;
  }
  const int length = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  static constexpr unsigned char kLeadMarks[] = {0, 0, 0xC0, 0xE0, 0xF0};
  // Example: 0x20AC needs 3 bytes. The lead is 0xE0 | 0x02 = 0xE2, and shifts 6 and 0 then give
  // 0x82 and 0xAC.
  text += char(kLeadMarks[length] | (code >> (6 * (length - 1))));
  for (int shift = 6 * (length - 2); shift >= 0; shift -= 6) text += char(0x80 | ((code >> shift) & 0x3F));
}

}  // namespace tessalune
