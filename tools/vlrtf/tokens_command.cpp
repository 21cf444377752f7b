#include "tools/vlrtf/tokens_command.h"

#include <cstdio>
#include <string>

#include "platform/codepage.h"
#include "richtext/rtf_token_dump.h"
#include "tools/vlrtf/in_process_host.h"

namespace vl::vlrtf {

int RunTokensCommand(const Args& args, const Context&) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-')
    return ReportUsage("one input file expected", kTokensUsage);
  InstallInProcessHost();
  const std::string& name = args[0];
  const int32_t n = MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int32_t>(name.size()),
                                        nullptr, 0);
  std::u16string path(static_cast<size_t>(n > 0 ? n : 0), u'\0');
  if (n <= 0 || MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int32_t>(name.size()),
                                    path.data(), n) != n)
    return ReportFailure("cannot read " + name);
  std::string out, error;
  const int32_t status = DumpRtfTokenFile(path.c_str(), out, error);
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (status != 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace vl::vlrtf
