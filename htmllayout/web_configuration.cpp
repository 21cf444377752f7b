/*
 * Obtains a page from the web engine, feeds it content and has it paint. Create comes first: it
 * gets the view and page that the later calls work on, and the configuration holds those
 * references until its own count reaches zero. Loading either navigates to a web address or hands
 * over HTML with a base address made from a disk path, which passes through a virtual machine
 * looked up on first use. Painting wraps the caller's painter in a canvas that exists for one
 * call.
 */
#include "htmllayout/web_configuration.h"

#include <new>
#include <vector>

#include "foundation/host_services.h"
#include "foundation/paths.h"
#include "foundation/xstream_files.h"
#include "host/host_value.h"
#include "host/value_convert_host.h"
#include "htmllayout/web_canvas.h"
#include "platform/file_path.h"
#include "platform/interlocked.h"
#include "platform/utf16.h"

namespace vl {
namespace {

// The longest path a base address is made from, and the buffer that the
// absolute path of a relative one is made in.
constexpr size_t kMaxBasePath = 259;
constexpr DWORD kFullPathBuffer = 261;
// How the string service compares: the user's locale, case and accents ignored.
constexpr uint32_t kCompareLocale = 0x400;
constexpr uint32_t kCompareBlind = 3;

// The result is built in a second string in one pass, so inserted text is not scanned again:
// replacing "%" by "%25" ends after one round.
void Replace(std::u16string& text, char16_t from, const char16_t* to) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    if (c == from) out += to;
    else out += c;
  }
  text.swap(out);
}

}  // namespace

CWebConfiguration* CWebConfiguration::Create(CXError* error, uint32_t flags) {
  hostabi::IHostModuleManager* modules = HostModuleManager();
  if (modules == nullptr) return nullptr;
  // The count starts at one, so Release on a failure path below destroys the configuration and,
  // through the destructor, whatever view was already stored.
  auto* configuration = new (std::nothrow) CWebConfiguration(flags);
  if (configuration == nullptr) return nullptr;
  const uint32_t* w = hostabi::kWebConfigurationWords;
  auto* object = static_cast<hostabi::IWebConfigurationObject*>(
      modules->CreateObject(w[0], w[1], w[2], w[3], hostabi::kWebConfigurationClass, w[4], error));
  if (object == nullptr) {
    configuration->Release();
    return nullptr;
  }
  configuration->view_ = object->CreateView(error);
  if (configuration->view_ == nullptr) {
    object->Release();
    configuration->Release();
    return nullptr;
  }
  configuration->page_ = configuration->view_->GetPage();
  // The engine object is needed only to make the view; its reference is dropped before the page is
  // tested, so both outcomes release it.
  object->Release();
  if (configuration->page_ == nullptr) {
    configuration->Release();
    return nullptr;
  }
  return configuration;
}

CWebConfiguration::~CWebConfiguration() {
  if (view_ != nullptr) view_->Release();
  if (vm_ != nullptr) vm_->Release();
  if (page_ != nullptr) page_->Release();
}

uint32_t CWebConfiguration::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t CWebConfiguration::Release() {
  // The count is kept in a local because the members are gone once the object has been deleted.
  const uint32_t count = InterlockedDecrement(&refCount_);
  if (count == 0) DeletingDestructor(1);
  return count;
}

void* CWebConfiguration::DeletingDestructor(uint32_t flags) {
  this->~CWebConfiguration();
  if (flags & 1) ::operator delete(this);
  return this;
}

hostabi::IVmModule* CWebConfiguration::Vm() {
  if (!vmAsked_) {
    // Set before the lookup, so a failed one is remembered too: later calls get null without
    // asking the module manager again.
    vmAsked_ = true;
    if (hostabi::IHostModuleManager* modules = HostModuleManager())
      vm_ = static_cast<hostabi::IVmModule*>(
          modules->GetModule(hostabi::kVmModuleFirst, hostabi::kVmModuleSecond, hostabi::kVmModuleName, nullptr));
  }
  return vm_;
}

std::u16string CWebConfiguration::ConvertAddress(const std::u16string& address) {
  hostabi::IVmModule* vm = Vm();
  if (vm == nullptr) return address;
  // The result holder is a string; a machine answering another type has it converted.
  HostValue result;
  result.SetType(hostabi::kTypeRefString);
  vm->PushText(address.c_str(), 0);
  vm->SetResult(result.Record());
  if (vm->CallFunction(hostabi::kVmAddressFamily, hostabi::kVmAddressFunction, 0, 1, 0) == 0) return address;
  if (ConvertValueThroughHost(result.Record(), hostabi::kTypeRefString, 0, 0) >= 100 ||
      result.TypeCode() != hostabi::kTypeRefString)
    return {};
  const char16_t* text = nullptr;
  if (result.GetWideText(&text) != hostabi::kValueOk || text == nullptr) return {};
  return text;
}

std::u16string CWebConfiguration::BaseAddress(const char16_t* basePath) {
  if (basePath == nullptr || *basePath == 0 || FileExists(nullptr, basePath) == 0) return {};
  std::u16string path;
  if (IsRelativePath(basePath) != 0) {
    char16_t buffer[kFullPathBuffer] = {};
    // On success the length excludes the terminating zero; when the buffer is too small it is the
    // size needed, so a value of 261 or more means nothing usable was written.
    const DWORD length = GetFullPathNameW(basePath, kFullPathBuffer, buffer, nullptr);
    // An absolute path that does not fit names no folder at all.
    if (length == 0 || length >= kFullPathBuffer) return {};
    path = buffer;
  } else {
    path = basePath;
  }
  // Cut, the path would name another folder.
  if (path.size() > kMaxBasePath) return {};
  std::u16string address = u"file://" + path;
  Replace(address, u'\\', u"/");
  Replace(address, u'%', u"%25");
  Replace(address, u'?', u"%3F");
  address = ConvertAddress(address);
  // Done after the conversion, so the machine sees a plain "#", and one in its answer is escaped
  // as well.
  Replace(address, u'#', u"%23");
  return address;
}

void LoadPageContent(CWebConfiguration* configuration, const char16_t* text, int32_t length,
                     const char16_t* basePath) {
  if (configuration == nullptr || configuration->Page() == nullptr) return;
  const size_t count = length < 0 ? StrLen(text) : text == nullptr ? 0 : static_cast<size_t>(length);
  std::u16string content(text != nullptr ? text : u"", count);
  // The page reads up to the first zero; what follows one is kept.
  for (char16_t& c : content)
    if (c == 0) c = u'\uFFFD';
  // CompareTrimmed takes 32-bit lengths; the clamp affects only the scheme test, not the text
  // loaded.
  const auto n = static_cast<int32_t>(content.size() > INT32_MAX ? INT32_MAX : content.size());
  if ((configuration->Flags() & kWebNavigate) != 0 &&
      (CompareTrimmed(content.c_str(), u"http://", n, 7, 1) == 0 ||
       CompareTrimmed(content.c_str(), u"https://", n, 8, 1) == 0)) {
    configuration->Page()->Navigate(content.c_str());
    return;
  }
  const std::u16string base = configuration->BaseAddress(basePath);
  configuration->Page()->Load(content.c_str(), base.c_str());
}

void PaintPage(CWebConfiguration* configuration, hostabi::IHostPainter* painter, const RECT& rect, POINT origin,
               hostabi::IImageSink* sink) {
  if (configuration == nullptr || configuration->Page() == nullptr) return;
  // With destroyAtZero false, the page's own AddRef and Release calls cannot free the canvas;
  // Destroy below does, so the page must not use it after Paint returns.
  auto* canvas = new (std::nothrow) CWebCanvas(painter, sink, origin.x, origin.y, false);
  if (canvas == nullptr) return;
  configuration->Page()->Paint(canvas, rect);
  canvas->Destroy();
}

int32_t CompareTrimmed(const char16_t* a, const char16_t* b, int32_t lengthA, int32_t lengthB, uint32_t prefix) {
  if (a == nullptr) lengthA = 0;
  if (b == nullptr) lengthB = 0;
  while (lengthA > 0 && *a == u' ') ++a, --lengthA;
  while (lengthB > 0 && *b == u' ') ++b, --lengthB;
  if (prefix == 1 && lengthA > lengthB) lengthA = lengthB;
  if (lengthA <= 0) return lengthB <= 0 ? 0 : -1;
  if (lengthB <= 0) return 1;
  while (lengthA > 0 && a[lengthA - 1] == u' ') --lengthA;
  while (lengthB > 0 && b[lengthB - 1] == u' ') --lengthB;
  hostabi::IHostStringManager* strings = HostStringManager();
  const int32_t shorter = lengthA < lengthB ? lengthA : lengthB;
  for (int32_t i = 0; i < shorter; ++i) {
    // Without the string service, code units are compared directly and case counts: "H" then sorts
    // before "h".
    const int32_t order = strings != nullptr ? strings->Compare(kCompareLocale, kCompareBlind, a + i, 1, b + i, 1)
                                             : (a[i] > b[i]) - (a[i] < b[i]);
    if (order != 0) return order;
  }
  return lengthA < lengthB ? -1 : lengthA > lengthB ? 1 : 0;
}

}  // namespace vl
