#include "tools/vlrtf/convert_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/xerror.h"
#include "hostabi/component_object.h"
#include "hostabi/host_call_context.h"
#include "hostabi/host_entry.h"
#include "hoststub/services/component_loader.h"
#include "hoststub/services/stub_call_frame.h"
#include "platform/codepage.h"
#include "tools/vlrtf/convert_call.h"

namespace vl::vlrtf {
namespace {

constexpr uint32_t kUtf8 = 65001;
constexpr uint32_t kResultHostValue = 31;
constexpr uint32_t kResultBytes = 19;
constexpr uint32_t kMessageCapacity = 4096;

enum class Input { kRtf, kText, kHtml };

struct Conversion {
  const char* name;
  uint32_t functionId;  // in the language-function table
  Input input;
  bool takesCharset;    // has an overload with a character set
  const char* usage;
};

constexpr Conversion kRtfToHtml{"rtf2html", 2, Input::kRtf, false, kRtfToHtmlUsage};
constexpr Conversion kTextToHtml{"text2html", 3, Input::kText, true, kTextToHtmlUsage};
constexpr Conversion kHtmlToText{"html2text", 4, Input::kHtml, true, kHtmlToTextUsage};
constexpr Conversion kHtmlToRtf{"html2rtf", 5, Input::kHtml, true, kHtmlToRtfUsage};
constexpr Conversion kTextToRtf{"text2rtf", 13, Input::kText, false, kTextToRtfUsage};
constexpr Conversion kRtfToText{"rtf2text", 14, Input::kRtf, false, kRtfToTextUsage};

constexpr const char* kHelp =
    "\n"
    "Converts IN into OUT with the component's conversion function, called as the host\n"
    "calls it. IN and OUT may be '-' (standard input, standard output). OUT is written\n"
    "to a temporary file and renamed only when the conversion succeeded.\n"
    "\n"
    "Files: RTF is read and written as bytes in the host's code page; plain text is\n"
    "UTF-8; HTML is read as bytes (a host byte value) unless --html-as text, which\n"
    "reads it as UTF-8 and hands it over as UTF-16 text; HTML and text results are\n"
    "written as UTF-8.\n"
    "\n"
    "  --codepage N     the host's current code page (1252 by default); the host's\n"
    "                   character set stays 0\n"
    "  --charset N      the function's character-set argument (-1: the host's current one);\n"
    "                   without it the overload without a character set is called\n"
    "  --html-as text|bytes  how the HTML input is handed over (bytes by default)\n"
    "  --string-mode N  the host's string mode: outside 1 and 2, HTML given as text is\n"
    "                   read as UTF-8 and RTF written from it in UTF-8 (0 by default)\n"
    "  --text-mode N    the host's text mode, handed to the RTF reader and the HTML parser\n"
    "\n"
    "Exit status: 0 done (an empty or unreadable document gives an empty OUT), 1 when\n"
    "the component reported an error (\"error NNNNN: message (line N)\") or a file\n"
    "could not be read or written, 2 for a usage error.\n";

struct Options {
  std::string in;
  std::string out;
  bool charsetGiven = false;
  int32_t charset = -1;
  uint32_t codePage = 0;  // 0: the host's default
  bool htmlAsText = false;
  int32_t stringMode = 0;
  int32_t textMode = 0;
  bool help = false;
};

int Usage(const Conversion& c, const std::string& what) { return ReportUsage(what, c.usage); }

bool ParseInt(const std::string& text, int32_t* out) {
  uint32_t value = 0;
  if (!ParseNumber(text, &value)) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

// 0 when the options are good, else the usage exit code.
int ParseOptions(const Conversion& c, const Args& args, Options* o) {
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--help" || a == "-h") {
      o->help = true;
    } else if (a == "--charset") {
      if (!c.takesCharset) return Usage(c, std::string(c.name) + " takes no character set");
      if (!hasValue || !ParseInt(args[++i], &o->charset)) return Usage(c, "bad character set");
      o->charsetGiven = true;
    } else if (a == "--codepage") {
      int32_t page = 0;
      if (!hasValue || !ParseInt(args[++i], &page) || page <= 0 ||
          !IsValidCodePage(static_cast<UINT>(page)))
        return Usage(c, "bad code page");
      o->codePage = static_cast<uint32_t>(page);
    } else if (a == "--html-as") {
      if (c.input != Input::kHtml) return Usage(c, std::string(c.name) + " reads no HTML");
      if (!hasValue) return Usage(c, "--html-as takes text or bytes");
      const std::string& how = args[++i];
      if (how != "text" && how != "bytes") return Usage(c, "--html-as takes text or bytes");
      o->htmlAsText = how == "text";
    } else if (a == "--string-mode") {
      if (!hasValue || !ParseInt(args[++i], &o->stringMode)) return Usage(c, "bad string mode");
    } else if (a == "--text-mode") {
      if (!hasValue || !ParseInt(args[++i], &o->textMode)) return Usage(c, "bad text mode");
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage(c, "unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (o->help) return 0;
  if (positional.size() != 2) return Usage(c, "an input and an output are expected");
  o->in = positional[0];
  o->out = positional[1];
  return 0;
}

bool WriteAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// OUT is replaced only once the whole result is written.
bool WriteResult(const std::string& path, std::string_view bytes) {
  if (path == "-") return WriteAllTo(STDOUT_FILENO, bytes);
  std::string temporary = path + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  bool ok = WriteAllTo(fd, bytes);
  ok = ::fchmod(fd, 0644) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

std::u16string Widen(uint32_t codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  const auto n = static_cast<int32_t>(bytes.size());
  int32_t units = MultiByteToWideChar(codePage, 0, bytes.data(), n, nullptr, 0);
  std::u16string out(static_cast<size_t>(units > 0 ? units : 0), u'\0');
  if (units > 0) MultiByteToWideChar(codePage, 0, bytes.data(), n, out.data(), units);
  return out;
}

// "error NNNNN: <message> (line N)" for the HTML parser's error, whose
// message template gives the line and the parser's message as inserts 1
// and 2; any other error with its message text as it stands.
int ReportError(const hoststub::ComponentEntries& entries, const CXError& error) {
  std::u16string message = error.MessageText();
  if (const auto cut = message.find(u"\r\n"); cut != std::u16string::npos) message.resize(cut);
  if (error.MessageIds().Count() > 0) {
    std::u16string tmpl(kMessageCapacity + 1, u'\0');
    hostabi::MessageTextRequest request{0, error.MessageIds()[0], tmpl.data(), kMessageCapacity, 0};
    tmpl.resize(entries.commandeComposante(hostabi::kCommandMessageText,
                                           reinterpret_cast<uintptr_t>(&request)));
    std::u16string inserts[3];
    if (tmpl.find(u"%1") != std::u16string::npos && tmpl.find(u"%2") != std::u16string::npos &&
        MatchMessageInserts(tmpl, message, inserts, 3)) {
      message = inserts[2] + u" (line " + inserts[1] + u")";
    }
  }
  return ReportComponentError(error.ErrorId(), message);
}

// The bytes OUT receives: RTF as it came, text as UTF-8.
std::string OutputBytes(const ReceivedResult& result) {
  const bool text = result.typeCode != kResultBytes &&
                    (result.typeCode != kResultHostValue || result.valueType == hostabi::kTypeRefString);
  if (!text) return result.bytes;
  return ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(result.bytes.data()),
                                    result.bytes.size() / 2));
}

class Job {
 public:
  Job(const Conversion& c, const Options& o) : c_(c), o_(o) {}

  int Run(const Context& context, const std::string& input) {
    std::string error;
    session_ = hoststub::OpenSession(context.libraryDir, &error);
    if (!session_.component) return ReportFailure(error);
    auto& control = session_.host->Control();
    if (o_.codePage) control.SetCodePage(o_.codePage);  // the character set stays 0
    if (session_.component->Attach(session_.host->Handle()) != 1)
      return ReportFailure("the component refused the attach");
    int answer = Call(control, input);
    session_.component->Detach();
    session_.Close();
    return answer;
  }

 private:
  int Call(hoststub::IHostStubControl& control, const std::string& input) {
    const auto& entries = session_.component->Entries();
    auto* table = reinterpret_cast<const hostabi::FunctionRecord*>(
        entries.infoComposante(hostabi::kInfoFunctions, 0));
    auto count = static_cast<uint32_t>(entries.infoComposante(hostabi::kInfoFunctionCount, 0));
    const hostabi::OverloadRecord* overload =
        FindOverload(table, count, c_.functionId, o_.charsetGiven ? 2 : 1);
    if (!overload || !overload->entry)
      return ReportFailure(std::string("the component offers no ") + c_.name);
    auto* allocator =
        reinterpret_cast<hostabi::IHostAllocator*>(control.DefaultService(hostabi::kServiceAllocator));
    const uint32_t hostCodePage = o_.codePage ? o_.codePage : 1252;

    // The argument: a text of the host, or a host value of HTML.
    std::u16string wide;
    std::string bytes;
    uint32_t valueType = 0;
    if (c_.input == Input::kRtf) {
      wide = Widen(hostCodePage, input);  // SetText gives these bytes back
    } else if (c_.input == Input::kText || o_.htmlAsText) {
      wide = Widen(kUtf8, input);
      valueType = hostabi::kTypeRefString;
    } else {
      bytes = input;
      valueType = bytes.empty() ? hostabi::kTypeRefBuffer : hostabi::kTypeRefAnsiString;
    }
    const bool isText = c_.input != Input::kHtml || o_.htmlAsText;
    HostBuffer buffer(allocator, isText ? static_cast<const void*>(wide.data()) : bytes.data(),
                      static_cast<uint32_t>(isText ? wide.size() * 2 : bytes.size()));
    if (!buffer.Ok()) return ReportFailure("the host has no memory for the input");
    hostabi::HostValueRecord record;
    ArgumentList args;
    if (c_.input == Input::kHtml) {
      MakeStringValue(&record, valueType, buffer);
      args.AddData(&record);
    } else {
      args.AddData(buffer.Data());
    }
    if (o_.charsetGiven) args.AddInteger(o_.charset);

    // The calling component object, with the host's call context.
    auto* object = static_cast<hostabi::IComponentObject*>(entries.queryProxy(hostabi::kComponentObjectKind));
    if (!object) return ReportFailure("the component made no component object");
    hoststub::StubVirtualMachine vm;
    vm.SetStringMode(o_.stringMode);
    vm.SetTextMode(o_.textMode);
    hostabi::HostCallContext callContext{&vm, 0, 0, 0};
    hostabi::HostCallContext* previous = object->SetCallContext(&callContext);
    ResultCapture capture;
    int resultSlot = 0;
    hostabi::HostCallBlock block{&capture, 0, 0, 0, &resultSlot};
    overload->entry(&block, object, args.Pointers());
    object->SetCallContext(previous);

    int answer = kExitOk;
    const CXError* error = object->GetError();
    if (error && error->Level() != CXError::kLevelNoError) answer = ReportError(entries, *error);
    object->Destroy(object);
    if (answer != kExitOk) return answer;
    if (capture.Result().count != 1) return ReportFailure("the component handed over no result");
    if (!WriteResult(o_.out, OutputBytes(capture.Result())))
      return ReportFailure("cannot write " + o_.out);
    return kExitOk;
  }

  const Conversion& c_;
  const Options& o_;
  hoststub::HostSession session_;
};

int RunConversion(const Conversion& c, const Args& args, const Context& context) {
  Options options;
  if (int usage = ParseOptions(c, args, &options)) return usage;
  if (options.help) {
    std::printf("usage: vlrtf %s\n%s", c.usage, kHelp);
    return kExitOk;
  }
  std::string input;
  if (!ReadInput(options.in, &input)) return ReportFailure("cannot read " + options.in);
  if (input.size() >= 0x7FFFFF00u / 2) return ReportFailure(options.in + " is too large");
  return Job(c, options).Run(context, input);
}

}  // namespace

int RunRtfToHtmlCommand(const Args& a, const Context& c) { return RunConversion(kRtfToHtml, a, c); }
int RunRtfToTextCommand(const Args& a, const Context& c) { return RunConversion(kRtfToText, a, c); }
int RunTextToHtmlCommand(const Args& a, const Context& c) { return RunConversion(kTextToHtml, a, c); }
int RunTextToRtfCommand(const Args& a, const Context& c) { return RunConversion(kTextToRtf, a, c); }
int RunHtmlToTextCommand(const Args& a, const Context& c) { return RunConversion(kHtmlToText, a, c); }
int RunHtmlToRtfCommand(const Args& a, const Context& c) { return RunConversion(kHtmlToRtf, a, c); }

}  // namespace vl::vlrtf
