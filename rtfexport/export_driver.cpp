#include "rtfexport/export_driver.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <new>

#include "foundation/buffered_stream.h"
#include "host/object_factory.h"
#include "platform/file_io.h"
#include "platform/gdi.h"
#include "richtext/element_ref.h"
#include "richtext/text_format.h"
#include "rtfexport/driver_parameters.h"
#include "rtfexport/element_description.h"
#include "rtfexport/page_format.h"
#include "rtfexport/reading_order.h"

namespace vl {

namespace {

int32_t Truncate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The dots per inch of the screen; 1 when there is no screen.
int32_t ReadScreenResolution() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 1;
  const int32_t dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 1;
}

}  // namespace

CRtfExportDriver* CRtfExportDriver::Create() { return new (std::nothrow) CRtfExportDriver; }

CRtfExportDriver::CRtfExportDriver()
    : m_screenDpi(ReadScreenResolution()), m_pageFormat(EmptyPageFormat()) {}

CRtfExportDriver::~CRtfExportDriver() { ClearLists(); }

void* CRtfExportDriver::DeletingDestructor(uint32_t flags) {
  this->~CRtfExportDriver();
  if (flags & 1) ::operator delete(this);
  return this;
}

int32_t CRtfExportDriver::Destroy() {
  DeletingDestructor(1);
  return 0;
}

// ---- document cycle -----------------------------------------------------------------

int32_t CRtfExportDriver::BeginDocument(const char16_t* fileName, hostabi::IDriverParameters* parameters) {
  if (m_documentOpen || fileName == nullptr) return 0;
  const DriverSettings settings = ReadDriverSettings(parameters);
  m_frames = settings.frames ? 1 : 0;
  m_rightToLeft = settings.rightToLeft ? 1 : 0;
  m_file.ClearFailure();
  if (!m_file.Open(fileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_ALWAYS,
                   FILE_FLAG_RANDOM_ACCESS, nullptr))
    return 0;
  // The first bytes reach the file now: an output that takes no bytes fails here.
  if (!m_file.Printf(u"{\\rtf") || !m_file.FlushPending()) {
    m_file.Close();
    return 0;
  }
  ClearLists();
  // Entry 0, the default format: font 0 and the automatic colour.
  CTextFormat defaultFormat;
  AddFormat(defaultFormat.Properties());
  m_documentOpen = true;
  return 1;
}

int32_t CRtfExportDriver::AddElement(hostabi::IReportElement* element) {
  if (element == nullptr) return 0;
  const int32_t type = element->GetType();
  if (type == hostabi::kElementHorizontalLine || type == hostabi::kElementVerticalLine) return 1;

  // A text that belongs to a parent object is also added once more on its
  // own, rewritten, when the parent is a rectangle.
  hostabi::IHostParentObject* parent = element->GetParent();
  const bool textWithParent = type == hostabi::kElementText && parent != nullptr;
  int32_t dx = 0;
  int32_t dy = 0;
  bool rectangleParent = false;
  if (textWithParent) {
    dx = element->GetWidth() - element->GetParentOffsetX() + element->GetX();
    dy = element->GetHeight() - element->GetParentOffsetY() + element->GetY();
    rectangleParent = parent->GetKind() == hostabi::kElementRectangle;
    if (rectangleParent) element->SetWidth(element->GetWidth() - dx);
  }

  std::unique_ptr<CReportElement> record;
  {
    CElementDescription description;
    description.CopyFrom(element);
    // A description carries RTF data only as a buffer object: plain bytes
    // of the host travel in one made for this copy.
    CBufferedStream plainRtf;
    void* rtf = element->GetRtfData();
    if (rtf != nullptr && element->IsRtfDataBuffer() == 0) {
      const uint32_t size = element->GetRtfDataSize();
      plainRtf.Setup(kBufferModePlain, 0, kFragmentBufferSize, 0, nullptr, nullptr, nullptr);
      description.SetRtfData(size == 0 || plainRtf.Write(rtf, size) ? &plainRtf : nullptr);
    }
    record.reset(CReportElement::Create(&description, false, &m_formats));
  }
  if (!record) return 0;
  if (record->GetType() == hostabi::kElementRectangle) {
    SetContainer(record.release());
    return 1;
  }
  record->AttachToContainer(m_container.get());
  if (!Reserve(m_page, 1)) return 0;
  // In flow mode the page is put into reading order when it is flushed.
  CReportElement* added = record.get();
  m_page.push_back(std::move(record));
  added->SetFormatIndex(AddElementFormat(element->GetFormatHolder()));
  AddColor(added->GetBackgroundColor());
  AddColor(added->GetTopBorderColor());
  AddColor(added->GetBottomBorderColor());
  AddColor(added->GetLeftBorderColor());
  AddColor(added->GetRightBorderColor());

  if (!textWithParent) return 1;
  element->SetFormatHolder(element->GetAlternateHolder());
  element->SetParent(nullptr);
  element->SetWidth(dx);
  element->SetHeight(dy);
  element->SetX(element->GetParentOffsetX());
  element->SetY(element->GetParentOffsetY());
  // The element was listed; only a rectangle parent gives the second add.
  if (!rectangleParent) return 1;
  hostabi::IHostParentOwner* owner = parent->GetOwner();
  if (owner != nullptr) element->SetText(owner->GetText());
  return AddElement(element);
}

int32_t CRtfExportDriver::EndPage() {
  std::unique_ptr<CReportElement> pageBreak;
  {
    CElementDescription empty;
    pageBreak.reset(CReportElement::Create(&empty, true, nullptr));
  }
  if (!pageBreak || !Reserve(m_page, 1)) return 0;
  m_page.push_back(std::move(pageBreak));
  FlushPage();
  return 1;
}

void CRtfExportDriver::FlushPage() {
  // Room first, so that no element can be lost half-way; without room the
  // page stays where it is and the document is marked as failed.
  if (!Reserve(m_body, m_page.size())) {
    m_file.MarkFailed();
    return;
  }
  if (!m_frames) SortIntoReadingOrder(m_page);
  for (auto& e : m_page) m_body.push_back(std::move(e));
  m_page.clear();
}

bool CRtfExportDriver::Reserve(ElementList& list, size_t more) {
  try {
    // Geometric growth: a page at a time, the body would otherwise be
    // copied whole for every page.
    const size_t needed = list.size() + more;
    if (needed > list.capacity()) list.reserve(std::max(needed, 2 * list.capacity()));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

int32_t CRtfExportDriver::SetPageFormat(const hostabi::PageFormat* format) {
  if (format == nullptr) return 0;
  MergePageFormat(m_pageFormat, *format);
  return 1;
}

int32_t CRtfExportDriver::EndDocument() {
  if (!m_documentOpen) return 0;
  m_documentOpen = false;
  FlushPage();
  WriteFontTable();
  WriteColorTable();
  WritePageSetup();
  WriteBody();
  m_file.Printf(u"}");
  m_file.Close();
  return m_file.Failed() ? 0 : 1;
}

void CRtfExportDriver::ClearLists() {
  m_pendingRow.clear();
  m_rowCursor = nullptr;
  m_formats.Clear();
  m_body.clear();
  // Elements of a page not yet ended refer to format entries that are gone.
  m_page.clear();
  SetContainer(nullptr);
}

void CRtfExportDriver::SetContainer(CReportElement* container) { m_container.reset(container); }

// ---- formats and colours ------------------------------------------------------------

int32_t CRtfExportDriver::AddElementFormat(hostabi::IHostFormatHolder* holder) {
  return AddFormat(holder != nullptr ? holder->GetFormat(1) : nullptr);
}

int32_t CRtfExportDriver::AddFormat(ITextFormatProperties* format) {
  return FindOrAddFormatEntry(&m_formats, format, false);
}

void CRtfExportDriver::AddColor(uint32_t color) {
  if (color == kColorUndefined || FindColor(color) != -1) return;
  CTextFormat format;
  format.SetColor(color);
  AddFormat(format.Properties());
}

int32_t CRtfExportDriver::FindColor(uint32_t color) {
  int32_t position = 0;
  for (int32_t i = 0; i < m_formats.Count(); ++i) {
    const uint32_t entryColor = m_formats.At(i)->GetColor();
    if (IsColorDefined(entryColor)) ++position;
    if (entryColor == color) return position;
  }
  return -1;
}

int32_t CRtfExportDriver::ColorPosition(int32_t formatIndex) const {
  const int32_t undefined = m_formats.UndefinedColorsBefore(formatIndex);
  return formatIndex - undefined + (undefined > 0 ? 1 : 0);
}

// ---- units --------------------------------------------------------------------------

int32_t CRtfExportDriver::PixelsToTwips(int32_t v) { return Truncate(v * 1440.0 / m_screenDpi); }
int32_t CRtfExportDriver::MicrometresToTwips(int32_t v) { return Truncate(v * 0.0567); }
int32_t CRtfExportDriver::PixelsToPoints(int32_t v) { return Truncate(v * 72.0 / m_screenDpi); }
int32_t CRtfExportDriver::MicrometresToPoints(int32_t v) { return Truncate(v * 0.002835); }
int32_t CRtfExportDriver::PixelsToHalfPoints(int32_t v) { return Truncate(2.0 * PixelsToPoints(v)); }
int32_t CRtfExportDriver::MicrometresToSpacing(int32_t v) {
  return Truncate(2 * 0.8968609865470852 * MicrometresToPoints(v));
}
int32_t CRtfExportDriver::MicrometresToPixels(int32_t v) { return Truncate(v * 0.000039375 * m_screenDpi); }

// ---- element queries ----------------------------------------------------------------

CRtfFormatEntry* CRtfExportDriver::GetFormatEntry(CReportElement* e) {
  if (e == nullptr || !e->HasFormat()) return nullptr;
  return m_formats.At(e->GetFormatIndex());
}

int32_t CRtfExportDriver::IsCentredOrRight(CReportElement* e) {
  if (e == nullptr || !e->HasFormat()) return 0;
  const int32_t alignment = GetAlignment(e);
  return alignment == 2 || alignment == 3 ? 1 : 0;
}

int32_t CRtfExportDriver::GetAlignment(CReportElement* e) {
  CRtfFormatEntry* entry = GetFormatEntry(e);
  return entry != nullptr ? entry->GetAlignment() : 0;
}

int32_t CRtfExportDriver::GetVerticalAlignment(CReportElement* e) {
  CRtfFormatEntry* entry = GetFormatEntry(e);
  return entry != nullptr ? entry->GetVerticalAlignment() : 0;
}

int32_t CRtfExportDriver::HasGapBetween(CReportElement* a, CReportElement* b) {
  if (a == nullptr || b == nullptr || !a->IsInTable() || !b->IsInTable()) return 0;
  return MicrometresToTwips(b->GetX()) > static_cast<int64_t>(MicrometresToTwips(a->GetRight())) + 1 ? 1 : 0;
}

// The factory's kind 0.
void* NewRtfExportDriver() { return static_cast<hostabi::IExportDriver*>(CRtfExportDriver::Create()); }

}  // namespace vl
