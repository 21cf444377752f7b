// CHTMLLayout: the HTML layout block. The host's web engine lays the HTML
// out at the requested width and paints it onto a recorder; the recorded
// display elements, sorted into reading order and kept in the process's
// layout-result cache, are then cut into the block's page: the elements of
// its range moved to the top, cut at the page height, with the boxes of
// the earlier pages carried over in front. Coordinates are device units of
// the context the block was laid out on.
//
// Slots of the page list may be null (an element whose copy failed, or one
// the page cut removed): indices then stay those of the uncut range, which
// CountFitting counts in and the next page starts from.
#pragma once
#include <cstdint>

#include "foundation/ref_string.h"
#include "foundation/xerror.h"
#include "hostabi/deleting_destructor.h"
#include "hostabi/layout.h"
#include "htmllayout/layout_element_list.h"

namespace vl {

class CLayoutCacheHandle;
class CWebConfiguration;

// The height the engine lays a document out in: larger than any document,
// so that the whole of it is one page.
inline constexpr int32_t kHtmlLayoutHeight = 10000000;

class CHTMLLayout final : public hostabi::ILayoutBlock, public hostabi::IDeletingDestructor {
 public:
  // One reference for the caller; null when memory is short.
  static CHTMLLayout* New();
  CHTMLLayout(const CHTMLLayout&) = delete;
  CHTMLLayout& operator=(const CHTMLLayout&) = delete;

  // What the factory sets besides the source.
  void SetBasePath(const CRefString& basePath) { basePath_ = basePath; }
  void SetRange(int32_t first, int32_t last) {
    first_ = first;
    last_ = last;
  }
  const CRefString& Source() const { return source_; }
  const CRefString& BasePath() const { return basePath_; }
  int32_t First() const { return first_; }
  int32_t Last() const { return last_; }
  int32_t CarriedCount() const { return carried_; }
  int32_t LaidOutWidth() const { return width_; }
  CLayoutCacheHandle* CacheHandle() const { return cacheHandle_; }
  CWebConfiguration* Configuration() const { return configuration_; }

  int32_t GetVersion() override { return hostabi::kLayoutBlockVersion; }
  uint32_t AddRef() override;
  uint32_t Release() override;
  int32_t Layout(hostabi::IGraphicsContext* context, const SIZE* size) override;
  int32_t GetElementCount() override { return elements_.Count(); }
  hostabi::ILayoutElement* GetElement(int32_t index) override;
  int32_t CountFitting(hostabi::IGraphicsContext* context, const SIZE* size) override;
  int32_t GetContentHeight(hostabi::IGraphicsContext* context, int32_t width) override;
  int32_t FindText(hostabi::IGraphicsContext* context, const SIZE* size, const hostabi::FindTextQuery* query,
                   CDynArray* results) override;
  void Draw(hostabi::IGraphicsContext*, const RECT*) override {}
  int32_t GetFirstLineHeight() override { return firstLineHeight_; }
  void SetSource(void* text) override;
  int32_t Relayout(hostabi::IGraphicsContext* context, const SIZE* size) override { return Layout(context, size); }
  hostabi::ILayoutBlock* Clone(int32_t first, int32_t last) override;
  CXError* GetErrorObject() override { return &error_; }
  void* DeletingDestructor(uint32_t flags) override;

 private:
  CHTMLLayout();
  ~CHTMLLayout();

  // The rendered elements of the source at the laid-out width, in reading
  // order, appended to `out` with one reference each; false on failure.
  bool Render(hostabi::IGraphicsContext* context, CLayoutElementList* out, int32_t* firstLineHeight);
  // Renders through the web engine; the cache missed.
  bool RenderPage(hostabi::IGraphicsContext* context, CLayoutElementList* out, int32_t* firstLineHeight);
  void TakeHandle(CLayoutCacheHandle* handle);
  // The content height and the search over the elements the block holds.
  int32_t PageContentHeight() const;
  int32_t FindInPage(const hostabi::FindTextQuery* query, CDynArray* results);
  // The page of the block's range out of the rendered list.
  void SelectPage(const CLayoutElementList& rendered, SIZE size);
  void CutPage(SIZE size);
  // Index of the first element that is not a background box (the count
  // when there is none).
  int32_t FirstContentIndex() const;
  bool IsBackgroundBox(hostabi::ILayoutElement* element) const;
  // The element whose text holds character `index` of the plain text, and
  // the offset in it; null when none does.
  hostabi::ILayoutElement* TextAt(int64_t index, int32_t* offset) const;
  const CRefString& PlainText();
  void AppendSlot(hostabi::ILayoutElement* element);
  CHTMLLayout* CloneBlock() const;

  uint32_t refCount_ = 1;
  CWebConfiguration* configuration_ = nullptr;
  CRefString basePath_;
  CRefString source_;
  CRefString plainText_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t first_ = 0;
  int32_t last_ = -1;
  int32_t carried_ = 0;
  int32_t firstLineHeight_ = 0;
  // Released before the error object, the error object before the
  // elements, the elements before the texts (members go in reverse order).
  CLayoutElementList elements_;
  CXError error_;
  CLayoutCacheHandle* cacheHandle_ = nullptr;
};

}  // namespace vl
