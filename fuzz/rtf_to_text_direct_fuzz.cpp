// RTF to text read directly against the composition that defines it (the
// HTML of RtfToHtml read back by HtmlToText): on every input both give the
// same text and raise the same error. The first byte picks the host's code
// page and character set, its text mode and string mode (0: the HTML is
// read as UTF-8; 1: in the character set's page); the rest is the RTF,
// widened as the host hands it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/conversion_workers.h"
#include "convert/rtf_to_text_direct.h"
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

// A component object with the host's call context, as an entry gets it.
class Call {
 public:
  Call(int32_t textMode, int32_t stringMode) : object_(vl::CComponentObject::Create()) {
    frame_.VirtualMachine().SetStringMode(stringMode);
    frame_.VirtualMachine().SetTextMode(textMode);
    object_->SetCallContext(frame_.Context());
  }
  ~Call() { object_->DeletingDestructor(1); }
  vl::CComponentObject* Object() { return object_; }
  uint32_t ErrorLevel() const { return object_->GetError()->Level(); }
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
  static const Host kHosts[] = {{1252, 0}, {1251, 204}, {932, 128}, {65001, 0}};
  const uint8_t control = data[0];
  const Host host = kHosts[control & 3];
  const uint32_t codePage = host.codePage;
  Service().SetCodePage(codePage);
  Service().SetCharset(host.charset);
  const int32_t textMode = (control >> 2) & 1;
  const int32_t stringMode = (control >> 3) & 1;
  vl::CRefString rtf = vl::CRefString::FromMultiByte(reinterpret_cast<const char*>(data + 1), codePage,
                                                     static_cast<int32_t>(size - 1));
  const std::u16string_view text = rtf.View();

  Call composed(textMode, stringMode);
  vl::CRefString html = vl::RtfToHtml(composed.Object(), text);
  vl::HostValue value;
  value.SetType(vl::hostabi::kTypeRefString);
  void* htmlData = html.data;
  value.SetValue(&htmlData);
  vl::CRefString expected = vl::HtmlToText(composed.Object(), value.Record(), -1, true);

  Call direct(textMode, stringMode);
  vl::CRefString got;
  if (vl::RtfToTextDirect(direct.Object(), text, got) != vl::RtfTextFallback::kNone) return 0;
  if (got.View() != expected.View()) std::abort();
  if (direct.ErrorLevel() != composed.ErrorLevel() || direct.Error() != composed.Error()) std::abort();
  return 0;
}
