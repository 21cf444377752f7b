// The entries of the language functions while the conversions are not part
// of the module: each hands the host an empty result of its type, as the
// conversions do for an empty input. They are weak: the conversions' own
// entries take their place at link time.
#include "host/language_call.h"
#include "host/language_functions.h"

namespace vl {
namespace {

uint32_t EmptyText(HostCallBlock* block, uint32_t typeCode) {
  CRefString empty;
  DeliverResult(block, empty, typeCode);
  return 0;
}

}  // namespace

[[gnu::weak]] uint32_t LangRtfToHtml(HostCallBlock* block, IComponentObject*, HostArgument* const*) {
  return EmptyText(block, kResultHtml);
}
[[gnu::weak]] uint32_t LangTextToHtml(HostCallBlock* block, IComponentObject*, HostArgument* const*) {
  return EmptyText(block, kResultText);
}
[[gnu::weak]] uint32_t LangHtmlToText(HostCallBlock* block, IComponentObject*, HostArgument* const*) {
  return EmptyText(block, kResultText);
}
[[gnu::weak]] uint32_t LangHtmlToRtf(HostCallBlock* block, IComponentObject*, HostArgument* const*) {
  return EmptyText(block, kResultRtf);
}
[[gnu::weak]] uint32_t LangTextToRtf(HostCallBlock* block, IComponentObject*, HostArgument* const*) {
  return EmptyText(block, kResultRtf);
}
// Its result is a host value record, which the module cannot make yet: it
// hands nothing over.
[[gnu::weak]] uint32_t LangRtfToText(HostCallBlock*, IComponentObject*, HostArgument* const*) {
  return 0;
}

}  // namespace vl
