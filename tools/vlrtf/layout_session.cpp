/*
 * Brings the component up in a fixed order and takes it down again. Open loads it, attaches it,
 * then asks for the layout factory and the painting module; a failing step reports its reason and
 * leaves what was already acquired to the destructor. PrepareWebEngine and the host strings need
 * an opened session. MemoryDC stands apart and owns its GDI objects.
 */
#include "tools/vlrtf/layout_session.h"

#include <cstring>

#include "hostabi/host_allocator.h"
#include "hostabi/host_entry.h"
#include "hostabi/host_module_manager.h"
#include "hostabi/host_service_modules.h"
#include "hostabi/library_object.h"
#include "tools/vlrtf/convert_call.h"

namespace vl::vlrtf {

namespace {
constexpr uint32_t kLayoutFactoryKind = 2;
}

bool ParseInputKind(const std::string& arg, LayoutInput* kind, bool* usageError) {
  LayoutInput wanted;
  if (arg == "--rtf") {
    wanted = LayoutInput::kRtf;
  } else if (arg == "--html") {
    wanted = LayoutInput::kHtml;
  } else {
    return false;
  }
  // Repeating the same option is accepted. The flag is only ever set here, so the caller has to
  // start it at false.
  if (*kind != LayoutInput::kAuto && *kind != wanted) *usageError = true;
  *kind = wanted;
  return true;
}

bool IsRtfInput(LayoutInput kind, const std::string& bytes) {
  if (kind != LayoutInput::kAuto) return kind == LayoutInput::kRtf;
  // compare stops at the end of short input, so empty bytes or just "{\rt" count as HTML, as does
  // RTF with a space or byte order mark in front.
  return bytes.compare(0, 5, "{\\rtf") == 0;
}

LayoutSession::~LayoutSession() {
  // The host strings go first, since they were made with the allocator of the host that Close
  // takes down.
  m_texts.clear();
  // The engine gives the services back when the component ends while
  // attached; the session detaches first, so it has them given back here.
  if (m_webEngine != nullptr) m_webEngine->SetHostServices(nullptr);
  // References are given back while the component is still attached and loaded; after Close their
  // code may be gone.
  if (m_factory != nullptr) m_factory->Release();
  if (m_painter != nullptr) m_painter->Release();
  if (m_attached) m_session.component->Detach();
  m_session.Close();
}

bool LayoutSession::Open(const Context& context) {
  std::string error;
  m_session = hoststub::OpenSession(context.libraryDir, &error);
  if (!m_session.component) return ReportFailure(error), false;
  if (m_session.component->Attach(m_session.host->Handle()) != 1)
    return ReportFailure("the component refused the attach"), false;
  // Set before the remaining steps, so that a failure further down still gets its Detach.
  m_attached = true;
  m_factory = static_cast<hostabi::ILayoutFactory*>(m_session.component->Entries().queryProxy(kLayoutFactoryKind));
  if (m_factory == nullptr) return ReportFailure("the component made no layout factory"), false;
  auto* manager = reinterpret_cast<hostabi::IHostModuleManager*>(
      m_session.host->Control().DefaultService(hostabi::kServiceModuleManager));
  if (manager != nullptr)
    m_painter = static_cast<hostabi::IHostPainterModule*>(manager->GetModule(
        hostabi::kPainterModuleFirst, hostabi::kPainterModuleSecond, hostabi::kPainterModuleName, nullptr));
  if (m_painter == nullptr) return ReportFailure("the host has no painting module"), false;
  return true;
}

const void* LayoutSession::HostText(const std::u16string& text) {
  // Two bytes per UTF-16 unit: "abc" passes 6 bytes, without a terminator in the count.
  return HostData(text.data(), text.size() * 2);
}

const void* LayoutSession::HostBytes(const std::string& bytes) { return HostData(bytes.data(), bytes.size()); }

const void* LayoutSession::HostData(const void* data, size_t bytes) {
  // The size is narrowed to 32 bits below; anything above 2147483647 bytes gives null instead.
  if (bytes > UINT32_MAX / 2) return nullptr;
  auto* allocator = reinterpret_cast<hostabi::IHostAllocator*>(
      m_session.host->Control().DefaultService(hostabi::kServiceAllocator));
  auto buffer = std::make_unique<HostBuffer>(allocator, data, static_cast<uint32_t>(bytes));
  if (!buffer->Ok()) return nullptr;
  m_texts.push_back(std::move(buffer));
  // The vector holds pointers to the buffers, so earlier results stay valid when it grows.
  return m_texts.back()->Data();
}

bool LayoutSession::PrepareWebEngine() {
  auto* library =
      static_cast<hostabi::ILibraryObject*>(m_session.component->Entries().queryProxy(hostabi::kLibraryObjectKind));
  if (library == nullptr) return ReportFailure("the component has no library object"), false;
  int errorContext = 0;
  hostabi::IWebEngineComponent* engine = library->GetWebEngine(&errorContext);
  library->Release();
  if (engine == nullptr) return ReportFailure("the host has no web engine"), false;
  // Being non-null also tells the destructor to take the services back.
  m_webEngine = engine;
  return true;
}

MemoryDC::MemoryDC(int32_t dpi, int32_t width, int32_t height) {
  m_dc = CreateDeviceMemoryDC(DT_RASDISPLAY, dpi, dpi);
  if (m_dc == nullptr || width <= 0 || height <= 0) return;
  // Set before the attempt, so that Ok can tell a failed bitmap from one not asked for: a width or
  // height of 0 gives a usable DC without a bitmap.
  m_wantBitmap = true;
  m_bitmap = CreateCompatibleBitmap(m_dc, width, height);
  if (m_bitmap == nullptr) return;
  m_previous = SelectObject(m_dc, m_bitmap);
  const RECT all{0, 0, width, height};
  // A new bitmap has no defined content, hence the white fill.
  FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

MemoryDC::~MemoryDC() {
  if (m_dc == nullptr) return;
  // GDI does not delete a bitmap that is still selected into a DC, so the earlier one is put back
  // first.
  if (m_previous != nullptr) SelectObject(m_dc, m_previous);
  if (m_bitmap != nullptr) DeleteObject(m_bitmap);
  DeleteDC(m_dc);
}

}  // namespace vl::vlrtf
