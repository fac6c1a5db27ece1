// SPDX-License-Identifier: GPL-3.0-or-later
#include "Errors.h"

#include <cstdarg>
#include <cstdio>
#include <system_error>
#include <vector>

namespace tessalune {

// Formats in two passes: the first measures the length, the second writes into a buffer one byte
// longer to hold the terminator. A pattern that yields no text, or fails with a negative length,
// gives an empty string.
std::string Format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list measure;
  // The measuring call uses up its argument list, so it works on a copy and args stays fresh for
  // the real write.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, pattern, measure);
  va_end(measure);
  std::string text;
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), pattern, args);
    text.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(args);
  return text;
}

std::string CannotCreateFileText(const std::string& fileName, int error) {
  const std::string text = "Cannot create file " + fileName;
  return error ? text + " (" + std::error_code(error, std::system_category()).message() + ")" : text;
}

void RaiseListIndexError(long long index) {
  throw EListError(Format("List index out of bounds (%lld)", index));
}

}  // namespace tessalune
