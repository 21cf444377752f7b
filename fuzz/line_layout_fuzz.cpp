// Line building from arbitrary bytes: the first two bytes choose the width,
// then each node is a five-byte header (kind, alignment and list flag, left
// and first-line indents, text length) followed by its UTF-16 text. The
// nodes are laid out, every position of every node must be placed (at a
// width above 0), and the draw, find, match-rectangle and element walks
// run over the lines.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/host_services.h"
#include "foundation/ref_string.h"
#include "fuzz/fuzz_support.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/services/stub_allocator.h"
#include "rtflayout/layout_node_list.h"
#include "rtflayout/line_break_node.h"
#include "rtflayout/line_list.h"
#include "rtflayout/line_visitors.h"
#include "rtflayout/picture_node.h"
#include "rtflayout/tab_node.h"
#include "rtflayout/text_run_node.h"
#include "testsupport/painter_stand_in.h"

namespace {

using vl::fuzz::Check;

// The layout stand-in, and an allocator for the search text.
struct Host {
  Host() { vl::gHostAllocator.store(new vl::hoststub::StubAllocator()); }
  vl::testsupport::LayoutStandIn layout{vl::hoststub::FontMetricsMode::kFixed};
};

vl::CLayoutNode* MakeNode(vl::CLayoutNodeList* list, uint8_t kind, const std::u16string& text) {
  switch (kind % 4) {
    case 0: {
      vl::CTextRunNode* run = vl::CTextRunNode::New(list);
      if (run != nullptr) run->SetText(text.data(), static_cast<int32_t>(text.size()));
      return run;
    }
    case 1:
      return vl::CTabNode::New(list, 1 + kind / 4 % 3);
    case 2:
      return vl::CLineBreakNode::New(list);
    default: {
      vl::CPictureNode* picture = vl::CPictureNode::New(list);
      if (picture != nullptr) picture->Load(kind * 40, kind * 20, nullptr, 0, 0);
      return picture;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Host host;
  if (size < 2) return 0;
  const int32_t width = static_cast<int16_t>(data[0] | data[1] << 8) / 16;
  size_t at = 2;
  vl::CLayoutNodeList list;
  while (at + 5 <= size && list.Count() < 256) {
    const uint8_t* header = data + at;
    at += 5;
    const size_t chars = std::min<size_t>(header[4], (size - at) / 2);
    std::u16string text(chars, u'\0');
    std::memcpy(text.data(), data + at, chars * 2);
    at += chars * 2;
    for (char16_t& c : text) c = c == 0 ? u'\n' : c;
    vl::CLayoutNode* node = MakeNode(&list, header[0], text);
    if (node == nullptr) continue;
    node->CharFormat().flags |= vl::hostabi::kCharSizeSet;
    node->CharFormat().sizeTwips = 120 + header[0] % 8 * 60;
    vl::ParagraphRecord& paragraph = node->ParaFormat();
    paragraph.alignment = header[1] % 5;
    paragraph.listItem = header[1] & 0x80 ? 1 : 0;
    paragraph.leftIndent = static_cast<int8_t>(header[2]) * 120;
    paragraph.firstLineIndent = static_cast<int8_t>(header[3]) * 120;
    if (!list.Append(node)) node->Release();
  }

  vl::CLineList lines;
  Check(lines.LayOut(list.Nodes(), host.layout.Context(), width));
  Check(lines.LineCount() >= 1 && lines.GetContentHeight() >= 0);
  int32_t positions = 0;
  for (vl::CLayoutNode* node : list.Nodes()) positions += node->GetLength(0, -1);
  vl::CFitCountVisitor fit(INT32_MAX);
  lines.Walk(&fit, 0);
  Check(fit.Count() == (width > 0 ? positions : 0));  // no width lays nothing out

  vl::CDrawVisitor draw(host.layout.Context(), 0, 0, 400);
  lines.Walk(&draw, 0);
  vl::CRefString query;
  if (query.Assign(u"a", 1) == 0) {
    const vl::hostabi::FindTextQuery q{query.data, 2, 0, 0};
    vl::CFindVisitor find(&q, host.layout.Context());
    lines.Walk(&find, 1);
    vl::CDynArrayOf<vl::RECT> rects;
    vl::CMatchRectVisitor match(find.Result(), host.layout.Context(), &rects);
    lines.Walk(&match, 1);
  }
  vl::CDynArrayOf<vl::hostabi::ILayoutElement*> elements;
  vl::CElementVisitor make(&elements, host.layout.Context(), 0, 0, 0);
  lines.Walk(&make, 1);
  for (vl::hostabi::ILayoutElement* element : elements) element->Release();
  host.layout.ForgetCalls();
  lines.Clear();
  list.ReleaseNodes();
  return 0;
}
