#include "convert/conversion_entries.h"

#include <exception>

#include "convert/conversion_workers.h"
#include "host/host_value.h"
#include "host/language_call.h"
#include "host/language_functions.h"

namespace vl {
namespace {

// Runs a worker that makes a string; memory running out empties it.
template <typename Worker>
CRefString Guarded(Worker worker) {
  try {
    return worker();
  } catch (const std::exception&) {
    return CRefString();
  }
}

uint32_t Deliver(HostCallBlock* block, CRefString result, uint32_t typeCode) {
  DeliverResult(block, result, typeCode);
  return 0;
}

}  // namespace

int32_t CharsetArgument(HostArgument* const* args, size_t index) {
  if (!args) return -1;
  for (size_t i = 0; i < index; ++i)
    if (!args[i]) return -1;  // the array ended before it
  if (!args[index]) return -1;
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(args[index]->data));
}

hostabi::HostValueRecord* ValueArgument(HostArgument* const* args, size_t index) {
  return static_cast<hostabi::HostValueRecord*>(const_cast<void*>(ArgumentData(args, index)));
}

uint32_t LangRtfToHtml(HostCallBlock* block, IComponentObject* context, HostArgument* const* args) {
  const std::u16string_view rtf = ArgumentTextView(args, 0);
  return Deliver(block, Guarded([&] { return RtfToHtml(context, rtf); }), kResultHtml);
}

uint32_t LangTextToHtml(HostCallBlock* block, IComponentObject* context, HostArgument* const* args) {
  const std::u16string_view text = ArgumentTextView(args, 0);
  const int32_t charset = CharsetArgument(args, 1);
  return Deliver(block, Guarded([&] { return TextToHtml(context, charset, text); }), kResultText);
}

uint32_t LangHtmlToText(HostCallBlock* block, IComponentObject* context, HostArgument* const* args) {
  hostabi::HostValueRecord* value = ValueArgument(args, 0);
  const int32_t charset = CharsetArgument(args, 1);
  return Deliver(block, Guarded([&] { return HtmlToText(context, value, charset, false); }),
                 kResultText);
}

uint32_t LangHtmlToRtf(HostCallBlock* block, IComponentObject* context, HostArgument* const* args) {
  hostabi::HostValueRecord* value = ValueArgument(args, 0);
  const int32_t charset = CharsetArgument(args, 1);
  return Deliver(block, Guarded([&] { return HtmlToRtf(context, value, charset); }), kResultRtf);
}

uint32_t LangTextToRtf(HostCallBlock* block, IComponentObject* context, HostArgument* const* args) {
  const std::u16string_view text = ArgumentTextView(args, 0);
  return Deliver(block, Guarded([&] { return TextToRtf(context, text); }), kResultRtf);
}

uint32_t LangRtfToText(HostCallBlock* block, IComponentObject* context, HostArgument* const* args) {
  const std::u16string_view rtf = ArgumentTextView(args, 0);
  HostValue result;
  try {
    RtfToText(context, rtf, result);
  } catch (const std::exception&) {
    result.Clear();
    result.SetType(hostabi::kTypeRefString);  // an empty text
  }
  DeliverResultValue(block, result.Record(), kResultHostValue);
  return 0;  // the record's destructor releases the text
}

}  // namespace vl
