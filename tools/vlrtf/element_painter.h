// Painting display elements as a person sees them: each element of a page
// drawn through a painter of the host's painting module (boxes with fill,
// borders and shape, polygons, texts in their fonts at the page's
// resolution, pictures, tab fills); line breaks draw nothing.
#pragma once
#include <cstdint>

#include "hostabi/host_painter.h"
#include "hostabi/layout.h"

namespace vl::vlrtf {

// Paints the block's first `count` elements (null slots skipped) with
// fonts made for `dpi`.
void PaintElements(hostabi::IHostPainter* painter, hostabi::ILayoutBlock* block, int32_t count, int32_t dpi);

}  // namespace vl::vlrtf
