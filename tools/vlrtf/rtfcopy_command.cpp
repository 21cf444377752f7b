/*
 * Runs an RTF file through the range-copy filter inside this process and prints what came out. The
 * tokenizer feeds the filter as its sink, and the filter works against a target format list that
 * may be filled with faces beforehand. The copied RTF is printed first, then that list as it
 * stands after the run.
 */
#include "tools/vlrtf/rtfcopy_command.h"

#include <cstdio>
#include <string>

#include "richtext/rtf_copy_filter.h"
#include "richtext/rtf_text_tokenizer.h"
#include "tools/vlrtf/in_process_host.h"

namespace vl::vlrtf {
namespace {

int Usage(const std::string& what) { return ReportUsage(what, kRtfCopyUsage); }

// "A;B;" gives the faces "A;" and "B;", as a source font table hands them over.
void AddTargetFonts(const std::string& list, CRtfFormatList* target) {
  // For "A;B;" the first pass ends at 2 and takes "A;", the second starts at 2 and takes "B;". A
  // last face without a semicolon runs to the end of the list, and an empty list adds nothing.
  size_t from = 0;
  while (from < list.size()) {
    size_t end = list.find(';', from);
    end = end == std::string::npos ? list.size() : end + 1;
    std::u16string face(list.begin() + static_cast<std::ptrdiff_t>(from),
                        list.begin() + static_cast<std::ptrdiff_t>(end));
    CTextFormat font;
    font.SetFace(face.c_str());
    FindOrAddFormatEntry(target, font.Properties(), false);
    from = end;
  }
}

}  // namespace

int RunRtfCopyCommand(const Args& args, const Context&) {
  std::string in;
  uint32_t start = 0, length = 0;
  int32_t hasLength = 0;
  std::string fonts;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool last = i + 1 == args.size();
    if (a == "--start" && !last) {
      if (!ParseNumber(args[++i], &start)) return Usage("bad --start " + args[i]);
    } else if (a == "--length" && !last) {
      if (!ParseNumber(args[++i], &length)) return Usage("bad --length " + args[i]);
      // Keeps "--length 0" apart from no --length at all.
      hasLength = 1;
    } else if (a == "--target-fonts" && !last) {
      fonts = args[++i];
    } else if (in.empty() && (a == "-" || a[0] != '-')) {
      in = a;
    } else {
      // Also reached by a second input name, and by a known option in last place, which has no
      // value after it.
      return Usage("unexpected argument " + a);
    }
  }
  if (in.empty()) return Usage("no input");
  std::string rtf, why;
  if (!ReadInput(in, &rtf, &why)) return ReportCannotRead(in, why);
  // The tokenizer takes a 32-bit count, so a larger size would be cut by the cast below.
  if (rtf.size() > UINT32_MAX) return ReportFailure(InputName(in) + " is too large");

  InstallInProcessHost();
  CRtfFormatList target;
  AddTargetFonts(fonts, &target);
  CRtfCopyFilter filter(start, hasLength, length);
  filter.SetTargetList(&target);
  CRtfTextTokenizer tok;
  tok.AddSink(&filter);
  tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
  if (!tok.Begin() || !tok.Run())
    return ReportFailure(std::string("the RTF could not be read: ") + RtfFailName(tok.FailReason()));
  tok.End();
  // The filter's own failure is asked for separately, since the tokenizer can finish without it.
  // Nothing has been printed yet at this point.
  if (filter.Failed()) return ReportFailure("memory ran out while copying");

  std::printf("%s\n", ToUtf8(filter.GetOutput()).c_str());
  std::printf("-- target list (%d entries): position, font entry, colour entry\n", target.Count());
  for (int32_t i = 0; i < target.Count(); ++i) {
    CRtfStringOutput font, color;
    target.At(i)->WriteFontEntry(&font, i);
    target.At(i)->WriteColorEntry(&color);
    std::printf("%d %s %s\n", i, ToUtf8(font.Text()).c_str(), ToUtf8(color.Text()).c_str());
  }
  return kExitOk;
}

}  // namespace vl::vlrtf
