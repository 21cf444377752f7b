// The conversion service the object factory hands out for kind 1:
// conversions between HTML, RTF and plain text without the language
// functions, and the rewriting of an RTF text's PNG pictures as Windows
// metafiles. The object is its operation table only (no reference count);
// Release destroys it. It keeps nothing between calls.
//
// Every operation first empties `out`; a null input counts as an empty
// text, and an empty text leaves `out` empty. Nothing is ever raised: HTML
// that the grammar rejects and RTF that cannot be read give an empty `out`.
#pragma once
#include <cstdint>

namespace vl {
struct CRefString;
}  // namespace vl

namespace vl::hostabi {

struct IConversionService {
  virtual void Release() = 0;  // 0: destroys the service
  // 1: out := the RTF document of the HTML, as UTF-16 text whose characters
  // are its bytes in the host's current code page. codePage is the one the
  // HTML is read in (-1: the host's current one).
  virtual void HtmlToRtf(const char16_t* html, int32_t codePage, uintptr_t unused, CRefString* out) = 0;
  // 2: out := the HTML body fragment of the RTF (UTF-16 text whose
  // characters are the RTF bytes), text bytes read in their font's code page.
  virtual void RtfToHtml(const char16_t* rtf, uintptr_t unused, CRefString* out) = 0;
  // 3: out := the plain text of the HTML; options are the text writer's.
  virtual void HtmlToText(const char16_t* html, int32_t codePage, int32_t options, CRefString* out) = 0;
  // 4: out := the plain text of the RTF, lines ended by CR LF.
  virtual void RtfToText(const char16_t* rtf, CRefString* out) = 0;
  // 5: out := the RTF bytes with every PNG picture the document lays out
  // rewritten as a metafile picture (bytes).
  virtual void ConvertPngPicturesToWmf(const char* rtf, CRefString* out) = 0;
};

}  // namespace vl::hostabi
