/*
 * Turns a picture's hexadecimal data into bytes and a host image once in Load, and afterwards
 * measures, draws and hands out elements from that stored result. Layout depends on the goal size
 * alone, while Draw needs the image and does nothing without one. Elements receive the address of
 * the node's content record, so they see what the node holds at the time they are asked.
 */
#include "rtflayout/picture_node.h"

#include <algorithm>
#include <new>

#include "host/host_painter.h"
#include "rtflayout/hex_text.h"
#include "rtflayout/line_context.h"
#include "rtflayout/paragraph_rules.h"

namespace vl {

CPictureNode* CPictureNode::New(CLayoutNodeList* owner) { return new (std::nothrow) CPictureNode(owner); }

CPictureNode::~CPictureNode() {
  if (m_content.image != nullptr) m_content.image->Release();
}

void* CPictureNode::DeletingDestructor(uint32_t flags) {
  this->~CPictureNode();
  if (flags & 1) ::operator delete(this);
  return this;
}

void CPictureNode::Load(int32_t goalWidth, int32_t goalHeight, const uint8_t* hex, int32_t hexLength,
                        int64_t position) {
  m_goalWidth = std::max(goalWidth, 0);
  m_goalHeight = std::max(goalHeight, 0);
  m_content.sourcePosition = position;
  // Clamped before the cast to size_t below, where a negative length would turn into a huge one.
  m_content.hexLength = std::max(hexLength, 0);
  // The old image goes before the decoding starts, so an early return leaves no image rather than
  // one that belongs to the previous data.
  if (m_content.image != nullptr) {
    m_content.image->Release();
    m_content.image = nullptr;
  }
  if (!DecodeHexText(hex, static_cast<size_t>(m_content.hexLength), &m_content.bytes) || m_content.bytes.IsEmpty()) {
    return;
  }
  hostabi::IHostPainterModule* module = GetPainterModule(nullptr);
  if (module == nullptr) return;
  hostabi::IHostImage* image = module->NewImage(0, 1, 0);
  module->Release();
  if (image == nullptr) return;
  // A nonzero answer means the image loaded; only then does the node keep the reference it got
  // from NewImage.
  if (image->Load(&m_content.bytes, hostabi::kImageLoadBytes, nullptr) != 0) {
    m_content.image = image;
  } else {
    image->Release();
  }
}

int32_t CPictureNode::Layout(const LineContext* line, NodeSize* size, int32_t* placed) {
  NodeSize none{0, 0, 0};
  if (size == nullptr) size = &none;
  if (placed != nullptr) *placed = 0;
  *size = NodeSize{0, 0, 0};
  if (line == nullptr || line->context == nullptr) return kLayoutFits;
  hostabi::IGraphicsContext* context = line->context;
  const int32_t width = std::max(0, context->TwipsToDevice(m_goalWidth, 1));
  const int32_t height = std::max(0, context->TwipsToDevice(m_goalHeight, 0));
  size->width = width;
  // One unit is added below the picture, which Draw takes off again: a goal height that converts
  // to 96 is reported as 97. The test keeps the addition from overflowing.
  size->height = height < INT32_MAX ? height + 1 : height;
  // The size is filled in even when the picture is too wide, so the caller can still read it
  // beside the line-full answer.
  return width <= line->remaining ? kLayoutFits : kLayoutSplitLineFull;
}

void CPictureNode::Draw(hostabi::IGraphicsContext* context, const RECT* rect, int32_t, int32_t) {
  if (context == nullptr || rect == nullptr || m_content.image == nullptr) return;
  hostabi::IUnitConverter* units = context->GetUnits();
  if (units == nullptr) return;
  const hostabi::PainterDeviceRecord device{units->GetDC(), nullptr, {0, 0, 0, 0, 0, 0, 0, 0}, 0};
  hostabi::IHostPainter* painter = CreatePainterForDC(&device, nullptr);
  if (painter == nullptr) return;
  const int64_t width = static_cast<int64_t>(rect->right) - rect->left;
  // Leaves out the extra unit from Layout: top 10 and bottom 107 draw 96 high. An empty rectangle
  // gives -1 here, which the clamp below turns into 0.
  const int64_t height = static_cast<int64_t>(rect->bottom) - 1 - rect->top;
  painter->DrawImageAt(m_content.image, rect->left, rect->top,
                       static_cast<int32_t>(std::clamp<int64_t>(width, 0, INT32_MAX)),
                       static_cast<int32_t>(std::clamp<int64_t>(height, 0, INT32_MAX)));
  painter->Release();
}

CLayoutNode* CPictureNode::CopyPart(int32_t, int32_t) {
  AddRef();
  return this;
}

hostabi::ILayoutElement* CPictureNode::MakeElement(const hostabi::LineItem* item, const LineGeometry* line,
                                                   hostabi::IGraphicsContext*, int32_t originX, int32_t originY) {
  if (item == nullptr || line == nullptr) return nullptr;
  return CRtfPictureElement::New(*item, *line, originX, originY, &m_content);
}

int32_t CPictureNode::GetSpaceBefore(hostabi::IGraphicsContext* context, int32_t, int32_t) {
  return ParagraphSpaceBefore(ParaFormat(), context);
}

uint16_t CPictureNode::GetAlignment() { return ParagraphAlignment(ParaFormat(), Text().CStr()); }

int32_t CPictureNode::GetIndent(hostabi::IGraphicsContext* context, int32_t start) {
  return ParagraphIndent(ParaFormat(), context, start);
}

}  // namespace vl
