/*
 * Rewrites the PNG pictures of an RTF text by passing the whole text to the conversion service of
 * a component loaded for this one run. RunPng2WmfCommand reads and checks the input before it
 * opens a ServiceSession, then lets the service fill a ComponentString and writes those bytes out.
 * The string is freed through the allocator of the session's host, so it is declared after the
 * session and destroyed before it.
 */
#include "tools/vlrtf/png2wmf_command.h"

#include <string>
#include <string_view>

#include "hostabi/conversion_service.h"
#include "hostabi/host_allocator.h"
#include "hostabi/host_entry.h"
#include "hostabi/host_service_modules.h"
#include "hoststub/services/component_loader.h"

namespace vl::vlrtf {
namespace {

constexpr uint32_t kConversionServiceKind = 1;

// The component loaded and attached, and its conversion service.
class ServiceSession {
 public:
  ServiceSession() = default;
  ServiceSession(const ServiceSession&) = delete;
  ServiceSession& operator=(const ServiceSession&) = delete;
  // Undoes Open in reverse: the service is released while the component is still attached, and the
  // session closes last. The guards cover an Open that stopped halfway.
  ~ServiceSession() {
    if (m_service != nullptr) m_service->Release();
    if (m_attached) m_session.component->Detach();
    m_session.Close();
  }

  // False with the reason reported ("vlrtf: ...").
  bool Open(const Context& context) {
    std::string error;
    m_session = hoststub::OpenSession(context.libraryDir, &error);
    if (!m_session.component) return ReportFailure(error), false;
    if (m_session.component->Attach(m_session.host->Handle()) != 1)
      return ReportFailure("the component refused the attach"), false;
    // Set only after the attach was accepted, so a refused attach is not followed by a Detach.
    m_attached = true;
    m_service = static_cast<hostabi::IConversionService*>(
        m_session.component->Entries().queryProxy(kConversionServiceKind));
    if (m_service == nullptr) return ReportFailure("the component made no conversion service"), false;
    return true;
  }

  hostabi::IConversionService* Service() const { return m_service; }
  hostabi::IHostAllocator* Allocator() const {
    return reinterpret_cast<hostabi::IHostAllocator*>(
        m_session.host->Control().DefaultService(hostabi::kServiceAllocator));
  }

 private:
  hoststub::HostSession m_session;
  bool m_attached = false;
  hostabi::IConversionService* m_service = nullptr;
};

// A string the component filled: its data pointer (one pointer, the
// component's string type), freed through the host's allocator.
class ComponentString {
 public:
  explicit ComponentString(hostabi::IHostAllocator* allocator) : m_allocator(allocator) {}
  ComponentString(const ComponentString&) = delete;
  ComponentString& operator=(const ComponentString&) = delete;
  ~ComponentString() {
    if (m_data != nullptr && m_allocator != nullptr) m_allocator->Free(m_data);
  }
  // Passes the address of m_data itself, so the service stores its pointer straight into this
  // object, which then has to free it.
  CRefString* Holder() { return reinterpret_cast<CRefString*>(&m_data); }
  std::string_view Bytes() const {
    if (m_data == nullptr) return {};
    // The length comes from the header just in front of the characters, not from a search for a
    // terminator. The view is valid only while this object lives.
    const auto* header = static_cast<const hostabi::RefStringHeader*>(m_data) - 1;
    return {static_cast<const char*>(m_data), header->length};
  }

 private:
  hostabi::IHostAllocator* m_allocator;
  void* m_data = nullptr;
};

}  // namespace

int RunPng2WmfCommand(const Args& args, const Context& context) {
  if (args.size() != 2) return ReportUsage(args.size() < 2 ? "png2wmf needs IN and OUT" : "too many arguments", kPng2WmfUsage);
  for (const std::string& arg : args) {
    // A lone "-" has length 1 and passes as a standard stream; "-x" is refused.
    if (arg.size() > 1 && arg[0] == '-') return ReportUsage("unknown option " + arg, kPng2WmfUsage);
  }
  std::string input;
  std::string why;
  if (!ReadInput(args[0], &input, &why)) return ReportCannotRead(args[0], why);
  // The service reads a zero-terminated text: what follows a zero byte is
  // not part of it.
  if (input.find('\0') != std::string::npos) return ReportFailure(InputName(args[0]) + " holds a zero byte: not an RTF text");

  ServiceSession session;
  if (!session.Open(context)) return kExitFailed;
  ComponentString out(session.Allocator());
  session.Service()->ConvertPngPicturesToWmf(input.c_str(), out.Holder());
  // Only an empty input may give an empty result. Returning here comes before WriteResult, so OUT
  // is not touched.
  if (!input.empty() && out.Bytes().empty()) return ReportFailure("the conversion gave no output");
  return WriteResult(args[1], out.Bytes());
}

}  // namespace vl::vlrtf
