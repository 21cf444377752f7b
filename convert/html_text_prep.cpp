#include "convert/html_text_prep.h"

#include <climits>
#include <cstdlib>
#include <string_view>

#include "convert/html_entities.h"
#include "convert/html_node.h"
#include "foundation/code_pages.h"
#include "foundation/host_services.h"
#include "platform/codepage.h"

namespace vl {

namespace {

// Code pages in which every byte below 0x80 is the ASCII character, alone,
// so that a text made only of such characters reads the same in all of them.
bool IsAsciiTransparent(uint32_t codePage) {
  switch (codePage) {
    case 437: case 850: case 852: case 866: case 874: case 932: case 936: case 949: case 950:
    case 10000: case 20127: case 20866: case 20932: case 21866: case 51932: case 51949:
    case 54936: case 65001:
      return true;
    default:
      return (codePage >= 1250 && codePage <= 1258) || (codePage >= 28591 && codePage <= 28605);
  }
}

bool IsAscii(const char16_t* text, size_t length) {
  char16_t bits = 0;
  for (size_t i = 0; i < length; ++i) bits |= text[i];
  return bits < 0x80;
}

}  // namespace

size_t CollapseHTMLWhiteSpace(char16_t* text, size_t length) {
  size_t w = 0;
  bool blank = false;  // the last character written is a blank
  for (size_t r = 0; r < length; ++r) {
    char16_t c = text[r];
    if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
    if (c == u' ') {
      if (blank) continue;
      blank = true;
    } else {
      blank = false;
    }
    text[w++] = c;
  }
  return w;
}

void RedecodeHTMLText(CPlainString& text, int32_t codePage) {
  if (text.IsEmpty() || codePage < 0) return;
  const uint32_t target = static_cast<uint32_t>(codePage);
  const uint32_t host = HostCurrentCodePage();
  // Bytes read back in the page they were widened in give the same text.
  if (target == host) return;
  const int32_t length = text.Length();
  if (IsAsciiTransparent(host) && IsAsciiTransparent(target) &&
      IsAscii(text.Get(), static_cast<size_t>(length))) {
    return;
  }
  if (!IsValidCodePage(target)) return;
  char* bytes = nullptr;
  int32_t byteCount = 0;
  if (!WideToMultiByteAlloc(host, text.Get(), length, &bytes, &byteCount)) {
    return;  // no converter for the host's page: the text stays
  }
  char16_t* wide = nullptr;
  int32_t wideCount = 0;
  const uint32_t flags = target == CP_UTF8 ? 0 : MB_PRECOMPOSED;
  const int32_t ok = MultiByteToWideAlloc(target, flags, bytes, byteCount, &wide, &wideCount);
  std::free(bytes);
  if (!ok) return;
  text.Attach(wide);
}

bool DecodeHTMLTextBytes(std::string_view bytes, int32_t codePage, CPlainString& out) {
  if (codePage < 0 || !IsValidCodePage(static_cast<uint32_t>(codePage))) return false;
  if (bytes.empty()) return out.Set(u"");
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
  char16_t* wide = nullptr;
  int32_t wideCount = 0;
  const uint32_t flags = codePage == CP_UTF8 ? 0 : MB_PRECOMPOSED;
  if (!MultiByteToWideAlloc(static_cast<uint32_t>(codePage), flags, bytes.data(),
                            static_cast<int32_t>(bytes.size()), &wide, &wideCount)) {
    return false;
  }
  out.Attach(wide);
  return true;
}

int32_t GetHTMLTextForOutput(const CHTMLNode* textNode, int32_t collapse, CPlainString& out,
                             int32_t documentCodePage, int32_t outputCodePage) {
  out.Free();
  if (textNode == nullptr) return 1;
  const bool redecode = documentCodePage != outputCodePage;
  // A text whose bytes the reader kept is decoded again from them: bytes
  // that the host's page could not read are still there to be read in the
  // document's page. White space is collapsed after, on the decoded text
  // (in the pages read here, no byte of a multi-byte character is white
  // space, so the order does not change the result).
  bool decoded = false;
  if (redecode && textNode->GetKind() == kHTMLText) {
    const CHTMLText* text = static_cast<const CHTMLText*>(textNode);
    if (text->HasRawBytes()) {
      decoded = DecodeHTMLTextBytes(text->RawBytes(), documentCodePage, out);
    }
  }
  if (!decoded && !out.Set(textNode->GetName())) return 0;
  if (out.IsEmpty()) return 1;
  size_t length = static_cast<size_t>(out.Length());
  if (collapse) {
    char16_t* buffer = out.Buffer();
    length = CollapseHTMLWhiteSpace(buffer, length);
    buffer[length] = 0;
  }
  if (redecode && !decoded) {
    RedecodeHTMLText(out, documentCodePage);
    length = static_cast<size_t>(out.Length());
  }
  // The length is known: the references are decoded without measuring again.
  char16_t* buffer = out.Buffer();
  if (buffer != nullptr) buffer[DecodeHTMLEntities(buffer, length)] = 0;
  return 1;
}

int32_t GetHTMLAttributeTextForOutput(const char16_t* value, CPlainString& out,
                                      int32_t documentCodePage, int32_t textCodePage) {
  if (!out.Set(value != nullptr ? value : u"")) {
    out.Free();
    return 0;
  }
  if (out.IsEmpty()) return 1;
  if (documentCodePage != textCodePage) RedecodeHTMLText(out, documentCodePage);
  DecodeHTMLEntities(out);
  return 1;
}

}  // namespace vl
