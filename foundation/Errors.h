// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace tessalune {

// Base of every failure the program reports to the user. The message is the
// exact text the user sees; the default error display adds the full stop.
class Exception : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  std::string Message() const { return what(); }
};

// A list index outside 0 to count - 1: "List index out of bounds (%d)".
class EListError : public Exception {
public:
  using Exception::Exception;
};

// A file that cannot be opened: "Cannot open file %s".
class EFOpenError : public Exception {
public:
  using Exception::Exception;
};

// A file that cannot be created or written: "Cannot create file %s".
// Error is the system's error number of the failure where the raiser knows
// it, else 0.
class EFCreateError : public Exception {
public:
  explicit EFCreateError(const std::string& message, int error = 0)
      : Exception(message), error_(error) {}
  int Error() const { return error_; }
  // The system's own words for Error ("Permission denied"); empty for 0.
  std::string Reason() const {
    return error_ ? std::error_code(error_, std::system_category()).message() : std::string();
  }

private:
  int error_;
};

// A write that failed part-way, told as the file that could not be created
// with the file system's reason ("No space left on device"). The file was
// created, so it is a kind of EFCreateError for those who only ask whether a
// file could be written.
class EWriteError : public EFCreateError {
public:
  using EFCreateError::EFCreateError;
};

// Malformed outside data (a corrupted gallery file, a bad registry value).
class EReadError : public Exception {
public:
  using Exception::Exception;
};

// Arithmetic failures that the program raises itself rather than trapping.
class EMathError : public Exception {
public:
  using Exception::Exception;
};

// "Cannot create file %s" with the system's reason for error after it:
// "Cannot create file /out/a.jpg (No space left on device)"; the bare text
// for 0.
std::string CannotCreateFileText(const std::string& fileName, int error);

// printf-style formatting for the message texts ("Cannot open file %s").
std::string Format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// The list-index error with its index.
[[noreturn]] void RaiseListIndexError(long long index);

}  // namespace tessalune
