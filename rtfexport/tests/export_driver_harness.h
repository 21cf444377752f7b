// Test helpers of the export driver: a driver that writes into memory, and
// host elements built in one line.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/memory_stream.h"
#include "hostabi/driver_parameters.h"
#include "hoststub/report/report_elements.h"
#include "richtext/text_format.h"
#include "rtfexport/driver_parameters.h"
#include "rtfexport/export_driver.h"

namespace vl::test {

// A driver whose file is a memory stream.
class MemoryDriver {
 public:
  MemoryDriver() : driver(CRtfExportDriver::Create()), stream(new CMemoryStream) {
    stream->AddRef();
    driver->File().Attach(stream);
  }
  ~MemoryDriver() {
    if (driver != nullptr) driver->Destroy();
    stream->Release();
  }
  MemoryDriver(const MemoryDriver&) = delete;
  MemoryDriver& operator=(const MemoryDriver&) = delete;

  CRtfExportDriver* operator->() { return driver; }

  // BeginDocument with a parameter object in the given mode.
  int32_t Begin(bool frames = false, bool rightToLeft = false) {
    CDriverParameters* parameters = CDriverParameters::Create();
    parameters->GetBlock()->frames = frames ? 1 : 0;
    parameters->GetBlock()->readingDirection = rightToLeft ? hostabi::kReadingRightToLeft : 0;
    const int32_t answer = driver->BeginDocument(u"memory.rtf", parameters);
    parameters->Release();
    return answer;
  }

  // Everything written so far.
  std::string Bytes() {
    if (driver != nullptr) driver->File().FlushPending();
    const uint8_t* data = stream->GetBuffer();
    return data != nullptr ? std::string(reinterpret_cast<const char*>(data), stream->GetSize()) : std::string();
  }

  // EndDocument, answering the whole file (empty when EndDocument failed).
  std::string End() { return driver->EndDocument() ? Bytes() : std::string(); }

  CRtfExportDriver* driver;
  CMemoryStream* stream;
};

// A host element of a test, released at its end.
struct HostElement {
  hoststub::StubReportElement* e = new hoststub::StubReportElement;
  HostElement() = default;
  HostElement(int32_t type, int32_t x, int32_t y, int32_t w, int32_t h) {
    e->SetType(type);
    e->SetRect(x, y, w, h);
  }
  ~HostElement() { e->Release(); }
  HostElement(const HostElement&) = delete;
  HostElement& operator=(const HostElement&) = delete;
  hoststub::StubReportElement* operator->() { return e; }
  HostElement& Text(const std::u16string& text) {
    e->KeepText(text);
    return *this;
  }
  HostElement& InTable() {
    e->SetInTableFirst(1);
    e->SetInTableSecond(1);
    return *this;
  }
  HostElement& Format(hostabi::IHostFormatHolder* holder) {
    e->SetFormatHolder(holder);
    return *this;
  }
};

// A format holder over a text format of its own.
struct HeldFormat {
  CTextFormat format;
  hoststub::StubFormatHolder holder{format.Properties()};
  HeldFormat() = default;
  HeldFormat(const char16_t* face, double size, uint32_t color = 0xFFFFFFFFu, int32_t alignment = 0) {
    if (face != nullptr) format.SetFace(face);
    if (size > 0) format.SetSize(1, size);
    if (color != 0xFFFFFFFFu) format.SetColor(color);
    if (alignment != 0) format.SetAlignment(alignment);
  }
};

inline bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

inline size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

// The text after the document head (font table, colour table, page set-up).
inline std::string BodyOf(const std::string& rtf) {
  const size_t colors = rtf.find("{\\colortbl");
  if (colors == std::string::npos) return {};
  const size_t end = rtf.find('}', colors);
  return end == std::string::npos ? std::string() : rtf.substr(end + 1);
}

}  // namespace vl::test
