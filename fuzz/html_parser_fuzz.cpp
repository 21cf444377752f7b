// Fuzzes the HTML reader: any bytes are parsed, the tree is walked the way
// the writers walk it, pictured and destroyed. The first byte picks the
// host's code page in which the token texts are widened.
#include <cstddef>
#include <cstdint>

#include "convert/html_parser.h"
#include "convert/html_tree_dump.h"
#include "convert/html_tree_walk.h"
#include "foundation/host_services.h"
#include "hoststub/services/stub_string_service.h"

namespace {

vl::hoststub::StubStringService& Service() {
  static vl::hoststub::StubStringService* service = [] {
    auto* s = new vl::hoststub::StubStringService();
    vl::gHostStringManager.store(s);
    return s;
  }();
  return *service;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const uint32_t kCodePages[] = {1252, 65001, 932, 1251};
  uint32_t codePage = 1252;
  if (size > 0) {
    codePage = kCodePages[data[0] % 4];
    ++data;
    --size;
  }
  Service().SetCodePage(codePage);

  vl::CHTMLParser parser(nullptr, nullptr);
  parser.Parse(static_cast<int32_t>(codePage), data, size);
  size_t checks = 0;
  vl::WalkHTMLTree(parser.Root(), [&](vl::CHTMLNode* node) {
    checks += static_cast<size_t>(node->IsDivEndAhead() + node->IsBrBeforeDivEnd());
    checks += static_cast<size_t>(node->GetBaseFontLevel());
    if (vl::CHTMLElement* element = node->AsElement()) {
      int32_t pending = 0;
      checks += static_cast<size_t>(element->BreaksBefore(pending, 1));
      checks += vl::FindHTMLAttribute(element, u"STYLE") != nullptr;
    }
    return true;
  });
  checks += vl::DumpHTMLTree(parser.Root()).size();
  return checks == SIZE_MAX ? 1 : 0;
}
