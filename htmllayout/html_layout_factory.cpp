// The layout factory's HTML blocks: the factory (in the RTF layout) calls
// NewHtmlLayoutBlock, which this file defines in place of its null default.
#include <new>

#include "foundation/ref_string.h"
#include "htmllayout/html_layout.h"
#include "htmllayout/layout_cache.h"
#include "platform/win_types.h"
#include "rtflayout/layout_factory.h"

namespace vl {
namespace {

// A host string's data as a holder of one more reference (null: empty).
CRefString Shared(const void* data) {
  CRefString borrowed = CRefString::Adopt(const_cast<void*>(data));
  CRefString shared(borrowed);
  borrowed.Detach();
  return shared;
}

}  // namespace

hostabi::ILayoutBlock* NewHtmlLayoutBlock(const void* html, const void* basePath, int32_t first, int32_t last) {
  // Made once, under the cache lock, whichever thread asks first.
  LayoutCacheMadeOnce();
  CHTMLLayout* block = CHTMLLayout::New();
  if (block == nullptr) return nullptr;
  const CRefString utf8 = Shared(html);
  CRefString text;
  if (utf8.ByteLength() > 0)
    text = CRefString::FromMultiByte(utf8.Bytes(), CP_UTF8, static_cast<int32_t>(utf8.ByteLength()));
  block->SetSource(text.Detach());
  block->SetBasePath(Shared(basePath));
  block->SetRange(first, last);
  return block;
}

}  // namespace vl
