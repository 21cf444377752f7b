/*
 * Lays an HTML source out by painting a web page onto a recorder, then cuts the recorded elements
 * down to the block's range. Layout clears the previous page and asks Render, which answers from
 * the layout cache or has RenderPage paint, sort and store the elements. SelectPage and CutPage
 * then fill the block's list with copies, so the cached elements keep their recorded places.
 * Counting, measuring and searching read that list and so need a Layout first; a height or search
 * for another width goes to a temporary clone laid out at that width.
 */
#include "htmllayout/html_layout.h"

#include <algorithm>
#include <new>
#include <string>

#include "foundation/module_descriptor.h"
#include "foundation/text_utils.h"
#include "host/module_globals.h"
#include "htmllayout/layout_cache.h"
#include "htmllayout/layout_recorder.h"
#include "htmllayout/reading_order.h"
#include "htmllayout/web_configuration.h"
#include "platform/critical_section.h"
#include "platform/interlocked.h"
#include "rtflayout/device_units.h"

namespace vl {
namespace {

// Holds the process's HTML layout lock for a scope; nothing without one.
class HtmlLayoutLock {
 public:
  // The pointer is read once and kept, so the destructor leaves the section that was entered even
  // if the global changes meanwhile.
  HtmlLayoutLock() : section_(gHtmlLayoutLock.load(std::memory_order_acquire)) {
    if (section_ != nullptr) section_->Enter();
  }
  ~HtmlLayoutLock() {
    if (section_ != nullptr) section_->Leave();
  }
  HtmlLayoutLock(const HtmlLayoutLock&) = delete;
  HtmlLayoutLock& operator=(const HtmlLayoutLock&) = delete;

 private:
  CriticalSection* section_;
};

int32_t LengthOf(const char16_t* chars) {
  if (chars == nullptr) return 0;
  // Capped so that the size_t length fits the signed counts used here.
  return static_cast<int32_t>(std::min<size_t>(std::char_traits<char16_t>::length(chars), INT32_MAX));
}

RECT RectOf(hostabi::ILayoutElement* element) {
  RECT rect{};
  element->GetRect(&rect);
  return rect;
}

// The rectangle moved up by `offset` with its top kept at 0 or more (the
// bottom is not clamped); computed in 64 bits and saturated.
RECT MovedUp(RECT rect, int32_t offset) {
  // With offset 500 an element at 480 to 530 becomes 0 to 30: the part above the page is dropped,
  // not the element.
  rect.top = std::max(SaturateToInt32(int64_t{rect.top} - offset), 0);
  rect.bottom = SaturateToInt32(int64_t{rect.bottom} - offset);
  return rect;
}

// Whether the page cut removes an element at `rect`: its left at or beyond
// the page width, or its top at or below a page height above 0.
bool IsCutAway(const RECT& rect, SIZE size) {
  // A height of 0 or less, such as the -1 GetContentHeight passes, turns the height test off; the
  // width test stays. At width 300 an element with left 299 is kept, even if it runs past the
  // edge, and one with left 300 goes.
  return rect.left >= size.cx || (size.cy > 0 && rect.top >= size.cy);
}

// A copy of the element at `rect`; null when the copy failed.
hostabi::ILayoutElement* CopyAt(hostabi::ILayoutElement* element, const RECT& rect) {
  hostabi::ILayoutElement* copy = element->Clone();
  // The new place is set on the copy, because the element passed in belongs to the cache and
  // serves other blocks too.
  if (copy != nullptr) copy->SetRect(&rect);
  return copy;
}

int32_t TextLength(hostabi::ILayoutText* text) { return LengthOf(text->GetText()); }

// The advances of `count` characters from `start`, 0 for a run without
// advances; 64 bits, saturated by the caller.
int64_t AdvanceSum(hostabi::ILayoutText* text, int32_t start, int32_t count) {
  const int32_t* advances = text->GetAdvances();
  if (advances == nullptr) return 0;
  int64_t sum = 0;
  for (int32_t i = 0; i < count; ++i) sum += advances[start + i];
  return sum;
}

}  // namespace

CHTMLLayout::CHTMLLayout() : error_(gModuleDescriptor) {}

CHTMLLayout* CHTMLLayout::New() { return new (std::nothrow) CHTMLLayout(); }

CHTMLLayout::~CHTMLLayout() {
  if (configuration_ != nullptr) {
    hostabi::IWebView* view = configuration_->View();
    // A reference of its own keeps the view usable after the configuration is released, as the
    // calls below still need it.
    if (view != nullptr) view->AddRef();
    configuration_->Release();
    configuration_ = nullptr;
    if (view != nullptr) {
      view->StopPainting();
      // DropDocument is called on views of version 4 or later only, so the version is asked first.
      if (view->GetVersion() >= 4) view->DropDocument();
      view->Release();
    }
  }
  // When this was the handle's last reference, the cached entry goes with it.
  TakeHandle(nullptr);
}

void* CHTMLLayout::DeletingDestructor(uint32_t flags) {
  this->~CHTMLLayout();
  // Bit 0 asks for the memory to be freed as well; without it the object is destroyed in place.
  if ((flags & 1) != 0) ::operator delete(this);
  return this;
}

uint32_t CHTMLLayout::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t CHTMLLayout::Release() {
  // The count is kept in a local because the object may be gone by the time it is returned.
  const uint32_t count = InterlockedDecrement(&refCount_);
  if (count == 0) static_cast<hostabi::IDeletingDestructor*>(this)->DeletingDestructor(1);
  return count;
}

// The page of the last layout stays as it is until Layout runs again.
void CHTMLLayout::SetSource(void* text) {
  // The argument's reference becomes the source's.
  source_ = CRefString::Adopt(text);
}

void CHTMLLayout::TakeHandle(CLayoutCacheHandle* handle) {
  CLayoutCacheHandle* old = cacheHandle_;
  // The new handle is stored before the old one is released. If a relayout gets the same handle
  // back, the cache has added a reference for it, so the release drops just the surplus one.
  cacheHandle_ = handle;
  if (old != nullptr) old->Release();
}

void CHTMLLayout::AppendSlot(hostabi::ILayoutElement* element) {
  // The list keeps null slots too; when it cannot grow the element goes.
  if (!elements_.CDynArray::Append(&element) && element != nullptr) element->Release();
}

hostabi::ILayoutElement* CHTMLLayout::GetElement(int32_t index) {
  hostabi::ILayoutElement* element = elements_.Element(index);
  // The caller gets a reference of its own, so the element outlives a later Layout that empties
  // the list.
  if (element != nullptr) element->AddRef();
  return element;
}

// ---- layout ------------------------------------------------------------------------

int32_t CHTMLLayout::Layout(hostabi::IGraphicsContext* context, const SIZE* size) {
  HtmlLayoutLock lock;
  // The old page goes before the arguments are checked, so a failed layout leaves an empty block
  // with first line height -1, not the previous page.
  plainText_.Release();
  elements_.ReleaseAll();
  carried_ = 0;
  firstLineHeight_ = -1;
  if (context == nullptr || size == nullptr) return 0;
  // Less than one UTF-16 unit is an empty source: the layout succeeds with no elements, and width_
  // keeps its former value.
  if (source_.ByteLength() < 2) return 1;
  width_ = size->cx;
  // The height asked for is used for the page cut alone. Rendering uses this fixed one, so pages
  // of different heights at the same width share one cache entry.
  height_ = kHtmlLayoutHeight;
  CLayoutElementList rendered;
  int32_t firstLineHeight = -1;
  if (!Render(context, &rendered, &firstLineHeight)) return 0;
  firstLineHeight_ = firstLineHeight;
  SelectPage(rendered, *size);
  return 1;
}

bool CHTMLLayout::Render(hostabi::IGraphicsContext* context, CLayoutElementList* out, int32_t* firstLineHeight) {
  CLayoutCache* cache = gLayoutCache.load(std::memory_order_acquire);
  // Without a cache there is no layout at all, since RenderPage too passes its result through it.
  if (cache == nullptr) return false;
  CLayoutCacheResult result;
  if (cache->Lookup(source_.View(), SIZE{width_, height_}, context, out, &result)) {
    TakeHandle(result.handle);
    *firstLineHeight = result.firstLineHeight;
    return true;
  }
  return RenderPage(context, out, firstLineHeight);
}

bool CHTMLLayout::RenderPage(hostabi::IGraphicsContext* context, CLayoutElementList* out,
                             int32_t* firstLineHeight) {
  // Made on the first cache miss and kept for later ones, so a block served from the cache needs
  // no web engine.
  if (configuration_ == nullptr) configuration_ = CWebConfiguration::Create(&error_, kWebNavigate);
  if (configuration_ == nullptr) return false;
  // The page is sized and painted in screen units while the recorder is given device units.
  // Without a converter the device sizes serve for both.
  int32_t screenWidth = width_;
  int32_t screenHeight = height_;
  if (hostabi::IUnitConverter* units = context->GetUnits()) {
    screenWidth = units->DeviceToScreen(width_, 1);
    screenHeight = units->DeviceToScreen(height_, 0);
  }
  if (hostabi::IWebPage* page = configuration_->Page()) page->SetSize(screenWidth, screenHeight);
  LoadPageContent(configuration_, source_.Text(), source_.Length(), basePath_.IsNull() ? u"" : basePath_.Text());

  CLayoutElementList recorded;
  int32_t recordedFirstLine = -1;
  {
    // The scope ends the recorder before the list it writes to is sorted and handed on; its first
    // line height has to be read inside.
    CLayoutRecorder recorder(&recorded, context, width_, height_, CLayoutRecorder::Lifetime::kEmbedded);
    PaintPage(configuration_, &recorder, RECT{0, 0, screenWidth, screenHeight}, POINT{0, 0},
              recorder.ImageSink());
    recordedFirstLine = recorder.FirstLineHeight();
  }
  // Sorting comes before storing, so a cache hit gives the same order and a range names the same
  // elements on both paths.
  SortByReadingOrder(recorded);
  CLayoutCache* cache = gLayoutCache.load(std::memory_order_acquire);
  if (cache == nullptr) return false;
  CLayoutCacheResult result;
  // Store takes the recorded elements over, and `out` receives references to them just as on a
  // hit.
  if (!cache->Store(&recorded, recordedFirstLine, source_.View(), SIZE{width_, height_}, context, out, &result))
    return false;
  TakeHandle(result.handle);
  *firstLineHeight = result.firstLineHeight;
  return true;
}

bool CHTMLLayout::IsBackgroundBox(hostabi::ILayoutElement* element) const {
  if (element == nullptr || element->AsBox() == nullptr) return false;
  const RECT r = RectOf(element);
  // The exact size of the layout area marks the page's background. Taken for content, its top of 0
  // would keep SelectPage from moving a later page up.
  return r.left == 0 && r.top == 0 && r.right == width_ && r.bottom == kHtmlLayoutHeight;
}

void CHTMLLayout::SelectPage(const CLayoutElementList& rendered, SIZE size) {
  const int32_t count = rendered.Count();
  // A start beyond the list gives an empty page instead of a read outside it.
  const int32_t first = std::clamp(first_, 0, count);
  int64_t end = count;
  // The last index is inclusive and -1 means up to the end. With 10 elements, 4 to 6 gives end 7
  // and three slots, while 4 to 2 gives end 4 and none. The sum is 64-bit so that adding 1 to the
  // largest index cannot overflow.
  if (last_ != -1) end = std::clamp(int64_t{last_} + 1, int64_t{first}, int64_t{count});

  // The page's own elements, copied and moved up to the page's top.
  int32_t offset = 0;
  // The first element that is not background sets the offset; it stays 0 when the range has none.
  for (int32_t i = first; i < end; ++i) {
    hostabi::ILayoutElement* element = rendered.Element(i);
    if (element != nullptr && !IsBackgroundBox(element)) {
      offset = RectOf(element).top;
      break;
    }
  }
  elements_.ReserveMore(static_cast<int32_t>(end - first));
  for (int32_t i = first; i < end; ++i) {
    hostabi::ILayoutElement* element = rendered.Element(i);
    if (element == nullptr) {
      AppendSlot(nullptr);
      continue;
    }
    // What the page cut removes is not copied: its slot stays empty.
    const RECT moved = MovedUp(RectOf(element), offset);
    AppendSlot(IsCutAway(moved, size) ? nullptr : CopyAt(element, moved));
  }

  // The boxes of the earlier pages that reach this one, in front, in the
  // order they had.
  for (int32_t i = first - 1; i >= 0; --i) {
    hostabi::ILayoutElement* element = rendered.Element(i);
    if (element == nullptr || element->AsBox() == nullptr) continue;
    const RECT r = RectOf(element);
    if (r.bottom <= r.top) continue;
    // With offset 500 a box at 100 to 650 reaches 150 into this page and becomes 0 to 150; one
    // ending at 500 gets bottom 0 and is left out.
    RECT moved = MovedUp(r, offset);
    moved.top = 0;
    if (moved.bottom <= 0) continue;
    hostabi::ILayoutElement* copy = CopyAt(element, moved);
    if (copy == nullptr) continue;
    // The count grows only when the box is in the list, because CountFitting subtracts it to get
    // back to indices of the range.
    if (elements_.InsertAt(0, &copy))
      ++carried_;
    else
      copy->Release();
  }
  // The carried boxes have not met the page cut yet, and boxes of the range that start on the page
  // may still run past its bottom.
  CutPage(size);
}

void CHTMLLayout::CutPage(SIZE size) {
  auto** slots = static_cast<hostabi::ILayoutElement**>(elements_.Data());
  for (int32_t i = 0; i < elements_.Count(); ++i) {
    hostabi::ILayoutElement* element = slots[i];
    if (element == nullptr) continue;
    RECT r = RectOf(element);
    if (IsCutAway(r, size)) {
      // The slot stays, empty, so that indices remain those of the range.
      element->Release();
      slots[i] = nullptr;
    } else if (size.cy > 0 && element->AsBox() != nullptr && r.bottom > size.cy) {
      // Boxes alone are shortened. On a page of 200 a box at 150 to 260 ends at 200, while a text
      // at 190 to 210 keeps its bottom, by which CountFitting sees that it does not fit.
      r.bottom = size.cy;
      element->SetRect(&r);
    }
  }
}

// ---- answers --------------------------------------------------------------------------

int32_t CHTMLLayout::FirstContentIndex() const {
  for (int32_t i = 0; i < elements_.Count(); ++i) {
    hostabi::ILayoutElement* element = elements_.Element(i);
    if (element != nullptr && !IsBackgroundBox(element)) return i;
  }
  return elements_.Count();
}

int32_t CHTMLLayout::CountFitting(hostabi::IGraphicsContext*, const SIZE* size) {
  if (elements_.Count() == 0 || size == nullptr) return 0;
  int32_t start = FirstContentIndex();
  // Only background boxes: they are what may fit.
  if (start == elements_.Count()) start = 0;
  int32_t fitting = 0;
  for (int32_t i = start; i < elements_.Count(); ++i) {
    hostabi::ILayoutElement* element = elements_.Element(i);
    if (element == nullptr) continue;
    const RECT r = RectOf(element);
    // The count runs to the last element that fits, including slots passed on the way. A box that
    // does not fit is passed over, as texts after it may still fit; another element that does not
    // fit ends the count. With one carried box, then texts ending at 20, 40 and 60, height 50
    // gives 3 - 1 = 2.
    if (r.top >= 0 && r.bottom <= size->cy)
      fitting = i + 1;
    else if (element->AsBox() == nullptr)
      break;
  }
  return std::max(fitting - carried_, 0);
}

int32_t CHTMLLayout::GetContentHeight(hostabi::IGraphicsContext* context, int32_t width) {
  if (elements_.Count() == 0) return 0;
  if (width != width_) {
    // A clone is laid out so that this block keeps its own page and width.
    CHTMLLayout* clone = CloneBlock();
    if (clone == nullptr) return 0;
    // The negative height leaves the clone's page uncut at the bottom, so the whole range is
    // measured.
    const SIZE size{width, -1};
    // The copy's own page is measured whatever width it records (an empty
    // source records none), so that this never recurses.
    const int32_t height = clone->Layout(context, &size) != 0 ? clone->PageContentHeight() : 0;
    clone->Release();
    return height;
  }
  return PageContentHeight();
}

int32_t CHTMLLayout::PageContentHeight() const {
  bool any = false;
  int32_t bottom = 0;
  for (int32_t i = 0; i < elements_.Count(); ++i) {
    hostabi::ILayoutElement* element = elements_.Element(i);
    // Boxes do not count: a background box would otherwise make the height that of the whole
    // layout area.
    if (element == nullptr || element->AsBox() != nullptr) continue;
    const RECT r = RectOf(element);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    bottom = any ? std::max(bottom, r.bottom) : r.bottom;
    any = true;
  }
  return bottom;
}

const CRefString& CHTMLLayout::PlainText() {
  // Built on first use and kept until the next Layout. Runs are joined with nothing between them,
  // so a match can span two runs: "bc" is found in "ab" and "cd".
  if (plainText_.Length() == 0) {
    for (int32_t i = 0; i < elements_.Count(); ++i) {
      hostabi::ILayoutElement* element = elements_.Element(i);
      hostabi::ILayoutText* text = element != nullptr ? element->AsText() : nullptr;
      if (text == nullptr) continue;
      const int32_t length = TextLength(text);
      if (length > 0) plainText_.Append(text->GetText(), length);
    }
  }
  return plainText_;
}

hostabi::ILayoutElement* CHTMLLayout::TextAt(int64_t index, int32_t* offset) const {
  int64_t start = 0;
  for (int32_t i = 0; i < elements_.Count(); ++i) {
    hostabi::ILayoutElement* element = elements_.Element(i);
    hostabi::ILayoutText* text = element != nullptr ? element->AsText() : nullptr;
    if (text == nullptr) continue;
    const int32_t length = TextLength(text);
    // Runs are counted exactly as PlainText joins them, or positions would drift. With runs of 5
    // and 4 characters, index 6 is offset 1 in the second.
    if (index < start + length) {
      *offset = static_cast<int32_t>(index - start);
      // No reference is added; the element is good for as long as the list holds it.
      return element;
    }
    start += length;
  }
  return nullptr;
}

int32_t CHTMLLayout::FindText(hostabi::IGraphicsContext* context, const SIZE* size,
                              const hostabi::FindTextQuery* query, CDynArray* results) {
  if (size == nullptr || query == nullptr || results == nullptr) return 0;
  // The rectangles must belong to the width asked for, so another width is searched on a clone.
  if (size->cx != width_) {
    CHTMLLayout* clone = CloneBlock();
    if (clone == nullptr) return 0;
    const int32_t found = clone->Layout(context, size) != 0 ? clone->FindInPage(query, results) : 0;
    clone->Release();
    return found;
  }
  return FindInPage(query, results);
}

int32_t CHTMLLayout::FindInPage(const hostabi::FindTextQuery* query, CDynArray* results) {  const auto* needle = static_cast<const char16_t*>(query->text);
  const int32_t needleLength = LengthOf(needle);
  if (needleLength == 0) return 0;
  const CRefString& plain = PlainText();
  if (plain.Length() == 0) return 0;
  const char16_t* haystack = plain.Text();
  const int32_t haystackLength = plain.Length();
  auto search = [&](int32_t from) -> const char16_t* {
    if (from >= haystackLength) return nullptr;
    return query->matchCase != 0 ? FindInWideFrom(haystack + from, haystackLength - from, needle)
                                 : FindInWide(haystack + from, needle);
  };
  const char16_t* match = search(0);
  // The occurrence counts from 0, and a negative one is taken as 0. Each search resumes one
  // character after the last match began, so overlapping matches count: "aa" is in "aaa" at 0 and
  // at 1.
  for (int32_t skip = std::max(query->occurrence, 0); match != nullptr && skip > 0; --skip)
    match = search(static_cast<int32_t>(match - haystack) + 1);
  if (match == nullptr) return 0;

  // The match's characters, run by run.
  int64_t position = match - haystack;
  int64_t remaining = needleLength;
  bool any = false;
  // One rectangle is added for each run the match touches.
  while (remaining > 0) {
    int32_t offset = 0;
    hostabi::ILayoutElement* element = TextAt(position, &offset);
    if (element == nullptr) break;
    hostabi::ILayoutText* text = element->AsText();
    const int32_t length = TextLength(text);
    RECT rect = RectOf(element);
    // The left edge moves past the characters before the match.
    rect.left = SaturateToInt32(rect.left + AdvanceSum(text, 0, offset));
    const int64_t covered = std::min<int64_t>(remaining, length - offset);
    // The right edge is computed only if the match ends inside this run; otherwise the run's own
    // edge stays. A match of 6 from offset 3 in a run of 5 covers 2 here and leaves 4 for the next
    // run.
    if (offset + remaining < length)
      rect.right = SaturateToInt32(rect.left + AdvanceSum(text, offset, static_cast<int32_t>(covered)));
    results->Append(&rect);
    any = true;
    position += covered;
    remaining -= covered;
  }
  return any ? 1 : 0;
}

// ---- copies -------------------------------------------------------------------------------

CHTMLLayout* CHTMLLayout::CloneBlock() const {
  CHTMLLayout* clone = New();
  if (clone == nullptr) return nullptr;
  // Only the source, base path and range are copied; the clone has no elements until its own
  // Layout.
  clone->source_ = source_;
  clone->basePath_ = basePath_;
  clone->SetRange(first_, last_);
  return clone;
}

hostabi::ILayoutBlock* CHTMLLayout::Clone(int32_t first, int32_t last) {
  CHTMLLayout* clone = CloneBlock();
  if (clone != nullptr) clone->SetRange(first, last);
  return clone;
}

}  // namespace vl
