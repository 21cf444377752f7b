/*
 * Runs the six conversions between RTF, HTML and plain text, each described by a constant
 * Conversion record that steers option parsing, help, argument form and function lookup.
 * RunConversion parses the options, reads the whole input and hands it to a Job. The Job opens a
 * session with the component, attaches it, makes one call and detaches it. The result stays in the
 * component's storage until it has been written to OUT, so writing has to finish before the
 * detach. Failures on the way are reported on stderr and become the exit code.
 */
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
#include "tools/vlrtf/output_file.h"
#include "tools/vlrtf/progress.h"
#include "tools/vlrtf/html_input.h"
#include "tools/vlrtf/heap_policy.h"
#include "tools/vlrtf/html_output.h"
#include "tools/vlrtf/text_output.h"

namespace vl::vlrtf {
namespace {

constexpr uint32_t kUtf8 = 65001;
constexpr uint32_t kResultHostValue = 31;
constexpr uint32_t kResultHtml = 121;  // the HTML of rtf2html
// Results with this code are written to OUT byte for byte; see IsTextResult.
constexpr uint32_t kResultBytes = 19;
constexpr uint32_t kMessageCapacity = 4096;

// The kind of input decides how the bytes reach the component: RTF widened in the host's code
// page, plain text widened from UTF-8, and HTML as a host value of text or bytes.
enum class Input { kRtf, kText, kHtml };

// The options a conversion takes.
enum Option : unsigned {
  // Single bits, so that a conversion can list the options it takes in one number and Takes can
  // test one of them.
  kCodePage = 1,
  kCharset = 2,
  kHtmlAs = 4,
  kStringMode = 8,
  kTextMode = 16,
};

// The one place where a conversion is defined. A new one needs a record here and its two entry
// functions at the end.
struct Conversion {
  const char* name;
  uint32_t functionId;  // in the language-function table
  Input input;
  unsigned options;     // the Option bits it takes; --charset: it has an overload with one
  const char* usage;
  const char* what;     // the first lines of its help
};

constexpr unsigned kHtmlOptions = kCodePage | kCharset | kHtmlAs | kStringMode | kTextMode;

// Takes no --charset, so the overload with one parameter is always the one called.
constexpr Conversion kRtfToHtml{
    "rtf2html", 2, Input::kRtf, kTextMode, kRtfToHtmlUsage,
    "Converts the RTF document IN to HTML in OUT: a body fragment (no html, head or\n"
    "body element), written as ASCII with every other character as a reference &#N;,\n"
    "so that browsers read it right although it declares no encoding.\n"};
constexpr Conversion kTextToHtml{
    "text2html", 3, Input::kText, kCharset | kCodePage, kTextToHtmlUsage,
    "Converts the plain text IN (UTF-8) to HTML in OUT (UTF-8): line ends become\n"
    "<br />, runs of blanks alternate &nbsp; and blanks, and < > & \" are escaped.\n"};
constexpr Conversion kHtmlToText{
    "html2text", 4, Input::kHtml, kHtmlOptions, kHtmlToTextUsage,
    "Converts the HTML document IN to plain text in OUT, written as UTF-8.\n"};
constexpr Conversion kHtmlToRtf{
    "html2rtf", 5, Input::kHtml, kHtmlOptions, kHtmlToRtfUsage,
    "Converts the HTML document IN to an RTF document in OUT.\n"};
// Unlike text2html it takes no --charset; the code page is its only setting.
constexpr Conversion kTextToRtf{
    "text2rtf", 13, Input::kText, kCodePage, kTextToRtfUsage,
    "Converts the plain text IN (UTF-8) to an RTF document in OUT; it is the RTF\n"
    "that html2rtf makes of the HTML that text2html makes of IN.\n"};
constexpr Conversion kRtfToText{
    "rtf2text", 14, Input::kRtf, kTextMode, kRtfToTextUsage,
    "Converts the RTF document IN to plain text in OUT, written as UTF-8 (through the\n"
    "HTML of rtf2html; a blank after a line end is kept).\n"};

// What each option changes, per kind of conversion.
std::string OptionHelp(const Conversion& c) {
  // Several options mean different things for HTML and for other input, so parts of the text are
  // picked by the kind of input and not by the option alone.
  const bool html = c.input == Input::kHtml;
  std::string text;
  if (c.options & kHtmlAs)
    text +=
        "  --html-as auto|text|bytes\n"
        "      bytes: IN is handed over as bytes, read in the encoding its byte-order\n"
        "      mark (UTF-8, UTF-16) or else its first META charset declares, or else in\n"
        "      the code page of --charset, or else of --codepage. text: IN is read as\n"
        "      UTF-8 and handed over as text, so its characters arrive as they are and\n"
        "      what it declares no longer matters (see --string-mode). auto (the\n"
        "      default): bytes when IN has a byte-order mark, declares a charset in its\n"
        "      first 4 KiB, is pure ASCII or is not valid UTF-8; text otherwise (UTF-8\n"
        "      saved without a declaration).\n";
  if (c.options & kCharset) {
    text +=
        "  --charset N\n"
        "      a Windows character set: 0 ANSI, 128 Japanese, 129 Korean, 134 Chinese\n"
        "      (GB2312), 136 Chinese (Big5), 161 Greek, 162 Turkish, 163 Vietnamese,\n"
        "      177 Hebrew, 178 Arabic, 186 Baltic, 204 Cyrillic, 222 Thai, 238 Central\n"
        "      European; -1 is the host's current one (0 here). Without it the function\n"
        "      is called without a character set, which is the same as -1.\n";
    // For HTML the set says how the input is decoded; for plain text it says which characters are
    // written as they are.
    text += html ? "      HTML bytes that name no encoding are read in the set's code page (204:\n"
                   "      1251; 0: the host's code page). As text the HTML is converted to the set's\n"
                   "      code page (0: 1252) before it is parsed, characters outside it as\n"
                   "      &#N;, instead of to UTF-8, and --string-mode no longer matters.\n"
                 : "      0: every character beyond ASCII is written as an entity (see\n"
                   "      --codepage). Another set: the characters of its code page are written\n"
                   "      as they are, the others as &#N;.\n";
  }
  if (c.options & kCodePage) {
    text +=
        "  --codepage N\n"
        "      the host's current code page (1252 by default; the host's character set\n"
        "      stays 0).\n";
    // The function is tested as well as the input, because text2rtf also reads plain text but
    // writes no entities.
    if (c.input == Input::kText && c.functionId == kTextToHtml.functionId)
      text +=
          "      With character set 0, 1252 writes the Latin-1 entity names (&eacute;\n"
          "      &euro;); any other page writes &#N; of the character (&#1081;).\n";
    if (html)
      text += "      HTML bytes without --charset or an encoding of their own are read in it.\n";
    // Only the two conversions that write RTF declare a code page in their output.
    if (c.functionId == kHtmlToRtf.functionId || c.functionId == kTextToRtf.functionId)
      text +=
          "      The RTF is written in it and declares it (\\ansicpgN, \\fcharset) when it\n"
          "      is 874, 932, 936, 949, 950 or 1250 to 1258; otherwise in 1252. Characters\n"
          "      the page cannot hold are written as \\uN?.\n";
  }
  if (c.options & kStringMode)
    text +=
        "  --string-mode N\n"
        "      the host's string mode; it matters only for HTML handed over as text,\n"
        "      without --charset. 0 (the default) and any value but 1 and 2: the text\n"
        "      is handed to the parser as UTF-8. 1 or 2: it is converted to the code\n"
        "      page of the host's character set (1252) first, characters outside it as\n"
        "      &#N;.\n";
  if (c.options & kTextMode)
    text += html ? "  --text-mode N\n"
                   "      the host's text mode, handed to the HTML parser; it does not change how\n"
                   "      the document is decoded.\n"
                 : "  --text-mode N\n"
                   "      the host's text mode. 0 (the default): bytes of the document (\\'hh\n"
                   "      and 8-bit characters) are read in the code page it declares\n"
                   "      (\\ansicpgN, the font's \\fcharset), 1252 where it declares none.\n"
                   "      Any other value: they are always read as 1252.\n";
  return text;
}

// Puts together the conversion's own lines, the rules for IN and OUT, the options it takes and the
// exit codes. Only what applies to the conversion is printed, so the text follows the record.
std::string Help(const Conversion& c) {
  std::string text = c.what;
  text +=
      "\n"
      "IN and OUT may be '-' (standard input, standard output). OUT is replaced only\n"
      "when the conversion succeeds; on failure it is left as it was.\n";
  if (c.input == Input::kRtf)
    text += "RTF is read as bytes; its characters come from the document's own code page.\n";
  text += "\nOptions (the host's settings and the function's arguments):\n" + OptionHelp(c);
  text += "  -h, --help\n      this help\n";
  text +=
      "\n"
      "Exit status:\n"
      "  0  done (an empty IN gives an empty OUT)\n"
      "  1  the component reported an error (\"error NNNNN: message (line N)\"),\n";
  // Only an RTF input is checked for its opening, so the other conversions never print this
  // message.
  if (c.input == Input::kRtf) text += "     IN is not an RTF document (\"vlrtf: IN is not an RTF document\"),\n";
  text +=
      "     or a file could not be read or written\n"
      "  2  a usage error\n";
  return text;
}

// The parsed command line. The defaults stand for options left out, and an option given twice
// keeps its last value.
struct Options {
  std::string in;
  std::string out;
  // Kept apart from the value, because -1 is also a character set the user may ask for; this flag,
  // not the value, chooses the overload with two parameters.
  bool charsetGiven = false;
  int32_t charset = -1;
  uint32_t codePage = 0;  // 0: the host's default
  enum class HtmlAs { kAuto, kText, kBytes } htmlAs = HtmlAs::kAuto;
  int32_t stringMode = 0;
  int32_t textMode = 0;
};

int Usage(const Conversion& c, const std::string& what) { return ReportUsage(what, c.usage); }

// Takes the 32 bits as signed: "-1" is parsed as 0xFFFFFFFF and becomes -1 again, and so does
// "4294967295".
bool ParseInt(const std::string& text, int32_t* out) {
  uint32_t value = 0;
  if (!ParseNumber(text, &value)) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

// "rtf2html takes no --charset" unless the conversion takes the option.
bool Takes(const Conversion& c, Option option, const std::string& name, int* usage) {
  // *usage is written only on a refusal, after the message has been printed; the caller returns it
  // at once.
  if (c.options & option) return true;
  *usage = Usage(c, std::string(c.name) + " takes no " + name);
  return false;
}

// 0 when the options are good, else the usage exit code.
int ParseOptions(const Conversion& c, const Args& args, Options* o) {
  // Options and file names may come in any order; what is not an option is collected here and must
  // come to exactly two names.
  std::vector<std::string> positional;
  int usage = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--charset") {
      if (!Takes(c, kCharset, a, &usage)) return usage;
      // hasValue is tested first, so args[++i] stays within the list. Stepping i also keeps a
      // value such as "-1" from being read as an option in the next round.
      if (!hasValue || !ParseInt(args[++i], &o->charset)) return Usage(c, "bad character set");
      o->charsetGiven = true;
    } else if (a == "--codepage") {
      if (!Takes(c, kCodePage, a, &usage)) return usage;
      int32_t page = 0;
      // 0 is refused because Options uses it for "not given". Numbers above 0x7FFFFFFF turn
      // negative in ParseInt and fail the same test.
      if (!hasValue || !ParseInt(args[++i], &page) || page <= 0 ||
          !IsValidCodePage(static_cast<UINT>(page)))
        return Usage(c, "bad code page");
      o->codePage = static_cast<uint32_t>(page);
    } else if (a == "--html-as") {
      if (!Takes(c, kHtmlAs, a, &usage)) return usage;
      if (!hasValue) return Usage(c, "--html-as takes auto, text or bytes");
      const std::string& how = args[++i];
      if (how == "auto") {
        o->htmlAs = Options::HtmlAs::kAuto;
      } else if (how == "text") {
        o->htmlAs = Options::HtmlAs::kText;
      } else if (how == "bytes") {
        o->htmlAs = Options::HtmlAs::kBytes;
      } else {
        return Usage(c, "--html-as takes auto, text or bytes");
      }
    } else if (a == "--string-mode") {
      if (!Takes(c, kStringMode, a, &usage)) return usage;
      if (!hasValue || !ParseInt(args[++i], &o->stringMode)) return Usage(c, "bad string mode");
    } else if (a == "--text-mode") {
      if (!Takes(c, kTextMode, a, &usage)) return usage;
      if (!hasValue || !ParseInt(args[++i], &o->textMode)) return Usage(c, "bad text mode");
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage(c, "unknown option " + a);
    } else {
      // A lone "-" comes here too, since the option test asks for more than one character; it
      // names standard input or output.
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return Usage(c, "an input and an output are expected");
  o->in = positional[0];
  o->out = positional[1];
  return 0;
}

// Whether the bytes open an RTF document as the component requires: "{\\rtf"
// after any blanks and line ends.
bool OpensRtfDocument(std::string_view bytes) {
  // For "\r\n{\\rtf1" the first other character is at offset 2 and the five from there match. An
  // input that is empty or all blanks gives npos and is no RTF.
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && bytes.substr(first, 5) == "{\\rtf";
}

// The bytes widened in the code page into a host buffer of their own: the
// one UTF-16 copy of the input. No page makes more units than bytes, so a
// buffer of that many units takes them in one conversion; should one ever
// need more, they are counted first.
std::unique_ptr<HostBuffer> WidenIntoHost(hostabi::IHostAllocator* allocator, uint32_t codePage,
                                          std::string_view bytes) {
  // Fits an int32_t because RunConversion has already refused larger inputs.
  const auto n = static_cast<int32_t>(bytes.size());
  int32_t room = n;
  // The first pass has one unit for each byte, which is normally enough; the second uses the size
  // that was counted.
  for (int pass = 0; pass < 2; ++pass) {
    auto buffer = std::make_unique<HostBuffer>(allocator, static_cast<uint32_t>(room) * 2);
    // A buffer without memory is returned as it is; the caller finds out through Ok().
    if (!buffer->Ok()) return buffer;
    // MultiByteToWideChar treats a length of 0 as an error, so an empty input ends here with the
    // empty buffer.
    if (n == 0) return buffer;
    auto* units = static_cast<char16_t*>(buffer->Data());
    const int32_t got = MultiByteToWideChar(codePage, 0, bytes.data(), n, units, room);
    if (got > 0) {
      // The units made can be fewer than the room: a two-byte UTF-8 character has room for 2 units
      // but fills 1, so the length becomes 2 bytes. The rest of the buffer is unused.
      buffer->SetLength(static_cast<uint32_t>(got) * 2);
      return buffer;
    }
    const int32_t needed = MultiByteToWideChar(codePage, 0, bytes.data(), n, nullptr, 0);
    // If the count shows that the room would have done, a larger buffer would not help, and the
    // text stays empty.
    if (needed <= room) return buffer;  // nothing to widen: an empty text
    room = needed;
  }
  return std::make_unique<HostBuffer>(allocator, 0u);
}

// "error NNNNN: <message> (line N)" for the HTML parser's error, whose
// message template gives the line and the parser's message as inserts 1
// and 2; any other error (such as 50015, RTF that cannot be read) with its
// message text as it stands.
int ReportError(const hoststub::ComponentEntries& entries, const CXError& error) {
  constexpr uint32_t kHtmlSyntaxError = 50001;
  std::u16string message = error.MessageText();
  // Only the first line of the message is reported.
  if (const auto cut = message.find(u"\r\n"); cut != std::u16string::npos) message.resize(cut);
  if (error.ErrorId() == kHtmlSyntaxError && error.MessageIds().Count() > 0) {
    // One unit more than the capacity given in the request. The component's answer is then used as
    // the length of the template.
    std::u16string tmpl(kMessageCapacity + 1, u'\0');
    hostabi::MessageTextRequest request{0, error.MessageIds()[0], tmpl.data(), kMessageCapacity, 0};
    tmpl.resize(entries.commandeComposante(hostabi::kCommandMessageText,
                                           reinterpret_cast<uintptr_t>(&request)));
    // Inserts are numbered from 1, so element 0 stays empty and three elements hold inserts 1 and
    // 2.
    std::u16string inserts[3];
    if (tmpl.find(u"%1") != std::u16string::npos && tmpl.find(u"%2") != std::u16string::npos &&
        MatchMessageInserts(tmpl, message, inserts, 3)) {
      message = inserts[2] + u" (line " + inserts[1] + u")";
    }
  }
  return ReportComponentError(error.ErrorId(), message);
}

// Whether the result is text (UTF-16) rather than bytes.
bool IsTextResult(const ReceivedResult& result) {
  // A host value counts as text only when its own type is the UTF-16 string. Codes other than 19
  // and 31, such as 121, are text.
  return result.typeCode != kResultBytes &&
         (result.typeCode != kResultHostValue || result.valueType == hostabi::kTypeRefString);
}

// Whether OUT receives no bytes from the result.
bool IsEmptyOutput(const ReceivedResult& result) {
  // A text needs two bytes for its first unit, so anything shorter writes nothing.
  return IsTextResult(result) ? result.bytes.size() < 2 : result.bytes.empty();
}

// Writes what OUT receives: RTF as it came, text as UTF-8, the HTML of
// rtf2html as ASCII with references. Text is converted a piece at a time
// as it is written, straight from the result.
int WriteOutput(const std::string& out, const ReceivedResult& result) {
  if (!IsTextResult(result)) return WriteResult(out, result.bytes);
  // A view of the result's own storage, with the byte count halved to get units; the result must
  // stay alive until the write is done.
  const std::u16string_view wide(reinterpret_cast<const char16_t*>(result.bytes.data()),
                                 result.bytes.size() / 2);
  // Kept outside the lambdas and passed by address, so that the position carries over from one
  // piece to the next.
  size_t at = 0;
  if (result.typeCode == kResultHtml)
    return WriteResult(out, [&](char* piece, size_t room) { return HtmlFilePiece(wide, &at, piece, room); });
  return WriteResult(out, [&](char* piece, size_t room) { return Utf8Piece(wide, &at, piece, room); });
}

// One conversion with its own component session. It keeps references to the conversion and the
// options, so both must outlive it.
class Job {
 public:
  Job(const Conversion& c, const Options& o) : c_(c), o_(o) {}

  // The input's bytes are let go of once they are in the host buffer
  // handed over.
  int Run(const Context& context, InputBytes& input) {
    std::string error;
    session_ = hoststub::OpenSession(context.libraryDir, &error);
    if (!session_.component) return ReportFailure(error);
    auto& control = session_.host->Control();
    // The host's settings are made before the attach, so they are in place when the component
    // first meets the host.
    if (o_.codePage) control.SetCodePage(o_.codePage);  // the character set stays 0
    control.SetAllocatorFill(false);  // the component writes every byte it reads back
    // Only the answer 1 means that the component has attached.
    if (session_.component->Attach(session_.host->Handle()) != 1)
      return ReportFailure("the component refused the attach");
    // Call's locals, among them the captured result and its references, are gone when it returns.
    // They have to be, since they are given back through the component or its allocator and the
    // detach comes next.
    int answer = Call(control, input);
    session_.component->Detach();
    session_.Close();
    return answer;
  }

 private:
  // The argument: a text of the host, or a host value of HTML (its type
  // into *valueType), in a host buffer of its own.
  std::unique_ptr<HostBuffer> HostArgument(hostabi::IHostAllocator* allocator, std::string_view input,
                                           uint32_t* valueType) const {
    // The same page that the help names as the host's default, used when --codepage was not given.
    const uint32_t hostCodePage = o_.codePage ? o_.codePage : 1252;
    // --html-as decides when it is text or bytes; only auto looks into the input.
    const bool htmlAsText =
        c_.input == Input::kHtml &&
        (o_.htmlAs == Options::HtmlAs::kText ||
         (o_.htmlAs == Options::HtmlAs::kAuto && ReadsHtmlAsText(input)));
    if (c_.input == Input::kRtf)
      return WidenIntoHost(allocator, hostCodePage, input);  // SetText gives these bytes back
    if (c_.input == Input::kText || htmlAsText) {
      *valueType = hostabi::kTypeRefString;
      // IN is read as UTF-8 here whatever --codepage says; that page is only a setting of the
      // host.
      return WidenIntoHost(allocator, kUtf8, input);
    }
    *valueType = input.empty() ? hostabi::kTypeRefBuffer : hostabi::kTypeRefAnsiString;
    // The bytes go over unchanged, so the component can look for a byte-order mark or a declared
    // charset itself. The size fits 32 bits because of the limit in RunConversion.
    return std::make_unique<HostBuffer>(allocator, input.data(), static_cast<uint32_t>(input.size()));
  }

  int Call(hoststub::IHostStubControl& control, InputBytes& input) {
    const auto& entries = session_.component->Entries();
    auto* table = reinterpret_cast<const hostabi::FunctionRecord*>(
        entries.infoComposante(hostabi::kInfoFunctions, 0));
    auto count = static_cast<uint32_t>(entries.infoComposante(hostabi::kInfoFunctionCount, 0));
    // The overload with two parameters takes the input and the character set, the other one only
    // the input.
    const hostabi::OverloadRecord* overload =
        FindOverload(table, count, c_.functionId, o_.charsetGiven ? 2 : 1);
    if (!overload || !overload->entry)
      return ReportFailure(std::string("the component offers no ") + c_.name);
    auto* allocator =
        reinterpret_cast<hostabi::IHostAllocator*>(control.DefaultService(hostabi::kServiceAllocator));

    // The argument, then the input's bytes are let go of: what is needed
    // of them later is taken first.
    uint32_t valueType = 0;
    std::unique_ptr<HostBuffer> held = HostArgument(allocator, input, &valueType);
    if (!held->Ok()) return ReportFailure("the host has no memory for the input");
    const size_t inputSize = input.size();
    // Only a first sign: it becomes a failure below if the output is empty as well. An empty IN is
    // left out, because it is to give an empty OUT and exit code 0.
    const bool notRtf = c_.input == Input::kRtf && !input.empty() && !OpensRtfDocument(input);
    // Swapping with a temporary really frees the memory; clear() would keep the capacity, and a
    // large input would stay beside its host copy for the whole call.
    InputBytes().swap(input);
    hostabi::HostValueRecord record;
    ArgumentList args;
    // The HTML functions take a host value record, the others the plain pointer to the string
    // data.
    if (c_.input == Input::kHtml) {
      MakeStringValue(&record, valueType, *held);
      args.AddData(&record);
    } else {
      args.AddData(held->Data());
    }
    // Added after the input, since the order of the list is the order of the parameters.
    if (o_.charsetGiven) args.AddInteger(o_.charset);

    // The calling component object, with the host's call context.
    auto* object = static_cast<hostabi::IComponentObject*>(entries.queryProxy(hostabi::kComponentObjectKind));
    if (!object) return ReportFailure("the component made no component object");
    hoststub::StubVirtualMachine vm;
    vm.SetStringMode(o_.stringMode);
    vm.SetTextMode(o_.textMode);
    hostabi::HostCallContext callContext{&vm, 0, 0, 0};
    // The context is a local of this method, so the one that was set before is remembered and put
    // back right after the call.
    hostabi::HostCallContext* previous = object->SetCallContext(&callContext);
    // Given the same host allocator as the argument, so that the last reference to a result string
    // can free it.
    ResultCapture capture(allocator);
    int resultSlot = 0;
    hostabi::HostCallBlock block{&capture, 0, 0, 0, &resultSlot};
    {
      // The inner block limits the progress display to the call itself, so it has ended before an
      // error is printed or OUT is written.
      Progress progress("converting " + InputName(o_.in) + " (" + SizeText(inputSize) + ")");
      overload->entry(&block, object, args.Pointers());
    }
    object->SetCallContext(previous);

    int answer = kExitOk;
    // The error is obtained from the component object, so it is read and reported before the
    // object is destroyed.
    const CXError* error = object->GetError();
    if (error && error->Level() != CXError::kLevelNoError) answer = ReportError(entries, *error);
    object->Destroy(object);
    // If the component returned the argument itself as its result, the capture's own reference
    // keeps that buffer alive.
    held.reset();  // the result is all that is needed now
    if (answer != kExitOk) return answer;
    // The count tells a missing result from an empty one; more than one delivery is refused as
    // well.
    if (capture.Result().count != 1) return ReportFailure("the component handed over no result");
    // The component answers a text that is no RTF with an empty result.
    if (notRtf && IsEmptyOutput(capture.Result()))
      return ReportFailure(InputName(o_.in) + " is not an RTF document");
    // Done while capture still exists, because the bytes are read straight from what it holds.
    return WriteOutput(o_.out, capture.Result());
  }

  const Conversion& c_;
  const Options& o_;
  hoststub::HostSession session_;
};

// The way all six commands take. The options are checked first, so a usage error is reported
// before anything is read or loaded.
int RunConversion(const Conversion& c, const Args& args, const Context& context) {
  Options options;
  if (int usage = ParseOptions(c, args, &options)) return usage;
  // Set before the input is read, so that the policy already holds for the largest allocations.
  UseConversionHeapPolicy();
  InputBytes input;
  std::string why;
  if (!ReadInput(options.in, &input, &why)) return ReportCannotRead(options.in, why);
  // The limit is 0x3FFFFF80 bytes. Widening can double the size, which gives at most 0x7FFFFF00,
  // so byte counts still fit a signed 32-bit number with a little room for header and terminator.
  if (input.size() >= 0x7FFFFF00u / 2) return ReportFailure(InputName(options.in) + " is too large");
  return Job(c, options).Run(context, input);
}

}  // namespace

// The commands differ only in the record they pass on.
int RunRtfToHtmlCommand(const Args& a, const Context& c) { return RunConversion(kRtfToHtml, a, c); }
int RunRtfToTextCommand(const Args& a, const Context& c) { return RunConversion(kRtfToText, a, c); }
int RunTextToHtmlCommand(const Args& a, const Context& c) { return RunConversion(kTextToHtml, a, c); }
int RunTextToRtfCommand(const Args& a, const Context& c) { return RunConversion(kTextToRtf, a, c); }
int RunHtmlToTextCommand(const Args& a, const Context& c) { return RunConversion(kHtmlToText, a, c); }
int RunHtmlToRtfCommand(const Args& a, const Context& c) { return RunConversion(kHtmlToRtf, a, c); }

// The help is made from the same records, so it lists just the options that ParseOptions accepts
// for the command.
std::string RtfToHtmlHelp() { return Help(kRtfToHtml); }
std::string RtfToTextHelp() { return Help(kRtfToText); }
std::string TextToHtmlHelp() { return Help(kTextToHtml); }
std::string TextToRtfHelp() { return Help(kTextToRtf); }
std::string HtmlToTextHelp() { return Help(kHtmlToText); }
std::string HtmlToRtfHelp() { return Help(kHtmlToRtf); }

}  // namespace vl::vlrtf
