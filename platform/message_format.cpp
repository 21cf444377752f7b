#include "platform/message_format.h"

// Placeholder until the expansion lands.
namespace vl {

void ExpandMessage(const char16_t* tmpl, const MessageInsert*, size_t, std::u16string& out, uint32_t) {
  out.assign(tmpl ? tmpl : u"");
}
void ExpandMessageV(const char16_t* tmpl, va_list, std::u16string& out) { out.assign(tmpl ? tmpl : u""); }

}  // namespace vl
