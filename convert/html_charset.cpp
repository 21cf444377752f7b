#include "convert/html_charset.h"

#include <algorithm>
#include <new>

#include "convert/html_attribute.h"
#include "convert/html_node.h"
#include "convert/html_text_visitor.h"
#include "platform/codepage.h"
#include "platform/utf16.h"

namespace vl {

namespace {

struct CharsetRow {
  const char16_t* names[4];
  // Candidate code pages, best first; the first one with a converter wins.
  int32_t codePages[2];
};

// Each character set maps to its own code page. ISO-8859-1 is read as 1252,
// its superset, as browsers do.
constexpr CharsetRow kCharsets[] = {
    {{u"UTF8", u"UTF-8", u"UTF 8"}, {65001}},
    {{u"ISO-8859-1", u"ISO-LATIN-1", u"ISO LATIN 1"}, {1252}},
    {{u"ISO-8859-2", u"ISO-LATIN-2", u"ISO-LATIN 2"}, {1250}},
    {{u"ISO-8859-3"}, {28593}},
    {{u"ISO-8859-4"}, {28594}},
    {{u"ISO-8859-5"}, {28595}},
    {{u"KOI8R", u"KOI8-R", u"KOI8 R"}, {20866}},
    {{u"ISO-8859-6"}, {1256}},
    {{u"ISO-8859-7"}, {1253}},
    {{u"ISO-8859-8"}, {1255}},
    {{u"ISO-2022-JP"}, {50220}},
    {{u"SHIFT_JIS"}, {932}},
    {{u"EUC-JP"}, {51932, 20932}},
    {{u"BIG5"}, {950}},
    {{u"GB2312", u"GB-2312", u"GB 2312"}, {936}},
    {{u"VISCII"}, {1258}},
};

bool IsMeta(const CHTMLNode* node) {
  return node->GetKind() == kHTMLEmptyElement && node->IsNamed(u"META") &&
         node->AsElement()->Attributes() != nullptr;
}

// The value of the META's CHARSET attribute (the HTML5 form), or null.
const char16_t* CharsetAttributeOf(const CHTMLNode* node) {
  const CHTMLAttribute* charset = FindHTMLAttribute(node->AsElement(), u"CHARSET");
  return charset != nullptr && charset->value != nullptr ? charset->value : nullptr;
}

// The content of a META marked as declaring its content type, or null.
const char16_t* ContentTypeOf(const CHTMLNode* node) {
  const CHTMLAttributeList* list = node->AsElement()->Attributes();
  bool marked = false;
  const char16_t* content = nullptr;
  for (int32_t i = 0; i < list->Count(); ++i) {
    const CHTMLAttribute* attribute = list->At(i);
    if (attribute == nullptr) continue;
    if (StrICmp(attribute->name, u"HTTP-EQUIV") == 0) {
      if (attribute->value != nullptr && StrICmp(attribute->value, u"CONTENT-TYPE") == 0) {
        marked = true;
      }
    } else if (StrICmp(attribute->name, u"content") == 0) {
      content = attribute->value;
    }
  }
  return marked && content != nullptr && content[0] != 0 ? content : nullptr;
}

// The text from first to last without the white space at both ends.
CPlainString TrimmedName(const char16_t* first, const char16_t* last) {
  while (first < last && IsSpace(*first)) ++first;
  while (last > first && IsSpace(last[-1])) --last;
  return CPlainString(first, static_cast<int32_t>(last - first));
}

// The charset name the content declares ("...; charset=NAME; ..."), or
// false when no part of it begins with "charset=".
bool CharsetOfContent(const char16_t* content, CPlainString& name) {
  static constexpr char16_t kCharset[] = u"charset=";
  static constexpr size_t kCharsetLength = sizeof(kCharset) / sizeof(char16_t) - 1;
  // The parts between ";", each trimmed of white space at both ends.
  for (const char16_t* part = content;;) {
    const char16_t* end = StrChr(part, u';');
    if (end == nullptr) end = part + StrLen(part);
    const char16_t* first = part;
    while (first < end && IsSpace(*first)) ++first;
    if (static_cast<size_t>(end - first) >= kCharsetLength &&
        StrNCmp(first, kCharset, kCharsetLength) == 0) {
      name = TrimmedName(first + kCharsetLength, end);
      return true;
    }
    if (*end == 0) return false;
    part = end + 1;
  }
}

}  // namespace

int32_t CharsetNameToCodePage(const char16_t* name) {
  if (name == nullptr) return -1;
  for (const CharsetRow& row : kCharsets) {
    for (const char16_t* known : row.names) {
      if (known == nullptr) break;
      if (StrICmp(known, name) != 0) continue;
      for (int32_t codePage : row.codePages) {
        if (codePage != 0 && IsValidCodePage(static_cast<UINT>(codePage))) return codePage;
      }
      return -1;
    }
  }
  return -1;
}

int32_t DetectHtmlCharset(const CHTMLContainer* container, CHTMLTextVisitor* visitor) {
  if (container == nullptr || visitor == nullptr || !visitor->ReadsDeclaredCharset()) return 0;
  for (const CHTMLNode* child = container->FirstChild(); child; child = child->Next()) {
    if (!IsMeta(child)) continue;
    CPlainString name;
    if (const char16_t* charset = CharsetAttributeOf(child)) {
      name = TrimmedName(charset, charset + StrLen(charset));
    } else if (const char16_t* content = ContentTypeOf(child)) {
      if (!CharsetOfContent(content, name)) continue;
    } else {
      continue;
    }
    // The first declaration decides, whether its name is known or not.
    visitor->SetReadsDeclaredCharset(false);
    const int32_t codePage = CharsetNameToCodePage(name.CStr());
    if (codePage == -1) return 0;
    visitor->SetDocumentCodePage(codePage);
    return 1;
  }
  return 0;
}

int32_t ByteOrderMarkCodePage(const uint8_t* bytes, size_t length, size_t* markLength) {
  *markLength = 0;
  if (bytes == nullptr) return -1;
  if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    *markLength = 3;
    return CP_UTF8;
  }
  if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    *markLength = 2;
    return kUtf16LittleEndian;
  }
  if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    *markLength = 2;
    return kUtf16BigEndian;
  }
  return -1;
}

void AppendUtf16BytesAsUtf8(const uint8_t* bytes, size_t length, bool bigEndian, std::string& out) {
  // In pieces, so that a large text needs no UTF-16 copy of its own; a piece
  // never ends between the two halves of a pair.
  constexpr size_t kPiece = 4096;
  char16_t units[kPiece];
  char utf8[kPiece * 3];
  const size_t count = length / 2;
  for (size_t done = 0; done < count;) {
    size_t n = std::min(kPiece, count - done);
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* b = bytes + 2 * (done + i);
      units[i] = static_cast<char16_t>(bigEndian ? b[0] << 8 | b[1] : b[1] << 8 | b[0]);
    }
    if (done + n < count && n > 1 && units[n - 1] >= 0xD800 && units[n - 1] <= 0xDBFF) --n;
    const int32_t written = WideCharToMultiByte(CP_UTF8, 0, units, static_cast<int32_t>(n), utf8,
                                                static_cast<int32_t>(sizeof utf8), nullptr, nullptr);
    if (written < 0) throw std::bad_alloc();
    out.append(utf8, static_cast<size_t>(written));
    done += n;
  }
}

}  // namespace vl
