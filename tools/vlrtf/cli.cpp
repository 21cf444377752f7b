#include "tools/vlrtf/cli.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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
  std::fprintf(stderr, "usage: %s\n", usage);
  return kExitUsage;
}

bool ParseNumber(const std::string& text, uint32_t* out) {
  std::string digits = text;
  bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  if (digits.empty() || digits[0] == '+' || digits[0] == '-' || digits[0] == ' ') return false;
  int base = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') ? 16 : 10;
  errno = 0;
  char* end = nullptr;
  unsigned long long value = std::strtoull(digits.c_str(), &end, base);
  if (errno || *end || end == digits.c_str() || value > 0xFFFFFFFFull) return false;
  if (negative && value > 0x80000000ull) return false;
  *out = static_cast<uint32_t>(negative ? 0u - static_cast<uint32_t>(value) : value);
  return true;
}

std::string ToUtf8(std::u16string_view text) {
  if (text.empty()) return {};
  int32_t n = static_cast<int32_t>(text.size());
  int32_t bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), n, out.data(), bytes, nullptr, nullptr);
  return out;
}

bool ReadInput(const std::string& path, std::string* bytes) {
  FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes->append(buffer, n);
  const bool ok = !std::ferror(f);
  if (f != stdin) std::fclose(f);
  return ok;
}

}  // namespace vl::vlrtf
