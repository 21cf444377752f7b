// What the layout-node tests share: the stand-in host's painting module
// registered, a 96-dpi context over a display DC (the stand-in's fixed
// metrics: a 12-point font is 16 px high, 8 px per character, descent 4),
// a node list, and runs, tabs and line contexts made in one call.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "foundation/host_services.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/painter/stub_painter.h"
#include "platform/gdi.h"
#include "rtflayout/gdi_context.h"
#include "rtflayout/layout_node_list.h"
#include "rtflayout/line_context.h"
#include "rtflayout/text_run_node.h"

namespace vl::test {

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenResolution(96);
    modules_.RegisterOn(manager_);
    gHostModuleManager.store(&manager_);
    context_ = ContextOn(DT_RASDISPLAY);
  }
  void TearDown() override {
    list_.ReleaseNodes();
    for (CGdiContext* context : contexts_) context->Release();
    for (HDC dc : dcs_) DeleteDC(dc);
    gHostModuleManager.store(nullptr);
    SetScreenResolution(-1);
  }

  // A 96-dpi context over a DC of that technology, released after the test.
  CGdiContext* ContextOn(int32_t technology) {
    HDC dc = CreateDeviceMemoryDC(technology, 96, 96);
    dcs_.push_back(dc);
    CGdiContext* context = CGdiContext::FromDC(dc, -1, -1, nullptr);
    contexts_.push_back(context);
    return context;
  }
  hoststub::StubPainter& PainterOf(CGdiContext* context) {
    return *static_cast<hoststub::StubPainter*>(context->GetPainter());
  }
  // The calls of one slot the context's painter received.
  std::vector<hoststub::PainterCall> CallsOf(CGdiContext* context, int slot) {
    std::vector<hoststub::PainterCall> calls;
    for (const hoststub::PainterCall& call : PainterOf(context).Calls()) {
      if (call.slot == slot) calls.push_back(call);
    }
    return calls;
  }

  // Gives the node a 12-point Arial format (or the size given) and appends
  // it to the list, which releases it after the test.
  template <typename Node>
  Node* Keep(Node* node, int32_t twips = 240) {
    hostabi::CharacterRecord& format = node->CharFormat();
    format.flags |= hostabi::kCharSizeSet | hostabi::kCharFaceSet;
    format.sizeTwips = twips;
    const char16_t face[] = u"Arial";
    std::copy(face, face + 6, format.face);
    EXPECT_TRUE(list_.Append(node));
    return node;
  }
  CTextRunNode* Run(const char16_t* text, int32_t twips = 240) {
    CTextRunNode* run = Keep(CTextRunNode::New(&list_), twips);
    run->SetText(text);
    return run;
  }
  // A line context at x with that much room, in word mode.
  LineContext Line(int32_t remaining, int32_t start = 0, int32_t x = 0, uint32_t flags = kLineBreakWords) {
    LineContext line;
    line.context = context_;
    line.x = x;
    line.remaining = remaining;
    line.flags = flags;
    line.start = start;
    return line;
  }

  hoststub::StubModuleManager manager_;
  hoststub::StandardModules modules_;
  CLayoutNodeList list_;
  CGdiContext* context_ = nullptr;
  std::vector<CGdiContext*> contexts_;
  std::vector<HDC> dcs_;
};

}  // namespace vl::test
