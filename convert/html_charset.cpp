#include "convert/html_charset.h"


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

// The content of a META marked as declaring its content type, or null.
const char16_t* ContentTypeOf(const CHTMLNode* node) {
  if (node->GetKind() != kHTMLEmptyElement || !node->IsNamed(u"META")) return nullptr;
  const CHTMLAttributeList* list = node->AsElement()->Attributes();
  if (list == nullptr) return nullptr;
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
  if (container == nullptr || visitor == nullptr) return 0;
  static constexpr char16_t kCharset[] = u"charset=";
  static constexpr size_t kCharsetLength = sizeof(kCharset) / sizeof(char16_t) - 1;
  for (const CHTMLNode* child = container->FirstChild(); child; child = child->Next()) {
    const char16_t* content = ContentTypeOf(child);
    if (content == nullptr) continue;
    // The parts between ";", each trimmed of white space at both ends.
    for (const char16_t* part = content;;) {
      const char16_t* end = StrChr(part, u';');
      if (end == nullptr) end = part + StrLen(part);
      const char16_t* first = part;
      const char16_t* last = end;
      while (first < last && IsSpace(*first)) ++first;
      while (last > first && IsSpace(last[-1])) --last;
      if (static_cast<size_t>(last - first) >= kCharsetLength &&
          StrNCmp(first, kCharset, kCharsetLength) == 0) {
        const CPlainString name(first + kCharsetLength,
                                static_cast<int32_t>(last - first - kCharsetLength));
        const int32_t codePage = CharsetNameToCodePage(name.CStr());
        if (codePage == -1 || (codePage == 65001 && visitor->Owner() == nullptr)) return 0;
        visitor->SetDocumentCodePage(codePage);
        return 1;
      }
      if (*end == 0) break;
      part = end + 1;
    }
  }
  return 0;
}

}  // namespace vl
