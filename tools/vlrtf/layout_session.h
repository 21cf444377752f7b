// What `vlrtf layout` and `vlrtf find` share: the component loaded and
// attached as the host does, its layout factory (kind 2 of pQueryProxy), the
// painting module of the host stand-in, and the input kind of a file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hostabi/host_painter.h"
#include "hostabi/layout_factory.h"
#include "hostabi/library_object.h"
#include "hoststub/services/component_loader.h"
#include "platform/gdi.h"
#include "tools/vlrtf/cli.h"
#include "tools/vlrtf/convert_call.h"

namespace vl::vlrtf {

class HostBuffer;

enum class LayoutInput { kAuto, kRtf, kHtml };

// Reads --rtf or --html at args[*i]; false when it is neither. Both given:
// *usageError is set.
bool ParseInputKind(const std::string& arg, LayoutInput* kind, bool* usageError);

// RTF when forced, or when the bytes begin with "{\rtf"; else HTML.
bool IsRtfInput(LayoutInput kind, const std::string& bytes);

class LayoutSession {
 public:
  LayoutSession() = default;
  LayoutSession(const LayoutSession&) = delete;
  LayoutSession& operator=(const LayoutSession&) = delete;
  ~LayoutSession();

  // Loads and attaches the component and takes its factory; false with the
  // reason reported ("vlrtf: ...").
  bool Open(const Context& context);
  hostabi::ILayoutFactory* Factory() const { return m_factory; }
  // The host's painting module (one reference, given back by the session).
  hostabi::IHostPainterModule* Painter() const { return m_painter; }
  // A host string holding the UTF-16 text (its data; freed by the session).
  const void* HostText(const std::u16string& text);
  // A host string holding the bytes (its data; freed by the session).
  const void* HostBytes(const std::string& bytes);
  // What the host does before its first HTML layout: the library object
  // (kind 42) hands the web engine its services. False with the reason
  // reported when there is no engine.
  bool PrepareWebEngine();

 private:
  const void* HostData(const void* data, size_t bytes);

  hoststub::HostSession m_session;
  bool m_attached = false;
  hostabi::ILayoutFactory* m_factory = nullptr;
  hostabi::IHostPainterModule* m_painter = nullptr;
  hostabi::IWebEngineComponent* m_webEngine = nullptr;  // not a reference
  std::vector<std::unique_ptr<HostBuffer>> m_texts;
};

// A display DC at that resolution, deleted at scope end.
class MemoryDC {
 public:
  MemoryDC(int32_t dpi, int32_t width, int32_t height);
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  ~MemoryDC();
  HDC Get() const { return m_dc; }
  // False when the bitmap asked for could not be made.
  bool Ok() const { return m_dc != nullptr && (m_wantBitmap == false || m_bitmap != nullptr); }

 private:
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_previous = nullptr;
  bool m_wantBitmap = false;
};

}  // namespace vl::vlrtf
