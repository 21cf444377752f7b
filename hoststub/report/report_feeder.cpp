// Driving an export driver through the document cycle of a report.
#include "hoststub/report/report_feeder.h"

#include <memory>
#include <vector>

#include "hostabi/driver_parameters.h"
#include "hostabi/report_element.h"
#include "hoststub/report/report_elements.h"
#include "platform/gdi.h"
#include "richtext/text_format.h"

namespace vl::hoststub {

namespace {

// Paints a picture stretched to the bounds, clipped to the device's pixels.
void PaintPicture(const ReportPicture& picture, void* deviceContext, const RECT& bounds) {
  GdiPixels pixels = DeviceContextPixels(static_cast<HDC>(deviceContext));
  const int64_t width = static_cast<int64_t>(bounds.right) - bounds.left;
  const int64_t height = static_cast<int64_t>(bounds.bottom) - bounds.top;
  if (pixels.bits == nullptr || width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return;
  const int32_t top = bounds.top < 0 ? 0 : bounds.top;
  const int32_t left = bounds.left < 0 ? 0 : bounds.left;
  const int32_t bottom = bounds.bottom > pixels.height ? pixels.height : bounds.bottom;
  const int32_t right = bounds.right > pixels.width ? pixels.width : bounds.right;
  for (int32_t y = top; y < bottom; ++y) {
    const int64_t sy = (static_cast<int64_t>(y) - bounds.top) * picture.height / height;
    const uint32_t* source = picture.pixels.data() + sy * picture.width;
    uint32_t* row = pixels.bits + static_cast<int64_t>(y) * pixels.stride;
    for (int32_t x = left; x < right; ++x) row[x] = source[(static_cast<int64_t>(x) - bounds.left) * picture.width / width];
  }
}

// The host objects of one run; every element and what it leads to lives
// until the document is written.
class ReportHost {
 public:
  ReportHost() = default;
  ReportHost(const ReportHost&) = delete;
  ReportHost& operator=(const ReportHost&) = delete;
  ~ReportHost() {
    for (StubReportElement* e : m_elements) e->Release();
    for (StubDrawing* d : m_drawings) d->Release();
    for (StubBufferObject* b : m_buffers) b->Release();
    for (StubStyle* s : m_styles) s->Release();
  }

  hostabi::IReportElement* Make(const ReportItem& item) {
    auto* e = new StubReportElement;
    m_elements.push_back(e);
    e->SetRect(item.x, item.y, item.width, item.height);
    if (item.cell) {
      e->SetInTableFirst(1);
      e->SetInTableSecond(1);
    }
    switch (item.kind) {
      case ReportItemKind::kText:
        e->SetType(hostabi::kElementText);
        e->KeepText(item.text);
        if (item.format.Any()) e->SetFormatHolder(Holder(item.format));
        break;
      case ReportItemKind::kRectangle:
        e->SetType(hostabi::kElementRectangle);
        if (item.background != 0xFFFFFFFFu || item.border != 0xFFFFFFFFu) e->SetParent(StyledParent(item));
        break;
      case ReportItemKind::kPicture: {
        e->SetType(hostabi::kElementPicture);
        std::shared_ptr<const ReportPicture> picture = item.picture;
        auto* drawing = new StubDrawing(picture->width, picture->height, [picture](void* dc, const RECT& bounds) {
          PaintPicture(*picture, dc, bounds);
        });
        drawing->SetKeepsOwnSize(item.keepPictureSize);
        m_drawings.push_back(drawing);
        e->SetDrawing(drawing);
        break;
      }
      case ReportItemKind::kRichText: {
        e->SetType(hostabi::kElementRichText);
        auto* buffer = new StubBufferObject(item.rtf);
        m_buffers.push_back(buffer);
        e->SetRtfBuffer(buffer);
        e->SetRangeStart(item.rangeStart);
        e->SetRangeLimited(item.rangeLength >= 0 ? 1 : 0);
        e->SetRangeLength(item.rangeLength);
        break;
      }
      case ReportItemKind::kEndPage:
        break;
    }
    return e;
  }

 private:
  hostabi::IHostFormatHolder* Holder(const ReportTextFormat& f) {
    auto format = std::make_unique<CTextFormat>();
    if (!f.face.empty()) format->SetFace(f.face.c_str());
    if (f.size > 0) format->SetSize(1, f.size);
    if (f.alignment != 0) format->SetAlignment(f.alignment);
    if (f.verticalAlignment != 0) format->SetVerticalAlignment(f.verticalAlignment);
    if (f.color != 0xFFFFFFFFu) format->SetColor(f.color);
    if (f.bold) format->SetWeight(2);
    if (f.italic) format->SetItalic(2);
    if (f.underline || f.strike) format->SetStyleFlags((f.underline ? 2 : 0) | (f.strike ? 8 : 0));
    m_holders.push_back(std::make_unique<StubFormatHolder>(format->Properties()));
    m_formats.push_back(std::move(format));
    return m_holders.back().get();
  }

  hostabi::IHostParentObject* StyledParent(const ReportItem& item) {
    auto* style = new StubStyle;
    m_styles.push_back(style);
    style->SetBackground(item.background);
    style->SetBorderColors(item.border, item.border, item.border, item.border);
    m_sources.push_back(std::make_unique<StubStyleSource>(style));
    m_parents.push_back(std::make_unique<StubParentObject>(0, nullptr, m_sources.back().get()));
    return m_parents.back().get();
  }

  std::vector<StubReportElement*> m_elements;
  std::vector<StubDrawing*> m_drawings;
  std::vector<StubBufferObject*> m_buffers;
  std::vector<StubStyle*> m_styles;
  std::vector<std::unique_ptr<CTextFormat>> m_formats;
  std::vector<std::unique_ptr<StubFormatHolder>> m_holders;
  std::vector<std::unique_ptr<StubStyleSource>> m_sources;
  std::vector<std::unique_ptr<StubParentObject>> m_parents;
};

FeedResult Failed(std::string call) { return FeedResult{false, std::move(call)}; }

}  // namespace

FeedResult FeedReport(hostabi::IExportDriver* driver, const Report& report, const std::u16string& outputPath,
                      const FeedOptions& options) {
  if (driver == nullptr) return Failed("pQueryProxy");
  ReportHost host;
  // The document description is the host's to fill; it is let go at the
  // end, as the report engine does.
  struct DescriptionHolder {
    hostabi::IReportElement* description;
    ~DescriptionHolder() {
      if (description != nullptr) description->Release();
    }
  } description{driver->GetDocumentDescription()};
  if (description.description == nullptr) return Failed("GetDocumentDescription");

  hostabi::IDriverParameters* parameters = driver->CreateParameters();
  if (parameters == nullptr) return Failed("CreateParameters");
  parameters->GetBlock()->frames = options.frames ? 1 : 0;
  parameters->GetBlock()->readingDirection = options.rightToLeft ? hostabi::kReadingRightToLeft : 0;
  const int32_t begun = driver->BeginDocument(outputPath.c_str(), parameters);
  parameters->Release();
  if (!begun) return Failed("BeginDocument");

  for (const ReportItem& item : report.items) {
    const std::string where = " (line " + std::to_string(item.line) + ")";
    if (item.kind == ReportItemKind::kEndPage) {
      if (!driver->EndPage()) return Failed("EndPage" + where);
    } else if (!driver->AddElement(host.Make(item))) {
      return Failed("AddElement" + where);
    }
  }
  if (report.hasPageFormat && !driver->SetPageFormat(&report.pageFormat)) return Failed("SetPageFormat");
  if (!driver->EndDocument()) return Failed("EndDocument");
  return FeedResult{true, {}};
}

}  // namespace vl::hoststub
