// HTML character references: the table of named references the writers
// know, and the decoder that replaces references in a text.
//
// The table holds the four markup references, the Latin-1 references from
// &nbsp; to &yuml;, and a few typographic ones, several of which stand for
// plain ASCII characters (&mdash; is "-", &OElig; is "E"), so that the text
// survives a single-byte output code page. Its last two rows are single
// characters rather than references: U+0097 becomes "-" and U+00A0 a blank,
// but only in texts that hold an "&". An end row with value 0 closes it.
//
// Numeric references: "&#" and decimal digits, or "&#x" and hexadecimal
// digits, optionally closed by ";" or one blank (which is consumed). The
// value 0, surrogate code points and values above U+10FFFF give U+FFFD;
// values above U+FFFF give a surrogate pair. An "&#" without digits stays
// as written.
#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/plain_string.h"

namespace vl {

struct HTMLEntity {
  char16_t name[10];  // zero-padded, "&" and ";" included
  uint16_t value;
};

inline constexpr size_t kHTMLEntityRows = 127;

// kHTMLEntityRows rows and the end row.
extern const HTMLEntity HTMLEntityTable[kHTMLEntityRows + 1];

// Decodes the references of the text in place: the result is never longer
// than the text, so the buffer is reused. Answers 1.
int32_t DecodeHTMLEntities(CPlainString& text);

// The same on length units of a buffer (zeros inside are ordinary
// characters); answers the new length. Nothing is written past it.
size_t DecodeHTMLEntities(char16_t* text, size_t length);

}  // namespace vl
