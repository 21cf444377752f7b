#include "hoststub/report/report_elements.h"

#include <cstdlib>
#include <cstring>

#include "hoststub/services/stub_trap.h"

namespace vl::hoststub {

// ---- Element ----------------------------------------------------------------

StubReportElement::StubReportElement() {
  m_block.size = hostabi::kElementBlockSize;
  m_block.version = hostabi::kElementBlockVersion;
}

// The element owns one reference to the held object, taken over in SetHeldInterface. Pointers
// filed as slot answers are not released here.
StubReportElement::~StubReportElement() {
  if (m_held != nullptr) m_held->Release();
}

uint32_t StubReportElement::AddRef() { return ++m_refs; }

uint32_t StubReportElement::Release() {
  if (m_refs == 0) TrapMisuse("StubReportElement", "Release without a reference");
  const uint32_t count = --m_refs;
  if (count == 0) delete this;
  return count;
}

// Works back from the get slot to the set slot for the log: 11 is logged as 10, but 115 as 117.
// Values put in through SetAnswer alone are not logged.
void StubReportElement::Store(int getSlot, uintptr_t value) {
  m_setCalls.push_back(getSlot == 115 ? 117 : getSlot - 1);
  SetAnswer(getSlot, value);
}

// Uses the setters, so SetCalls gains 10, 12, 58 and 60; the Right and Bottom slots keep their
// values.
void StubReportElement::SetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  SetX(x);
  SetY(y);
  SetWidth(width);
  SetHeight(height);
}

void StubReportElement::KeepText(const std::u16string& text) {
  m_text = text;
  SetText(m_text.c_str());
}

void StubReportElement::KeepSecondText(const std::u16string& text) {
  m_secondText = text;
  SetSecondText(m_secondText.c_str());
}

void StubReportElement::KeepByteText(const std::string& bytes) {
  // Two zero bytes after the text, like a wide string's terminator.
  m_byteText = bytes;
  // An odd byte count works too: "abc", these two zeros and the string's own terminator make six
  // bytes, so the third UTF-16 unit is zero.
  m_byteText.push_back('\0');
  m_byteText.push_back('\0');
  SetText(reinterpret_cast<const char16_t*>(m_byteText.data()));
}

// Only the data pointer goes through a set slot; 96 and 116 are answered directly and stay out of
// the log. No reference is added, so the buffer must outlive its use through the element.
void StubReportElement::SetRtfBuffer(hostabi::BufferObject* buffer) {
  SetRtfData(buffer);
  SetAnswer(96, buffer != nullptr ? 1 : 0);
  SetAnswer(116, 0);
}

void StubReportElement::KeepRtfBytes(const std::string& bytes) {
  m_rtfBytes = bytes;
  SetRtfData(m_rtfBytes.data());
  SetAnswer(96, 0);
  SetAnswer(116, m_rtfBytes.size());
}

// The new pointer is in place before the old one is released, so code run by that release already
// sees it. Passing the pointer already held drops one reference, which balances the one the caller
// handed over.
void StubReportElement::SetHeldInterface(hostabi::IHostCounted* v) {
  hostabi::IHostCounted* old = m_held;
  m_held = v;
  if (old != nullptr) old->Release();
}

// ---- Format holder -------------------------------------------------------------

ITextFormatProperties* StubFormatHolder::GetFormat(int32_t which) {
  m_lastWhich = which;
  ++m_calls;
  return m_format;
}

void StubFormatHolder::TrapSlot(int slot) { TrapUnusedSlot("StubFormatHolder", slot); }

// ---- Parent, owner, style ------------------------------------------------------------

StubStyle::StubStyle() {
  SetBackground(0xFFFFFFFFu);
  SetBorderColors(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
}

void StubStyle::SetBorderColors(uint32_t top, uint32_t bottom, uint32_t left, uint32_t right) {
  m_top.color = top;
  m_bottom.color = bottom;
  m_left.color = left;
  m_right.color = right;
}

uint32_t StubStyle::Release() {
  if (m_refs == 0) TrapMisuse("StubStyle", "Release without a reference");
  // This counter goes away with the style, so whoever wants to read it after the last expected
  // release must hold a reference of their own.
  ++m_releases;
  const uint32_t count = --m_refs;
  if (count == 0) delete this;
  return count;
}

void StubStyle::TrapSlot(int slot) { TrapUnusedSlot("StubStyle", slot); }

// The added reference is the caller's to release. The source itself holds none, so the style must
// still be alive at the call.
hostabi::IHostStyle* StubStyleSource::GetStyle() {
  if (m_style == nullptr) return nullptr;
  m_style->AddRef();
  return m_style;
}

void StubStyleSource::TrapSlot(int slot) { TrapUnusedSlot("StubStyleSource", slot); }
void StubParentOwner::TrapSlot(int slot) { TrapUnusedSlot("StubParentOwner", slot); }
void StubParentObject::TrapSlot(int slot) { TrapUnusedSlot("StubParentObject", slot); }

// ---- Buffer object ----------------------------------------------------------------

StubBufferObject::StubBufferObject(const std::string& bytes) {
  *static_cast<hostabi::BufferObjectFields*>(this) = hostabi::BufferObjectFields{};
  // Must follow the reset of all fields above, which would overwrite it.
  refCount = 1;
  growthStep = 256;
  if (SetBufferSize(static_cast<uint32_t>(bytes.size())) && !bytes.empty())
    std::memcpy(data, bytes.data(), bytes.size());
}

StubBufferObject::~StubBufferObject() { FreeBuffer(); }

std::string StubBufferObject::Bytes() const {
  return data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

// Bit 0 of flags decides whether the memory is freed after the destructor has run; Release passes
// 1 because counted buffers are made with new.
void* StubBufferObject::DeletingDestructor(uint32_t flags) {
  this->~StubBufferObject();
  if (flags & 1) ::operator delete(this);
  return this;
}

uint32_t StubBufferObject::Release() {
  if (refCount == 0) TrapMisuse("StubBufferObject", "Release without a reference");
  const uint32_t count = --refCount;
  if (count == 0) DeletingDestructor(1);
  return count;
}

int32_t StubBufferObject::SetBufferSize(uint32_t n) {
  // Size 0 still allocates one byte, so data is not null although capacity and size are 0.
  auto* bytes = static_cast<uint8_t*>(std::calloc(n == 0 ? 1 : n, 1));
  if (bytes == nullptr) return 0;
  data = bytes;
  position = bytes;
  capacity = n;
  size = n;
  return 1;
}

// The block may move, so position is carried over as an offset. With size 20 and offset 10, a
// capacity of 16 keeps the offset and cuts size to 16; a capacity of 8 cuts size to 8 and sends
// position back to the start. Growing leaves size alone.
int32_t StubBufferObject::SetCapacity(uint32_t n) {
  auto* bytes = static_cast<uint8_t*>(std::realloc(data, n == 0 ? 1 : n));
  if (bytes == nullptr) return 0;
  const uint32_t offset = position != nullptr && data != nullptr ? static_cast<uint32_t>(position - data) : 0;
  data = bytes;
  position = bytes + (offset <= n ? offset : 0);
  capacity = n;
  if (size > n) size = n;
  return 1;
}

void StubBufferObject::FreeBuffer() {
  std::free(data);
  data = position = nullptr;
  capacity = size = 0;
  FreeScratch();
}

int32_t StubBufferObject::AllocScratch() { return 0; }

void StubBufferObject::FreeScratch() {
  std::free(scratch);
  scratch = nullptr;
}

// ---- Drawing ------------------------------------------------------------------------

uint32_t StubDrawingView::Release() {
  if (m_drawing.m_viewsOut == 0) TrapMisuse("StubDrawingView", "Release without a reference");
  // Lowered before the drawing is released, because that release may delete the drawing and this
  // view inside it.
  --m_drawing.m_viewsOut;
  return m_drawing.Release();
}

uint32_t StubDrawingView::KeepsOwnSize() { return m_drawing.m_keepsOwnSize ? 1 : 0; }

// Kept in the drawing, so the scale can still be read after the view is released.
void StubDrawingView::SetScale(double x, double y) {
  m_drawing.m_scaleX = x;
  m_drawing.m_scaleY = y;
}

void StubDrawingView::TrapSlot(int slot) { TrapUnusedSlot("StubDrawingView", slot); }

StubDrawing::StubDrawing(int32_t width, int32_t height, PaintFunction paint)
    : m_width(width), m_height(height), m_paint(std::move(paint)) {}

uint32_t StubDrawing::Release() {
  if (m_refs == 0) TrapMisuse("StubDrawing", "Release without a reference");
  const uint32_t count = --m_refs;
  if (count == 0) delete this;
  return count;
}

void StubDrawing::SetBounds(const RECT* bounds) {
  if (bounds != nullptr) m_bounds = *bounds;
}

void StubDrawing::Paint(void* deviceContext) {
  // Counted even when no paint function was given.
  ++m_paints;
  if (m_paint) m_paint(deviceContext, m_bounds);
}

// The view lives inside the drawing; it holds a reference to the drawing
// while it is out.
hostabi::IHostDrawingView* StubDrawing::GetView() {
  // Each call hands out the same view, so two calls need two releases: with the creator's
  // reference the count is then 3.
  AddRef();
  ++m_viewsOut;
  return &m_view;
}

void StubDrawing::TrapSlot(int slot) { TrapUnusedSlot("StubDrawing", slot); }

// ---- Counted objects ----------------------------------------------------------------

uint32_t StubCounted::Release() {
  // Tested before the decrement, since the unsigned count would wrap from 0 to 4294967295.
  if (m_refs == 0) TrapMisuse("StubCounted", "Release without a reference");
  return --m_refs;
}

// Reaching zero deletes nothing, so the object's owner can still read the count; one more release
// traps.
uint32_t StubSettingsObject::Release() {
  if (m_refs == 0) TrapMisuse("StubSettingsObject", "Release without a reference");
  return --m_refs;
}

void StubSettingsObject::TrapSlot(int slot) { TrapUnusedSlot("StubSettingsObject", slot); }

}  // namespace vl::hoststub
