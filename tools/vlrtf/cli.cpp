/*
 * Reports errors on stderr, parses numbers, converts to UTF-8 and moves whole inputs and results
 * for the subcommands. The reporting functions return the exit code, so a caller can print and
 * leave in one return statement. Both ReadInput overloads run the same template, which differs
 * only in the string type it appends to. Results go to WriteOutputFile, and the reason it gives
 * for a failure ends up in the message.
 */
#include "tools/vlrtf/cli.h"

#include "tools/vlrtf/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/codepage.h"
#include "platform/win_types.h"

namespace vl::vlrtf {

int ReportComponentError(uint32_t errorId, std::u16string_view message) {
  std::fprintf(stderr, "error %05u: %s\n", errorId, ToUtf8(message).c_str());
  return kExitFailed;
}

int ReportFailure(const std::string& what) {
  std::fprintf(stderr, "vlrtf: %s\n", what.c_str());
  return kExitFailed;
}

int ReportUsage(const std::string& what, const char* usage) {
  if (!what.empty()) std::fprintf(stderr, "vlrtf: %s\n", what.c_str());
  std::fprintf(stderr, "usage: vlrtf %s\n", usage);
  const std::string_view line(usage);
  // The precision cuts the usage line at its first blank, so "rtf2html IN OUT" prints only
  // "rtf2html". Without a blank, find gives npos and the whole line is taken.
  std::fprintf(stderr, "Try 'vlrtf %.*s --help'.\n", static_cast<int>(line.substr(0, line.find(' ')).size()),
               usage);
  return kExitUsage;
}

int ReportCannotRead(const std::string& path, const std::string& why) {
  return ReportFailure("cannot read " + InputName(path) + ": " + why);
}

bool ParseNumber(const std::string& text, uint32_t* out) {
  std::string digits = text;
  bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  // strtoull would itself accept a sign or a leading blank, so "+5", "--5" and "- 5" are refused
  // before it sees them.
  if (digits.empty() || digits[0] == '+' || digits[0] == '-' || digits[0] == ' ') return false;
  // A bare "0x" stays decimal and then fails at the 'x'. Base 10 is given outright, so "010" is
  // ten and not octal eight.
  int base = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') ? 16 : 10;
  // strtoull reports overflow only through errno and never clears it, so an older error would look
  // like a bad number.
  errno = 0;
  char* end = nullptr;
  unsigned long long value = std::strtoull(digits.c_str(), &end, base);
  if (errno || *end || end == digits.c_str() || value > 0xFFFFFFFFull) return false;
  // The lowest negative number is -2147483648, whose magnitude is 0x80000000; "-2147483649" is
  // refused.
  if (negative && value > 0x80000000ull) return false;
  *out = static_cast<uint32_t>(negative ? 0u - static_cast<uint32_t>(value) : value);
  return true;
}

std::string ToUtf8(std::u16string_view text) {
  if (text.empty()) return {};
  int32_t n = static_cast<int32_t>(text.size());
  // The first call only measures; the second fills a string of exactly that size.
  int32_t bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), n, out.data(), bytes, nullptr, nullptr);
  return out;
}

int WriteResult(const std::string& out, std::string_view bytes) {
  std::string reason;
  if (WriteOutputFile(out, bytes, &reason)) return 0;
  return ReportFailure("cannot write " + out + ": " + reason);
}

int WriteResult(const std::string& out, const ByteSource& source) {
  std::string reason;
  if (WriteOutputFile(out, source, &reason)) return 0;
  return ReportFailure("cannot write " + out + ": " + reason);
}

std::string InputName(const std::string& path) { return path == "-" ? "standard input" : path; }

namespace {

template <class Bytes>
bool ReadInputInto(const std::string& path, Bytes* bytes, std::string* why) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A failed open is noted here, which skips the read loop and leads straight to the reason.
  int error = fd < 0 ? errno : 0;
  // A regular file's room at once rather than by doubling (one far beyond
  // what any job takes is left to grow as it is read).
  constexpr off_t kLargestReserve = off_t{1} << 30;
  struct stat info{};
  if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      info.st_size <= kLargestReserve)
    bytes->reserve(bytes->size() + static_cast<size_t>(info.st_size));
  char buffer[65536];
  while (error == 0) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes->append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      // Kept at once, because the close below may change errno. Bytes read before the failure stay
      // in *bytes.
      error = errno;  // EISDIR for a folder
    }
  }
  if (fd >= 0 && !standardInput) ::close(fd);
  if (error != 0 && why) *why = std::strerror(error);
  return error == 0;
}

}  // namespace

bool ReadInput(const std::string& path, std::string* bytes, std::string* why) {
  return ReadInputInto(path, bytes, why);
}

bool ReadInput(const std::string& path, InputBytes* bytes, std::string* why) {
  return ReadInputInto(path, bytes, why);
}

}  // namespace vl::vlrtf
