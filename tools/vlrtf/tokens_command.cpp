#include "tools/vlrtf/tokens_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "richtext/rtf_token_dump.h"
#include "tools/vlrtf/in_process_host.h"

namespace vl::vlrtf {
namespace {

// Why the file cannot be read, or "" when it can be opened for reading and
// is no folder. The file tokenizer reads it in chunks, as the component
// reads files, and says only that it got no input.
std::string WhyUnreadable(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  struct stat info{};
  const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  ::close(fd);
  return folder ? std::strerror(EISDIR) : std::string();
}

std::u16string Utf16(const std::string& name) {
  const int32_t n = MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int32_t>(name.size()), nullptr, 0);
  std::u16string path(static_cast<size_t>(n > 0 ? n : 0), u'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int32_t>(name.size()), path.data(), n);
  return path;
}

}  // namespace

int RunTokensCommand(const Args& args, const Context&) {
  if (args.size() != 1 || args[0].empty() || (args[0][0] == '-' && args[0] != "-"))
    return ReportUsage("one input file expected", kTokensUsage);
  InstallInProcessHost();
  const std::string& name = args[0];
  std::string out, error;
  int32_t status = 0;
  if (name == "-") {
    std::string rtf, why;
    if (!ReadInput(name, &rtf, &why)) return ReportCannotRead(name, why);
    if (rtf.size() > UINT32_MAX) return ReportFailure("standard input is too large");
    status = DumpRtfTokens(rtf.data(), static_cast<uint32_t>(rtf.size()), out, error);
  } else {
    if (const std::string why = WhyUnreadable(name); !why.empty()) return ReportCannotRead(name, why);
    const std::u16string path = Utf16(name);
    if (path.empty()) return ReportCannotRead(name, "the name is not UTF-8");
    status = DumpRtfTokenFile(path.c_str(), out, error);
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (status != kExitOk) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace vl::vlrtf
