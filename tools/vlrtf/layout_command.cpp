/*
 * Lays out an RTF or HTML file through the component's layout factory, for two commands that begin
 * alike: parse options, read the input, settle its kind, open a session, make a layout context and
 * a block. The layout command then runs a page loop whose callback adds each page to a dump and,
 * if asked, to a list of pictures, and writes the files after the loop has succeeded. The find
 * command lays the block out once and prints the rectangles FindText fills in. Held releases the
 * component's objects on each return, before the session they came from goes away.
 */
#include "tools/vlrtf/layout_command.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/dyn_array.h"
#include "platform/codepage.h"
#include "tools/vlrtf/dump/element_dump.h"
#include "tools/vlrtf/dump/html_page_loop.h"
#include "tools/vlrtf/element_painter.h"
#include "tools/vlrtf/dump/page_loop.h"
#include "tools/vlrtf/layout_session.h"
#include "tools/vlrtf/output_file.h"
#include "tools/vlrtf/png_file.h"

namespace vl::vlrtf {
namespace {

constexpr uint32_t kMaxLength = 1u << 24;  // widths and heights in device units
constexpr uint32_t kMaxDpi = 10000;
constexpr uint32_t kPngDpi = 96;

// One reference to a component object, released at scope end.
template <typename T>
struct Held {
  // Null when the creating call failed, so users test p right after construction. Copying is
  // disabled because two holders would release the same reference twice.
  T* p = nullptr;
  explicit Held(T* object) : p(object) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (p != nullptr) p->Release();
  }
};

// Both bounds are inclusive and *out is written only on success, so a default survives a rejected
// value. Callers pass a high of at most 0x7FFFFFFE, which keeps the cast to int32_t exact.
bool ParseLength(const std::string& text, uint32_t low, uint32_t high, int32_t* out) {
  uint32_t value = 0;
  if (!ParseNumber(text, &value) || value < low || value > high) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

// The input read; 0 or the exit code of a failure.
int ReadLayoutInput(const std::string& in, std::string* bytes) {
  std::string why;
  if (!ReadInput(in, bytes, &why)) return ReportCannotRead(in, why);
  return 0;
}

// The folder relative addresses of an HTML input resolve against: --base,
// else the input's folder (the current one for standard input); absolute,
// as UTF-16.
std::u16string BaseFolder(const std::string& in, const std::string& base) {
  // Passing an error code selects the filesystem overloads that report failure without throwing; a
  // failure shows up as an empty path, which is handled below.
  std::error_code ignored;
  std::filesystem::path folder = !base.empty() ? std::filesystem::path(base)
                                 : in == "-"    ? std::filesystem::current_path(ignored)
                                                : std::filesystem::path(in).parent_path();
  // A bare name has no parent: page.html gives an empty folder and resolves to the current one,
  // while docs/page.html gives docs.
  if (folder.empty()) folder = std::filesystem::current_path(ignored);
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ignored);
  return (absolute.empty() ? folder : absolute).u16string();
}

// A block over the HTML bytes (UTF-8) with its base folder; null with the
// reason reported when the engine or the host's memory is missing.
hostabi::ILayoutBlock* HtmlBlock(LayoutSession& session, const std::string& bytes, const std::u16string& base) {
  // The engine is needed for HTML only, so it is prepared here and RTF input never waits for it or
  // fails on it.
  if (!session.PrepareWebEngine()) return nullptr;
  const void* html = session.HostBytes(bytes);
  const void* folder = session.HostText(base);
  // The comma expression reports the failure, drops its exit code and returns null.
  if (html == nullptr || folder == nullptr) return ReportFailure("the host has no memory for the text"), nullptr;
  return session.Factory()->CreateHtmlLayout(html, folder, 0, -1);
}

// A block over the RTF bytes: the factory copies them up to their first zero.
hostabi::ILayoutBlock* RtfBlock(LayoutSession& session, const std::string& bytes) {
  return session.Factory()->CreateRtfDocument(bytes.c_str(), 0, -1);
}

// The parsed command line. Zero in width or pageHeight means not given, which is unambiguous
// because the parser accepts no value below 1 for either.
struct LayoutOptions {
  std::string in, dump, png, base;
  bool haveBase = false;
  LayoutInput kind = LayoutInput::kAuto;
  int32_t width = 0;
  int32_t dpi = 96;
  int32_t pageHeight = 0;
};

// Answers 0 when the options are complete, else the exit code of the usage error it has reported.
// What is missing or contradictory is checked after the loop, so the order of the arguments does
// not matter.
int ParseLayoutOptions(const Args& args, LayoutOptions* o) {
  bool twoKinds = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (ParseInputKind(a, &o->kind, &twoKinds)) continue;
    if (a == "--width" || a == "--dpi" || a == "--page-height" || a == "--dump" || a == "--png" || a == "--base") {
      if (!hasValue) return ReportUsage(a + " needs a value", kLayoutUsage);
      // The next argument is taken as the value whatever it looks like, so a value may start with
      // a dash.
      const std::string& v = args[++i];
      if (a == "--width" && !ParseLength(v, 1, kMaxLength, &o->width))
        return ReportUsage("bad width " + v, kLayoutUsage);
      if (a == "--dpi" && !ParseLength(v, 1, kMaxDpi, &o->dpi)) return ReportUsage("bad dpi " + v, kLayoutUsage);
      if (a == "--page-height" && !ParseLength(v, 1, kMaxLength, &o->pageHeight))
        return ReportUsage("bad page height " + v, kLayoutUsage);
      if (a == "--dump") o->dump = v;
      if (a == "--png") o->png = v;
      if (a == "--base") {
        if (v.empty()) return ReportUsage("--base needs a folder", kLayoutUsage);
        o->base = v;
        o->haveBase = true;
      }
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return ReportUsage("unknown option " + a, kLayoutUsage);
    } else if (o->in.empty()) {
      o->in = a;
    } else {
      return ReportUsage("one input file expected", kLayoutUsage);
    }
  }
  if (twoKinds) return ReportUsage("--rtf and --html exclude each other", kLayoutUsage);
  if (o->in.empty()) return ReportUsage("no input file given", kLayoutUsage);
  if (o->width == 0) return ReportUsage("--width is required", kLayoutUsage);
  if (o->dump.empty()) return ReportUsage("--dump is required", kLayoutUsage);
  return 0;
}

// Draws the page's block on a white page of width x height through a
// painter of the host's painting module; the PNG bytes into *png.
bool DrawPage(LayoutSession& session, hostabi::ILayoutBlock* block, int32_t width, int32_t height,
              std::string* png) {
  // The order of these three locals matters: they are destroyed in reverse, so the graphics
  // context goes before the painter under it, and the painter before the device context it draws
  // on.
  MemoryDC page(kPngDpi, width, height);
  if (!page.Ok()) return false;
  Held<hostabi::IHostPainter> painter(session.Painter()->CreatePainterForDC(page.Get(), 0));
  if (painter.p == nullptr) return false;
  Held<hostabi::IGraphicsContext> context(session.Factory()->CreateGraphicsContextFromPainter(painter.p));
  if (context.p == nullptr) return false;
  const RECT rect{0, 0, width, height};
  block->Draw(context.p, &rect);
  return EncodePng(DeviceContextPixels(page.Get()), png);
}

// Paints the block's first `count` elements, one by one, on a white page
// of width x height at `dpi`; the PNG bytes into *png.
bool PaintPage(LayoutSession& session, hostabi::ILayoutBlock* block, int32_t count, int32_t dpi, int32_t width,
               int32_t height, std::string* png) {
  // Unlike DrawPage, this takes the resolution as a parameter and needs no graphics context, since
  // the elements are painted straight through the painter.
  MemoryDC page(dpi, width, height);
  if (!page.Ok()) return false;
  Held<hostabi::IHostPainter> painter(session.Painter()->CreatePainterForDC(page.Get(), 0));
  if (painter.p == nullptr) return false;
  PaintElements(painter.p, block, count, dpi);
  return EncodePng(DeviceContextPixels(page.Get()), png);
}

// The height of a page's picture: the page height, or the content's when
// there is none or the content is taller.
int32_t PictureHeight(hostabi::ILayoutBlock* shown, hostabi::IGraphicsContext* context, int32_t width,
                      int32_t pageHeight) {
  // With a page height of 1000, content of 300 gives 1000 and content of 1200 gives 1200. Without
  // a page height, empty content gives 1, so the picture has at least one row.
  int32_t height = shown->GetContentHeight(context, width);
  if (height < pageHeight) height = pageHeight;
  return height < 1 ? 1 : height;
}

std::string PngName(const std::string& prefix, int page) {
  // Three digits are a minimum: page 1 ends in -001.png and page 1000 in -1000.png.
  char number[32];
  std::snprintf(number, sizeof number, "-%03d.png", page);
  return prefix + number;
}

}  // namespace

int RunLayoutCommand(const Args& args, const Context& context) {
  LayoutOptions o;
  if (int usage = ParseLayoutOptions(args, &o)) return usage;
  std::string bytes;
  if (int failed = ReadLayoutInput(o.in, &bytes)) return failed;
  // Known only once the bytes are read, because without --rtf or --html the content decides. That
  // is why --base is checked here and not with the other options.
  const bool rtf = IsRtfInput(o.kind, bytes);
  if (rtf && o.haveBase) return ReportUsage("--base is for HTML input only", kLayoutUsage);

  // Declared before the objects made from it, so it is destroyed after them and their Release
  // calls still find the component loaded.
  LayoutSession session;
  if (!session.Open(context)) return kExitFailed;
  // Has no area to draw on; it serves to give the layout context its resolution. The pictures get
  // device contexts of their own.
  MemoryDC screen(o.dpi, 0, 0);
  if (!screen.Ok()) return ReportFailure("no device context at " + std::to_string(o.dpi) + " dpi");
  Held<hostabi::IGraphicsContext> layoutContext(
      session.Factory()->CreateGraphicsContext(screen.Get(), -1, -1, nullptr));
  if (layoutContext.p == nullptr) return ReportFailure("the component made no layout");
  Held<hostabi::ILayoutBlock> block(rtf ? RtfBlock(session, bytes) : HtmlBlock(session, bytes, BaseFolder(o.in, o.base)));
  if (block.p == nullptr) return rtf ? ReportFailure("the component made no layout") : kExitFailed;

  // Dump and pictures are gathered in memory, so a page that fails to lay out or draw leaves no
  // output written.
  std::string dump;
  std::vector<std::string> pngs;
  // Lives outside the callback, so that a drawing failure can be told from a layout failure once
  // the loop has returned.
  bool drawn = true;
  // A page's picture: RTF at 96 dpi draws itself, everything else is
  // painted element by element.
  auto picture = [&](hostabi::ILayoutBlock* shown, int32_t count) {
    if (o.png.empty()) return true;
    const int32_t height = PictureHeight(shown, layoutContext.p, o.width, o.pageHeight);
    // One entry for each page in loop order, so pngs[0] belongs to page 1; the file names below
    // rely on this.
    pngs.emplace_back();
    drawn = rtf && o.dpi == static_cast<int32_t>(kPngDpi)
                ? DrawPage(session, shown, o.width, height, &pngs.back())
                : PaintPage(session, shown, count, o.dpi, o.width, height, &pngs.back());
    return drawn;
  };
  // The loops differ in what they hand over. For RTF the whole block shown is the page, so its
  // full element count is used; for HTML the loop also passes how many of the elements belong to
  // the page.
  const PageLoopOutcome outcome =
      rtf ? RunPageLoop(block.p, layoutContext.p, o.width, o.pageHeight,
                        [&](int page, hostabi::ILayoutBlock* shown) {
                          DumpPage(page, shown, &dump);
                          return picture(shown, shown->GetElementCount());
                        })
          : RunHtmlPageLoop(block.p, layoutContext.p, o.width, o.pageHeight,
                            [&](int page, hostabi::ILayoutBlock* shown, int32_t count) {
                              DumpPagePart(page, shown, count, &dump);
                              return picture(shown, count);
                            });
  // Checked before the loop's result, so that a drawing failure is reported as one, whatever
  // result the loop gives.
  if (!drawn) return ReportFailure("cannot draw page " + std::to_string(outcome.pages));
  if (outcome.result != PageLoopResult::kDone) return ReportFailure(DescribePageLoopFailure(outcome));
  if (int failed = WriteResult(o.dump, dump)) return failed;
  // Index 0 becomes number 1, as in the dump's page order. The first write that fails ends the
  // command with its exit code.
  for (size_t i = 0; i < pngs.size(); ++i)
    if (int failed = WriteResult(PngName(o.png, static_cast<int>(i) + 1), pngs[i])) return failed;
  return kExitOk;
}

// Lays the input out at one width and prints a line left,top,right,bottom for each rectangle of
// the match found. It shares the input and block helpers with the layout command but draws and
// pages nothing.
int RunFindCommand(const Args& args, const Context& context) {
  std::string in, text;
  bool haveText = false, twoKinds = false;
  LayoutInput kind = LayoutInput::kAuto;
  int32_t width = 600, skip = 0, matchCase = 0, wholeWord = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (ParseInputKind(a, &kind, &twoKinds)) continue;
    if (a == "--case") {
      matchCase = 1;
    } else if (a == "--word") {
      wholeWord = 1;
    } else if (a == "--text" || a == "--width" || a == "--skip") {
      if (!hasValue) return ReportUsage(a + " needs a value", kFindUsage);
      const std::string& v = args[++i];
      if (a == "--text") {
        text = v;
        haveText = true;
      }
      if (a == "--width" && !ParseLength(v, 1, kMaxLength, &width)) return ReportUsage("bad width " + v, kFindUsage);
      // The upper limit leaves room for the skip + 1 of the RTF query: 0x7FFFFFFE + 1 is
      // 0x7FFFFFFF, the largest int32_t.
      if (a == "--skip" && !ParseLength(v, 0, 0x7FFFFFFE, &skip)) return ReportUsage("bad skip " + v, kFindUsage);
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return ReportUsage("unknown option " + a, kFindUsage);
    } else if (in.empty()) {
      in = a;
    } else {
      return ReportUsage("one input file expected", kFindUsage);
    }
  }
  if (twoKinds) return ReportUsage("--rtf and --html exclude each other", kFindUsage);
  if (in.empty()) return ReportUsage("no input file given", kFindUsage);
  // An empty --text counts as missing, which also keeps a zero length away from the conversion
  // below.
  if (!haveText || text.empty()) return ReportUsage("--text is required", kFindUsage);
  std::string bytes;
  if (int failed = ReadLayoutInput(in, &bytes)) return failed;
  const bool rtf = IsRtfInput(kind, bytes);
  // The HTML block reads only the skip count and the match-case flag.
  if (!rtf && wholeWord != 0) return ReportUsage("--word is for RTF input only", kFindUsage);

  LayoutSession session;
  if (!session.Open(context)) return kExitFailed;
  MemoryDC screen(96, 0, 0);
  Held<hostabi::IGraphicsContext> layoutContext(
      session.Factory()->CreateGraphicsContext(screen.Get(), -1, -1, nullptr));
  if (layoutContext.p == nullptr) return ReportFailure("the component made no layout");
  Held<hostabi::ILayoutBlock> block(rtf ? RtfBlock(session, bytes) : HtmlBlock(session, bytes, BaseFolder(in, "")));
  if (block.p == nullptr) return rtf ? ReportFailure("the component made no layout") : kExitFailed;
  // The width comes from the options and the height stays 0. The same size goes to Layout and to
  // FindText, so the rectangles belong to this layout.
  const SIZE size{width, 0};
  if (block.p->Layout(layoutContext.p, &size) == 0) return ReportFailure("layout failed at page 1");

  // The first call only measures, and the second fills the string. The length is passed
  // explicitly, so no terminator is counted: two UTF-8 bytes for one accented letter give a single
  // unit.
  std::u16string wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                                                static_cast<int32_t>(text.size()), nullptr, 0)),
                      u'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int32_t>(text.size()), wide.data(),
                      static_cast<int32_t>(wide.size()));
  const void* query = session.HostText(wide);
  if (query == nullptr) return ReportFailure("the host has no memory for the text");
  // The RTF document counts hits from 1, the HTML block skips that many.
  const hostabi::FindTextQuery find{query, rtf ? skip + 1 : skip, matchCase, wholeWord};
  CDynArrayOf<RECT> rects(8);
  // Finding nothing is a normal outcome: the note goes to standard error, standard output stays
  // empty and the exit code is still kExitOk.
  if (block.p->FindText(layoutContext.p, &size, &find, &rects) == 0) {
    std::fprintf(stderr, "vlrtf: no match\n");
    return kExitOk;
  }
  for (int32_t i = 0; i < rects.Count(); ++i)
    std::printf("%d,%d,%d,%d\n", rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
  return kExitOk;
}

}  // namespace vl::vlrtf
