// CPictureNode: a picture of the RTF text. It keeps the picture's decoded
// bytes and, when they load, an image of the host's painting module; it
// takes its goal size on a line (whether or not the image loaded), draws
// the image scaled into its rectangle and makes a picture element. It counts
// one position, so that pagination by positions can step over it.
#pragma once
#include <cstdint>

#include "rtflayout/layout_node.h"
#include "rtflayout/picture_element.h"

namespace vl {

class CPictureNode final : public CLayoutNode {
 public:
  // One reference for the caller; null when memory is short.
  static CPictureNode* New(CLayoutNodeList* owner);

  // Keeps the goal size (twips; a negative one counts as 0) and where the
  // hexadecimal data lies in the source, decodes the data and, when it
  // gives bytes, asks the painting module for an image loaded from them.
  // The image is kept only when it loads.
  void Load(int32_t goalWidth, int32_t goalHeight, const uint8_t* hex, int32_t hexLength, int64_t position);

  void* DeletingDestructor(uint32_t flags) override;
  int32_t Layout(const LineContext* context, NodeSize* size, int32_t* placed) override;
  void Draw(hostabi::IGraphicsContext* context, const RECT* rect, int32_t start, int32_t count) override;
  int32_t GetLength(int32_t, int32_t) override { return 1; }
  // The picture is shared whole: one more reference to this node.
  CLayoutNode* CopyPart(int32_t skipFront, int32_t cutBack) override;
  hostabi::ILayoutElement* MakeElement(const hostabi::LineItem* item, const LineGeometry* line,
                                       hostabi::IGraphicsContext* context, int32_t originX,
                                       int32_t originY) override;
  int32_t GetSpaceBefore(hostabi::IGraphicsContext* context, int32_t start, int32_t count) override;
  uint16_t GetAlignment() override;
  int32_t GetIndent(hostabi::IGraphicsContext* context, int32_t start) override;
  int32_t IsListItem() override { return ParaFormat().listItem == 1 ? 1 : 0; }

  const PictureContent& Content() const { return m_content; }
  int32_t GoalWidth() const { return m_goalWidth; }
  int32_t GoalHeight() const { return m_goalHeight; }

 private:
  explicit CPictureNode(CLayoutNodeList* owner) : CLayoutNode(owner) {}
  ~CPictureNode();

  PictureContent m_content;
  int32_t m_goalWidth = 0;   // twips
  int32_t m_goalHeight = 0;  // twips
};

}  // namespace vl
