#include "tools/vlrtf/layout_command.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/dyn_array.h"
#include "platform/codepage.h"
#include "tools/vlrtf/dump/element_dump.h"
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
  T* p = nullptr;
  explicit Held(T* object) : p(object) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (p != nullptr) p->Release();
  }
};

bool ParseLength(const std::string& text, uint32_t low, uint32_t high, int32_t* out) {
  uint32_t value = 0;
  if (!ParseNumber(text, &value) || value < low || value > high) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

// The input read and its kind decided; 0 or the exit code of a failure.
int ReadLayoutInput(const std::string& in, LayoutInput kind, std::string* bytes) {
  std::string why;
  if (!ReadInput(in, bytes, &why)) return ReportCannotRead(in, why);
  if (!IsRtfInput(kind, *bytes)) return ReportFailure("HTML layout not available");
  return 0;
}

// A block over the RTF bytes: the factory copies them up to their first zero.
hostabi::ILayoutBlock* RtfBlock(LayoutSession& session, const std::string& bytes) {
  return session.Factory()->CreateRtfDocument(bytes.c_str(), 0, -1);
}

struct LayoutOptions {
  std::string in, dump, png;
  LayoutInput kind = LayoutInput::kAuto;
  int32_t width = 0;
  int32_t dpi = 96;
  int32_t pageHeight = 0;
};

int ParseLayoutOptions(const Args& args, LayoutOptions* o) {
  bool twoKinds = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (ParseInputKind(a, &o->kind, &twoKinds)) continue;
    if (a == "--width" || a == "--dpi" || a == "--page-height" || a == "--dump" || a == "--png") {
      if (!hasValue) return ReportUsage(a + " needs a value", kLayoutUsage);
      const std::string& v = args[++i];
      if (a == "--width" && !ParseLength(v, 1, kMaxLength, &o->width))
        return ReportUsage("bad width " + v, kLayoutUsage);
      if (a == "--dpi" && !ParseLength(v, 1, kMaxDpi, &o->dpi)) return ReportUsage("bad dpi " + v, kLayoutUsage);
      if (a == "--page-height" && !ParseLength(v, 1, kMaxLength, &o->pageHeight))
        return ReportUsage("bad page height " + v, kLayoutUsage);
      if (a == "--dump") o->dump = v;
      if (a == "--png") o->png = v;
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
  if (!o->png.empty() && o->dpi != static_cast<int32_t>(kPngDpi))
    return ReportUsage("--png draws at 96 dpi only", kLayoutUsage);
  return 0;
}

// Draws the page's block on a white page of width x height through a
// painter of the host's painting module; the PNG bytes into *png.
bool DrawPage(LayoutSession& session, hostabi::ILayoutBlock* block, int32_t width, int32_t height,
              std::string* png) {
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

std::string PngName(const std::string& prefix, int page) {
  char number[32];
  std::snprintf(number, sizeof number, "-%03d.png", page);
  return prefix + number;
}

}  // namespace

int RunLayoutCommand(const Args& args, const Context& context) {
  LayoutOptions o;
  if (int usage = ParseLayoutOptions(args, &o)) return usage;
  std::string bytes;
  if (int failed = ReadLayoutInput(o.in, o.kind, &bytes)) return failed;

  LayoutSession session;
  if (!session.Open(context)) return kExitFailed;
  MemoryDC screen(o.dpi, 0, 0);
  if (!screen.Ok()) return ReportFailure("no device context at " + std::to_string(o.dpi) + " dpi");
  Held<hostabi::IGraphicsContext> layoutContext(
      session.Factory()->CreateGraphicsContext(screen.Get(), -1, -1, nullptr));
  Held<hostabi::ILayoutBlock> block(RtfBlock(session, bytes));
  if (layoutContext.p == nullptr || block.p == nullptr) return ReportFailure("the component made no layout");

  std::string dump;
  std::vector<std::string> pngs;
  bool drawn = true;
  const PageLoopOutcome outcome =
      RunPageLoop(block.p, layoutContext.p, o.width, o.pageHeight, [&](int page, hostabi::ILayoutBlock* shown) {
        DumpPage(page, shown, &dump);
        if (o.png.empty()) return true;
        int32_t height = shown->GetContentHeight(layoutContext.p, o.width);
        if (height < o.pageHeight) height = o.pageHeight;
        if (height < 1) height = 1;
        pngs.emplace_back();
        drawn = DrawPage(session, shown, o.width, height, &pngs.back());
        return drawn;
      });
  if (!drawn) return ReportFailure("cannot draw page " + std::to_string(outcome.pages));
  if (outcome.result != PageLoopResult::kDone) return ReportFailure(DescribePageLoopFailure(outcome));
  if (int failed = WriteResult(o.dump, dump)) return failed;
  for (size_t i = 0; i < pngs.size(); ++i)
    if (int failed = WriteResult(PngName(o.png, static_cast<int>(i) + 1), pngs[i])) return failed;
  return kExitOk;
}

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
  if (!haveText || text.empty()) return ReportUsage("--text is required", kFindUsage);
  std::string bytes;
  if (int failed = ReadLayoutInput(in, kind, &bytes)) return failed;

  LayoutSession session;
  if (!session.Open(context)) return kExitFailed;
  MemoryDC screen(96, 0, 0);
  Held<hostabi::IGraphicsContext> layoutContext(
      session.Factory()->CreateGraphicsContext(screen.Get(), -1, -1, nullptr));
  Held<hostabi::ILayoutBlock> block(RtfBlock(session, bytes));
  if (layoutContext.p == nullptr || block.p == nullptr) return ReportFailure("the component made no layout");
  const SIZE size{width, 0};
  if (block.p->Layout(layoutContext.p, &size) == 0) return ReportFailure("layout failed at page 1");

  std::u16string wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                                                static_cast<int32_t>(text.size()), nullptr, 0)),
                      u'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int32_t>(text.size()), wide.data(),
                      static_cast<int32_t>(wide.size()));
  const void* query = session.HostText(wide);
  if (query == nullptr) return ReportFailure("the host has no memory for the text");
  const hostabi::FindTextQuery find{query, skip + 1, matchCase, wholeWord};
  CDynArrayOf<RECT> rects(8);
  if (block.p->FindText(layoutContext.p, &size, &find, &rects) == 0) {
    std::fprintf(stderr, "vlrtf: no match\n");
    return kExitOk;
  }
  for (int32_t i = 0; i < rects.Count(); ++i)
    std::printf("%d,%d,%d,%d\n", rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
  return kExitOk;
}

}  // namespace vl::vlrtf
