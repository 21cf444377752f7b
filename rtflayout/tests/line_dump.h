// What the line-building tests share: the node fixture (a 96-dpi context
// with the stand-in's fixed metrics: 12 pt is 16 px high, 8 px a
// character, descent 4), fake nodes of a fixed size and answer, text runs
// with a paragraph format, and a dump of laid-out lines that the tests
// compare whole: per line its top, item height, spaces before and after,
// largest descent and indent; per item its node, start, count, x and width.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "node_fixture.h"
#include "rtflayout/layout_line.h"
#include "rtflayout/line_list.h"
#include "rtflayout/paragraph_record.h"
#include "rtflayout/text_run_node.h"

namespace vl::test {

// A node of a fixed size that answers what it is told: by default it fits
// when its width does, else kLayoutNoRoom.
class FakeNode final : public CLayoutNode {
 public:
  static FakeNode* New(CLayoutNodeList* owner, const char* name, int32_t width, int32_t height = 16) {
    FakeNode* node = new (std::nothrow) FakeNode(owner);
    node->name = name;
    node->width = width;
    node->height = height;
    return node;
  }

  std::string name;
  int32_t width = 0;
  int32_t height = 16;
  int32_t descent = 0;
  int32_t answer = -1;  // -1: fits when there is room, else 4
  uint16_t alignment = 0;
  int32_t blank = 0;
  int32_t walkAnswer = 1;
  int32_t spaceBefore = 0;
  int32_t spaceAfter = 0;
  int32_t layoutCalls = 0;
  int32_t walks = 0;
  int32_t draws = 0;

  void* DeletingDestructor(uint32_t flags) override {
    this->~FakeNode();
    if (flags & 1) ::operator delete(this);
    return this;
  }
  int32_t Layout(const LineContext* line, NodeSize* size, int32_t* placed) override {
    ++layoutCalls;
    *size = NodeSize{width, height, descent};
    *placed = 0;
    if (answer >= 0) return answer;
    return width <= line->remaining ? kLayoutFits : kLayoutNoRoom;
  }
  void Draw(hostabi::IGraphicsContext*, const RECT*, int32_t, int32_t) override { ++draws; }
  int32_t GetLength(int32_t, int32_t) override { return 1; }
  int32_t IsBlank() override { return blank; }
  int32_t GetSpaceBefore(hostabi::IGraphicsContext*, int32_t, int32_t) override { return spaceBefore; }
  int32_t GetSpaceAfter(hostabi::IGraphicsContext*, int32_t, int32_t) override { return spaceAfter; }
  uint16_t GetAlignment() override { return alignment; }
  int32_t WalkInner(ILineVisitor*, int32_t) override {
    ++walks;
    return walkAnswer;
  }

 private:
  explicit FakeNode(CLayoutNodeList* owner) : CLayoutNode(owner) {}
  ~FakeNode() = default;
};

// The paragraph format of a run: alignment and indents in twips.
struct Paragraph {
  uint16_t alignment = kAlignNone;
  int32_t leftIndent = 0;
  int32_t firstLineIndent = 0;
  bool listItem = false;
};

class LineTest : public NodeTest {
 protected:
  void SetUp() override {
    NodeTest::SetUp();
    lines_ = std::make_unique<CLineList>();
  }
  void TearDown() override {
    lines_.reset();
    NodeTest::TearDown();
  }


 public:  // the cases of a table build their nodes through these
  CLayoutNodeList* List() { return &list_; }
  // A node of any kind, given a 12-point format and kept in the node list.
  template <typename Node>
  Node* Hold(Node* node) {
    return Keep(node);
  }
  // A fake node kept in the node list.
  FakeNode* Fake(const char* name, int32_t width, int32_t height = 16) {
    FakeNode* node = FakeNode::New(&list_, name, width, height);
    EXPECT_TRUE(list_.Append(node));
    return node;
  }
  // A 12-point run (or the size given) in that paragraph format.
  CTextRunNode* Para(const char16_t* text, const Paragraph& paragraph, int32_t twips = 240) {
    CTextRunNode* run = Run(text, twips);
    ParagraphRecord& record = run->ParaFormat();
    record.alignment = paragraph.alignment;
    record.leftIndent = paragraph.leftIndent;
    record.firstLineIndent = paragraph.firstLineIndent;
    record.listItem = paragraph.listItem ? 1 : 0;
    return run;
  }

  // Lays the node list out at the width and answers the dump.
  std::string LayOut(int32_t width) {
    EXPECT_TRUE(lines_->LayOut(list_.Nodes(), context_, width));
    return Dump(*lines_);
  }

  static std::string NodeName(CLayoutNode* node) {
    if (node == nullptr) return "null";
    if (auto* fake = dynamic_cast<FakeNode*>(node)) return fake->name;
    std::string name = "\"";
    for (const char16_t* p = node->GetText(); *p; ++p) {
      if (*p == u'\n') {
        name += "\\n";
      } else if (*p == u'\t') {
        name += "\\t";
      } else if (*p == 0x2022) {
        name += "*";
      } else if (*p < 0x80) {
        name += static_cast<char>(*p);
      } else {
        name += "?";
      }
    }
    return name + "\"";
  }

  // One line per laid-out line and per item:
  //   line <top> h<item height> sb<space before> sa<space after> d<descent> i<indent>
  //     <node> <start>+<count> x<x> w<width>
  static std::string Dump(const CLineList& lines) {
    std::string out;
    for (int32_t i = 0; i < lines.LineCount(); ++i) {
      const CLayoutLine& line = *lines.Line(i);
      out += "line " + std::to_string(line.top) + " h" + std::to_string(line.itemHeight) + " sb" +
             std::to_string(line.spaceBefore) + " sa" + std::to_string(line.spaceAfter) + " d" +
             std::to_string(line.largestDescent) + " i" + std::to_string(line.indent) + "\n";
      for (const hostabi::LineItem& item : line.Items()) {
        out += "  " + NodeName(item.node) + " " + std::to_string(item.start) + "+" + std::to_string(item.count) +
               " x" + std::to_string(item.x) + " w" + std::to_string(item.width) + "\n";
      }
    }
    return out;
  }


 protected:
  std::unique_ptr<CLineList> lines_;
};

}  // namespace vl::test
