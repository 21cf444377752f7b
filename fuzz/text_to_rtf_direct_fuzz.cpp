// Text to RTF with its HTML read straight from its pieces against the same
// HTML read as bytes (HtmlToRtf of the host value): on every input both
// give the same RTF bytes and the same error. The first byte picks the
// host's code page and character set and the string mode; the rest is the
// text, as UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "convert/conversion_workers.h"
#include "convert/text_to_rtf_direct.h"
#include "foundation/host_services.h"
#include "foundation/ref_string.h"
#include "foundation/xerror.h"
#include "host/component_object.h"
#include "host/host_value.h"
#include "hoststub/services/stub_allocator.h"
#include "hoststub/services/stub_call_frame.h"
#include "hoststub/services/stub_string_service.h"

namespace {

vl::hoststub::StubStringService& Service() {
  static vl::hoststub::StubStringService* service = [] {
    auto* s = new vl::hoststub::StubStringService();
    vl::gHostStringManager.store(s);
    vl::gHostAllocator.store(new vl::hoststub::StubAllocator());
    return s;
  }();
  return *service;
}

class Call {
 public:
  explicit Call(int32_t stringMode) : object_(vl::CComponentObject::Create()) {
    frame_.VirtualMachine().SetStringMode(stringMode);
    object_->SetCallContext(frame_.Context());
  }
  ~Call() { object_->DeletingDestructor(1); }
  vl::CComponentObject* Object() { return object_; }
  std::u16string Error() const { return object_->GetError()->MessageText(); }

 private:
  vl::hoststub::StubCallFrame frame_;
  vl::CComponentObject* object_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 18)) return 0;
  struct Host {
    uint32_t codePage;
    int32_t charset;
  };
  static const Host kHosts[] = {{1252, 0}, {1251, 204}, {932, 128}, {1252, 204}};
  const uint8_t control = data[0];
  const Host host = kHosts[control & 3];
  Service().SetCodePage(host.codePage);
  Service().SetCharset(host.charset);
  const int32_t stringMode = (control >> 2) % 3;
  vl::CRefString text = vl::CRefString::FromMultiByte(reinterpret_cast<const char*>(data + 1), 65001,
                                                      static_cast<int32_t>(size - 1));

  Call composed(stringMode);
  vl::CRefString html = vl::TextToHtml(composed.Object(), -1, text.View());
  vl::HostValue value;
  value.SetType(vl::hostabi::kTypeRefString);
  void* htmlData = html.data;
  value.SetValue(&htmlData);
  const vl::CRefString expected = vl::HtmlToRtf(composed.Object(), value.Record(), -1);

  Call direct(stringMode);
  vl::CRefString rtf;
  vl::CRefString held = html;  // the direct reading lets go of its HTML
  if (!vl::HtmlToRtfDirect(direct.Object(), held, rtf)) return 0;
  if (rtf.ByteView() != expected.ByteView() || direct.Error() != composed.Error()) std::abort();
  return 0;
}
