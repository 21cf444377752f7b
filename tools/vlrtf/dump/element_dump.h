// The text dump of laid-out display elements, one line per record, shared
// by both layouts: "page N", then per element its kind, its rectangle and
// the kind's fields (see element_dump.cpp for the exact lines).
#pragma once
#include <string>
#include <string_view>

#include "hostabi/layout.h"

namespace vl::vlrtf {

// "#RRGGBB" for a colour (red is the COLORREF's low byte), "none" for -1,
// "0x" and 8 hex digits for any other value whose high byte is not 0.
std::string DumpColor(COLORREF color);

// The text in double quotes as UTF-8, with '"', '\\', LF, CR and tab
// escaped and other characters below U+0020 as \xHH.
std::string DumpQuoted(std::u16string_view text);

// Appends one element's line, LF included.
void DumpElement(hostabi::ILayoutElement* element, std::string* out);

// Appends "page N" and the line of every element the block hands out, in
// list order; null element slots are skipped.
void DumpPage(int page, hostabi::ILayoutBlock* block, std::string* out);

}  // namespace vl::vlrtf
