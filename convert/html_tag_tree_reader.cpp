/*
 * Turns a tag tree into parser nodes without scanning HTML. Read walks the tree: texts gather in
 * m_text until a tag starts or ends, then go out as one node, so adjacent texts join and order is
 * kept. Tags are split by ReadWriterTagName and ReadWriterTagAttributes. Texts and attribute
 * values pass through CHtmlBytesOutput into code-page bytes, and the parser's WidenToken turns
 * those back into UTF-16, so characters the page cannot hold change as they would in real HTML. A
 * false from any step ends the read, with the nodes already added left in the parser.
 */
#include "convert/html_tag_tree_reader.h"

#include <memory>

#include "convert/html_element_factory.h"
#include "convert/html_parser.h"
#include "convert/text_to_html.h"
#include "foundation/text_utils.h"
#include "platform/codepage.h"

namespace vl {
namespace {

constexpr uint32_t kUtf8 = 65001;

// Narrows unit by unit, so it suits only names already checked to be ASCII letters.
std::string Ascii(std::u16string_view letters) { return std::string(letters.begin(), letters.end()); }

}  // namespace

std::string HtmlBytesOf(uint32_t codePage, std::u16string_view text) {
  std::string bytes;
  CHtmlBytesOutput out(codePage, bytes);
  // The bytes written before the zero unit are dropped; callers find the failure by scanning the
  // result for a zero byte.
  if (!out.Write(text.data(), text.size())) return std::string(1, '\0');
  out.Finish();
  return bytes;
}

bool ReadWriterTagName(std::u16string_view tag, std::u16string_view* name, size_t* attributes) {
  if (tag.size() < 3 || tag.front() != u'<' || tag.back() != u'>') return false;
  const size_t last = tag.size() - 1;
  size_t i = 1;
  while (i < last && ((tag[i] >= u'a' && tag[i] <= u'z') || (tag[i] >= u'A' && tag[i] <= u'Z'))) ++i;
  // The scan stops at the closing ">" at the latest, so tag[i] is in range. "<br />" gives the
  // name "br" and attributes 3, while "<br/>" is refused because "/" directly follows the name.
  if (i == 1 || (tag[i] != u' ' && tag[i] != u'>')) return false;
  *name = tag.substr(1, i - 1);
  *attributes = i;
  return true;
}

bool CHtmlBytesOutput::Write(const char16_t* text, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      if (m_high != 0) Lone();
      if (c == 0) return false;
      m_out.push_back(static_cast<char>(c));
    } else if (c >= 0xD800 && c <= 0xDBFF) {
      if (m_high != 0) Lone();
      // Held back until the next unit, which may come in a later Write, shows whether it starts a
      // pair.
      m_high = c;
    } else if (c >= 0xDC00 && c <= 0xDFFF && m_high != 0) {
      const char16_t pair[2] = {m_high, c};
      m_high = 0;
      // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      Put(pair, 2, 0x10000 + ((static_cast<char32_t>(pair[0]) - 0xD800) << 10) + (c - 0xDC00));
    } else {
      // A low surrogate with no high one before it also lands here and is put as a single unit.
      if (m_high != 0) Lone();
      Put(&c, 1, c);
    }
  }
  return true;
}

void CHtmlBytesOutput::Finish() {
  if (m_high != 0) Lone();
}

void CHtmlBytesOutput::Lone() {
  const char16_t unit = m_high;
  m_high = 0;
  Put(&unit, 1, unit);
}

void CHtmlBytesOutput::Put(const char16_t* units, int32_t n, char32_t codePoint) {
  if (m_codePage == kUtf8) {
    // A lone surrogate stands for itself, which UTF-8 cannot hold.
    PutUtf8(n == 1 && codePoint >= 0xD800 && codePoint <= 0xDFFF ? 0xFFFD : codePoint);
    return;
  }
  char bytes[16];
  BOOL usedDefault = 0;
  const int32_t written =
      WideCharToMultiByte(m_codePage, 0, units, n, bytes, sizeof bytes, nullptr, &usedDefault);
  // A failed conversion and a substituted default character both fall through to the numeric
  // reference, so no character is silently replaced.
  if (written > 0 && !usedDefault) {
    m_out.append(bytes, static_cast<size_t>(written));
    return;
  }
  std::u16string reference;
  AppendCharacterReference(codePoint, reference);
  m_out.append(reference.begin(), reference.end());
}

// U+20AC takes the three-byte branch: E2 82 AC.
void CHtmlBytesOutput::PutUtf8(char32_t c) {
  if (c < 0x80) {
    m_out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    m_out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    m_out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    m_out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    m_out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    m_out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    m_out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    m_out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    m_out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    m_out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool CHtmlTagTreeReader::Read() {
  const bool walked = WalkTagTree(
      m_tree.Root(), [this](const HtmlTagNode* node) { return Open(node); },
      [this](const HtmlTagNode* node) { return Close(node); });
  // Text after the last tag has no tag to flush it, so it is written here.
  return walked && FlushText();
}

bool CHtmlTagTreeReader::Open(const HtmlTagNode* node) {
  const std::u16string_view text = m_tree.Text(node);
  if (node->kind == kHtmlTagText) {
    m_text.append(text);
    return true;
  }
  return FlushText() && Tag(text);
}

bool CHtmlTagTreeReader::Close(const HtmlTagNode* node) {
  if (!FlushText()) return false;
  // An end tag is a node of its own, named "/" plus the start tag's name and without attributes.
  std::string name = "/";
  for (char16_t c : CHtmlTagTree::TagName(m_tree.Text(node))) name.push_back(static_cast<char>(c));
  AddElement(Widen(name), nullptr);
  m_started = true;
  return true;
}

// The texts since the last tag: one text token.
bool CHtmlTagTreeReader::FlushText() {
  if (m_text.empty()) return true;
  const std::string bytes = HtmlBytesOf(m_codePage, m_text);
  // Cleared before the checks, so the run is gone even when it is refused.
  m_text.clear();
  for (char b : bytes)
    if (b == '<' || b == '>' || b == 0) return false;
  // The parser passes over a byte-order mark at the very start.
  if (!m_started && bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return false;
  m_started = true;
  const void* raw = nullptr;
  char16_t* widened = m_parser.WidenToken(bytes.data(), bytes.size(), bytes.size(), &raw, nullptr);
  // The node keeps the parser's record of the bytes, as the parser's own
  // text nodes do, instead of a copy of them.
  m_parser.AddNode(std::unique_ptr<CHTMLNode>(m_parser.NewNode<CHTMLText>(widened, HTMLRawRecord{raw})));
  return true;
}

bool CHtmlTagTreeReader::Tag(std::u16string_view tag) {
  std::u16string_view name;
  size_t attributes = 0;
  if (!ReadWriterTagName(tag, &name, &attributes)) return false;
  // Setting bit 0x20 folds case ('S' 0x53 becomes 's' 0x73); the name holds only letters here, so
  // nothing else can match.
  if (name.size() == 6 && (name[0] | 0x20) == u's' && (name[1] | 0x20) == u'c' && (name[2] | 0x20) == u'r' &&
      (name[3] | 0x20) == u'i' && (name[4] | 0x20) == u'p' && (name[5] | 0x20) == u't')
    return false;  // the scanner reads what follows a SCRIPT tag its own way
  HTMLAttributeListRef list;
  const bool read = ReadWriterTagAttributes(
      tag, attributes, m_codePage, [&](std::u16string_view attribute, const std::string& value) {
        // Created at the first attribute, so a tag without any passes a null list to AddElement.
        if (!list) list.reset(CHTMLAttributeList::Create());
        char16_t* attributeName = Widen(Ascii(attribute));
        ToUpperNameW(attributeName);
        list->Append({attributeName, m_parser.WidenToken(value.data(), value.size(), value.size(), nullptr, nullptr)});
      });
  if (!read) return false;
  AddElement(Widen(Ascii(name)), list.release());
  m_started = true;
  return true;
}


// The result lives in the parser's storage, so nodes may keep the pointer after the bytes are
// gone.
char16_t* CHtmlTagTreeReader::Widen(const std::string& bytes) {
  return m_parser.WidenToken(bytes.data(), bytes.size(), bytes.size(), nullptr, nullptr);
}

void CHtmlTagTreeReader::AddElement(char16_t* name, CHTMLAttributeList* attributes) {
  m_parser.AddNode(std::unique_ptr<CHTMLNode>(CreateHTMLElement(name, attributes, &m_parser)));
}

}  // namespace vl
