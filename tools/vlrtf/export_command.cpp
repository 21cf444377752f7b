/*
 * Turns the export command's arguments into a finished output file. RunExportCommand checks the
 * options and file names; Export then reads and parses the report, opens a host session, attaches
 * the component and feeds the report to its export driver. The driver writes to a work file, which
 * is committed to the output if the feed succeeded. Failures are reported where they occur and
 * become the exit code. Once attached, the tear-down order is fixed: driver first, then component,
 * then session.
 */
#include "tools/vlrtf/export_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hostabi/export_driver.h"
#include "hoststub/report/report_feeder.h"
#include "hoststub/services/component_loader.h"
#include "platform/codepage.h"
#include "tools/vlrtf/output_file.h"
#include "tools/vlrtf/progress.h"

namespace vl::vlrtf {
namespace {

constexpr uint32_t kExportDriverKind = 0;
constexpr uint32_t kMaxDpi = 10000;

struct Options {
  std::string report;
  std::string output;
  hoststub::FeedOptions feed;
  // Zero means the option was not given and leaves the environment as it is, which is why the
  // parser refuses --dpi 0. codePage uses zero the same way.
  uint32_t dpi = 0;
  uint32_t codePage = 0;
};

int Usage(const std::string& what) { return ReportUsage(what, kExportUsage); }

// Asks for the length first, then converts into a string of that size. Empty input or a failed
// conversion gives an empty string.
std::u16string Utf16(const std::string& utf8) {
  const auto n = static_cast<int32_t>(utf8.size());
  const int32_t units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, nullptr, 0);
  std::u16string out(static_cast<size_t>(units > 0 ? units : 0), u'\0');
  if (units > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, out.data(), units);
  return out;
}

int Export(const Options& o, const Context& context) {
  // A report on standard input names its files relative to the current folder.
  std::string text, error;
  if (!ReadInput(o.report, &text, &error)) return ReportCannotRead(o.report, error);
  if (text.size() > hoststub::kMaxReportBytes) return ReportFailure(InputName(o.report) + " is too large");
  hoststub::Report report;
  const std::string folder = o.report == "-" ? std::string() : hoststub::ReportFolder(o.report);
  if (!hoststub::ParseReport(text, folder, &report, &error)) return ReportFailure(InputName(o.report) + ": " + error);
  // The component reads the screen's resolution from its environment.
  if (o.dpi != 0) ::setenv("VL_SCREEN_DPI", std::to_string(o.dpi).c_str(), 1);

  hoststub::HostSession session = hoststub::OpenSession(context.libraryDir, &error);
  if (!session.component) return ReportFailure(error);
  // Set before Attach, so the host already has the chosen code page when the component connects.
  if (o.codePage != 0) session.host->Control().SetCodePage(o.codePage);
  if (session.component->Attach(session.host->Handle()) != 1) return ReportFailure("the component refused the attach");

  int answer = kExitOk;
  auto* driver =
      static_cast<hostabi::IExportDriver*>(session.component->Entries().queryProxy(kExportDriverKind));
  // The driver writes the whole document into the work file; only a
  // complete one reaches the output.
  OutputFile target;
  std::string reason;
  if (driver == nullptr) {
    answer = ReportFailure("pQueryProxy(0) gave no export driver");
  } else if (!target.Open(o.output, &reason)) {
    answer = ReportFailure("cannot write " + o.output + ": " + reason);
  } else {
    Progress progress("exporting " + InputName(o.report) + " (" + SizeText(text.size()) + ")");
    const hoststub::FeedResult result = hoststub::FeedReport(driver, report, Utf16(target.WorkPath()), o.feed);
    progress.Finish();
    driver->Destroy();
    // Cleared so that the clean-up below, which serves the case of an output that could not be
    // opened, does not destroy the driver twice.
    driver = nullptr;
    if (!result.ok) {
      answer = ReportFailure(result.failedCall + " failed: no file written");
    } else if (!target.Commit(&reason)) {
      answer = ReportFailure("cannot write " + o.output + ": " + reason);
    }
  }
  if (driver != nullptr) driver->Destroy();
  session.component->Detach();
  session.Close();
  return answer;
}

}  // namespace

int RunExportCommand(const Args& args, const Context& context) {
  Options o;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--frames") {
      o.feed.frames = true;
    } else if (a == "--rtl") {
      o.feed.rightToLeft = true;
    } else if (a == "--dpi" && i + 1 < args.size()) {
      // Taking the value with ++i keeps the loop from reading it as a file name. A trailing --dpi
      // with no value fails the condition above and ends as an unknown option.
      if (!ParseNumber(args[++i], &o.dpi) || o.dpi == 0 || o.dpi > kMaxDpi)
        return Usage("the resolution is 1 to " + std::to_string(kMaxDpi) + ": " + args[i]);
    } else if (a == "--codepage" && i + 1 < args.size()) {
      if (!ParseNumber(args[++i], &o.codePage) || !IsValidCodePage(o.codePage))
        return Usage("unknown code page " + args[i]);
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage("unknown option " + a);
    } else {
      // A lone "-" lands here too, and as the report it means standard input.
      files.push_back(a);
    }
  }
  if (files.size() != 2) return Usage("export takes a report and an output file");
  o.report = files[0];
  o.output = files[1];
  return Export(o, context);
}

}  // namespace vl::vlrtf
