#include "convert/html_tag_tree_text.h"

#include <algorithm>
#include <new>

#include "convert/html_entities.h"
#include "convert/html_node.h"
#include "convert/html_parser.h"
#include "convert/html_tag_tree_reader.h"
#include "convert/html_text_prep.h"
#include "foundation/host_services.h"
#include "platform/utf16.h"

namespace vl {
namespace {

// The text writer's flags.
constexpr int32_t kLineBreakWritten = 1;
constexpr int32_t kBlankOwed = 2;

// Pages in which the parser widens ASCII bytes to themselves and the text
// writer reads an ASCII text the same: an ASCII token is then its own
// widened text, and decoding it again in another of these pages keeps it.
bool KeepsAscii(uint32_t codePage) {
  return codePage == 65001 || codePage == 874 || codePage == 932 || codePage == 936 ||
         codePage == 949 || codePage == 950 || (codePage >= 1250 && codePage <= 1258) ||
         (codePage >= 28591 && codePage <= 28605);
}

bool IsAscii(std::u16string_view text) {
  char16_t bits = 0;
  for (char16_t c : text) bits |= c;
  return bits < 0x80;
}

bool EqualsNoCase(std::u16string_view a, const char* upper) {
  size_t i = 0;
  for (; i < a.size() && upper[i] != 0; ++i) {
    const char16_t c = a[i] >= u'a' && a[i] <= u'z' ? static_cast<char16_t>(a[i] - 0x20) : a[i];
    if (c != static_cast<char16_t>(upper[i])) return false;
  }
  return i == a.size() && upper[i] == 0;
}

bool Contains(std::u16string_view text, std::u16string_view word) {
  return text.find(word) != std::u16string_view::npos;
}

}  // namespace

CHtmlTagTreeText::CHtmlTagTreeText(const CHtmlTagTree& tree, uint32_t codePage)
    : m_tree(tree),
      m_codePage(codePage),
      m_hostCodePage(HostCurrentCodePage()),
      m_fastText(KeepsAscii(m_hostCodePage) && KeepsAscii(codePage)),
      m_flags(kLineBreakWritten) {}

CHtmlTagTreeText::~CHtmlTagTreeText() = default;

bool CHtmlTagTreeText::Decline(TagTreeTextDecline why) {
  m_declined = why;
  return false;
}

bool CHtmlTagTreeText::Write(CRefString& out) {
  Begin();
  return WritePart() && Finish(out);
}

void CHtmlTagTreeText::Begin() {
  m_levels.clear();
  m_levels.push_back({kInline, kLastNone});  // the document
}

bool CHtmlTagTreeText::WritePart() {
  const bool walked = WalkTagTree(
      m_tree.Root(), [this](const HtmlTagNode* node) { return Open(node); },
      [this](const HtmlTagNode*) {
        if (!FlushText()) return false;
        Close();
        return true;
      });
  // The next part starts with an element, which writes the text first:
  // no view into this part is kept.
  return walked && FlushText();
}

bool CHtmlTagTreeText::Finish(CRefString& out) {
  // White space at both ends, where a U+00A0 stops the trimming.
  if (m_text.Length() > 0) m_text.TrimWhitespace(true);
  out = m_text;
  return true;
}

// ---- tags --------------------------------------------------------------------

CHtmlTagTreeText::TagInfo CHtmlTagTreeText::Classify(const HtmlTagNode* node) {
  const HtmlTextId id = node->text;
  const bool empty = node->kind == kHtmlTagEmpty;
  if (id == kHtmlNoText) return Analyse({}, empty);
  // A tag's class depends on its text and on whether it is an empty tag.
  const uint64_t key = static_cast<uint64_t>(id) << 1 | (empty ? 1 : 0);
  RecentTag& recent = m_recent[(id ^ (id >> 7)) & (kRecentTags - 1)];
  if (recent.key == key) return recent.info;
  auto known = m_classes.find(key);
  TagInfo info;
  if (known != m_classes.end()) {
    info = known->second;
  } else {
    info = Analyse(m_tree.Text(node), empty);
    // Past the tags a tree shares, tag texts are copies: the table stays bounded.
    if (m_classes.size() >= 64 * 1024) m_classes.clear();
    m_classes.emplace(key, info);
  }
  recent.key = key;
  recent.info = info;
  return info;
}

// The tag as the tree reader reads it (a name of letters, attributes
// written name="value", blanks, an optional "/" before the ">"), then as
// the element the parser makes of it.
CHtmlTagTreeText::TagInfo CHtmlTagTreeText::Analyse(std::u16string_view tag, bool empty) {
  const TagInfo syntax{kDeclined, TagTreeTextDecline::kTagSyntax};
  std::u16string_view name;
  size_t attributes = 0;
  if (!ReadWriterTagName(tag, &name, &attributes)) return syntax;
  TagClass tagClass = kDeclined;
  if (empty) {
    if (EqualsNoCase(name, "BR")) tagClass = kBreak;
    if (EqualsNoCase(name, "WBR")) tagClass = kWordBreak;
  } else if (EqualsNoCase(name, "DIV")) {
    tagClass = kDiv;
  } else if (EqualsNoCase(name, "LI")) {
    tagClass = kListItem;
  } else {
    for (const char* inlineName : {"FONT", "A", "B", "I", "U", "S", "SUP", "SUB"})
      if (EqualsNoCase(name, inlineName)) tagClass = kInline;
  }
  bool transform = false;
  const bool read = ReadWriterTagAttributes(
      tag, attributes, m_codePage, [&](std::u16string_view attribute, const std::string& value) {
        if (!transform && tagClass != kDeclined && EqualsNoCase(attribute, "STYLE"))
          transform = HasCaseTransform(value);
      });
  if (!read) return syntax;
  if (tagClass == kDeclined) return {kDeclined, TagTreeTextDecline::kTag};
  if (transform) return {kDeclined, TagTreeTextDecline::kCaseTransform};
  return {tagClass, TagTreeTextDecline::kNone};
}

bool CHtmlTagTreeText::HasCaseTransform(const std::string& valueBytes) {
  if (valueBytes.empty()) return false;
  std::u16string_view value;
  std::u16string ascii;
  bool plain = KeepsAscii(m_hostCodePage);
  for (char b : valueBytes) plain = plain && static_cast<unsigned char>(b) < 0x80;
  if (plain) {
    ascii.assign(valueBytes.begin(), valueBytes.end());
    value = ascii;
  } else {
    value = Widen(valueBytes, nullptr);
  }
  return Contains(value, u"uppercase") || Contains(value, u"lowercase") || Contains(value, u"capitalize");
}

char16_t* CHtmlTagTreeText::Widen(const std::string& bytes, const void** raw) {
  // The parser's arena keeps every text it widens: it starts again now and
  // then, so that it holds a few of them at most.
  constexpr size_t kRestartAfter = 1 << 20;
  if (!m_widener) {
    m_widener = std::make_unique<CHTMLParser>(nullptr, nullptr);
    m_widener->SetCodePageFixed(true);
    m_widener->BeginTree(static_cast<int32_t>(m_codePage));
  } else if (m_widened > kRestartAfter) {
    m_widener->BeginTree(static_cast<int32_t>(m_codePage));
    m_widened = 0;
  }
  m_widened += bytes.size();
  return m_widener->WidenToken(bytes.data(), bytes.size(), bytes.size(), raw, nullptr);
}

bool CHtmlTagTreeText::FollowsStartOf(const Level& parent, TagClass tag) {
  switch (parent.last) {
    case kLastNone: return parent.tag == tag;
    case kLastDiv: return tag == kDiv;
    case kLastBreak: return tag == kBreak;
    default: return false;
  }
}

bool CHtmlTagTreeText::Open(const HtmlTagNode* node) {
  if (node->kind == kHtmlTagText) {
    const std::u16string_view text = m_tree.Text(node);
    if (text.empty()) return true;
    if (m_firstText.empty() && !m_textJoined) {
      m_firstText = text;
    } else {
      if (!m_textJoined) m_textRun.assign(m_firstText);
      m_textRun.append(text);
      m_textJoined = true;
    }
    return true;
  }
  if (!FlushText()) return false;
  const TagInfo info = Classify(node);
  if (info.tag == kDeclined) return Decline(info.why);
  m_started = true;
  Level& parent = m_levels.back();
  switch (info.tag) {
    case kBreak:
      NewLine();
      parent.last = kLastBreak;
      return true;
    case kWordBreak:
      // The parser keeps a WBR open: what follows it up to the end of its
      // parent becomes its children (a WBR among them opens inside it), and
      // the parent's end tag lands in the innermost one. None of it writes
      // anything, and every element after it still has a neighbour before
      // it that is neither DIV nor BR: the WBR, or the last one's children.
      parent.last = kLastOther;
      return true;
    case kDiv:
    case kListItem:
      if (HasOutput()) SingleBreak(info.tag == kDiv && FollowsStartOf(parent, kDiv), FollowsStartOf(parent, kBreak));
      break;
    default:
      break;
  }
  parent.last = info.tag == kDiv ? kLastDiv : kLastOther;
  m_levels.push_back({info.tag, kLastNone});
  return true;
}

void CHtmlTagTreeText::Close() {
  const Level closed = m_levels.back();
  m_levels.pop_back();
  // The end tag is the element's last child.
  if (closed.tag == kDiv || closed.tag == kListItem)
    SingleBreak(closed.tag == kDiv && FollowsStartOf(closed, kDiv), FollowsStartOf(closed, kBreak));
}

// ---- the text writer's decisions ---------------------------------------------

void CHtmlTagTreeText::SingleBreak(bool notAfter, bool afterBreak) {
  if (notAfter || (m_flags & kLineBreakWritten) != 0 || afterBreak) return;
  AppendDirect(u"\r\n", 2);
  m_flags |= kLineBreakWritten;
}

void CHtmlTagTreeText::NewLine() {
  AppendDirect(u"\r\n", 2);
  m_flags |= kLineBreakWritten;
}

void CHtmlTagTreeText::Reserve(size_t needed) {
  // The buffer grows by half at least, so that writing stays linear.
  const int64_t length = m_text.Length();
  const int64_t limit = kRefStringCountLimit / sizeof(char16_t) - 1;
  if (needed > static_cast<size_t>(limit)) throw std::bad_alloc();
  if (static_cast<int64_t>(needed) * static_cast<int64_t>(sizeof(char16_t)) > m_text.Capacity() ||
      m_text.IsNull()) {
    const int64_t grown = std::min(std::max(static_cast<int64_t>(needed), length + length / 2 + 256), limit);
    if (m_text.Reserve(static_cast<int32_t>(grown)) != 0) throw std::bad_alloc();
  }
}

void CHtmlTagTreeText::Append(const char16_t* text, size_t count) {
  if (count == 0) return;
  Reserve(static_cast<size_t>(m_text.Length()) + count);
  if (m_text.Append(text, static_cast<int32_t>(count)) != 0) throw std::bad_alloc();
}

void CHtmlTagTreeText::AppendDirect(const char16_t* text, size_t count) {
  Append(text, count);
  m_flags &= ~(kLineBreakWritten | kBlankOwed);
}

void CHtmlTagTreeText::WriteText(const char16_t* t, size_t length) {
  if ((m_flags & kBlankOwed) != 0 && t[0] != u' ') AppendDirect(u" ", 1);
  // Leading blanks are kept after a line end.
  if (t[length - 1] == u' ') {
    Append(t, length - 1);
    m_flags |= kBlankOwed;
  } else {
    Append(t, length);
    m_flags &= ~kBlankOwed;
  }
  m_flags &= ~kLineBreakWritten;
}

// ---- texts -------------------------------------------------------------------

bool CHtmlTagTreeText::FlushText() {
  const std::u16string_view text = m_textJoined ? std::u16string_view(m_textRun) : m_firstText;
  if (text.empty()) return true;
  // Most texts are written in place; the others are prepared first.
  const TextWrite written = WriteInPlace(text);
  const bool prepared = written == kTextPrepare ? PrepareText(text) : written == kTextWritten;
  m_firstText = {};
  m_textJoined = false;
  if (!prepared) return Decline(TagTreeTextDecline::kText);
  m_started = true;
  m_levels.back().last = kLastOther;
  if (written == kTextWritten || m_prepared.empty()) return true;
  WriteText(m_prepared.data(), m_prepared.size());
  return true;
}

// An ASCII text whose first character is no reference, in pages where
// ASCII is read as itself: its first prepared character is known before it
// is prepared (a blank for white space, else itself), so the blank owed
// before it is settled first and the text is collapsed straight into the
// output, where its references are decoded (from the first "&" on: before
// it nothing changes).
CHtmlTagTreeText::TextWrite CHtmlTagTreeText::WriteInPlace(std::u16string_view text) {
  if (!m_fastText || text[0] == u'&') return kTextPrepare;
  const char16_t first = text[0];
  const bool firstBlank = first == u' ' || first == u'\t' || first == u'\n' || first == u'\r';
  const size_t length = static_cast<size_t>(m_text.Length());
  Reserve(length + 1 + text.size());
  char16_t* const base = m_text.TextBuffer();
  size_t w = length;
  int32_t flags = m_flags;
  if ((flags & kBlankOwed) != 0 && !firstBlank) {
    base[w++] = u' ';
    flags &= ~(kLineBreakWritten | kBlankOwed);
  }
  size_t reference = SIZE_MAX;
  bool blank = false;
  for (char16_t c : text) {
    if (c > u'>' && c < 0x80) {  // letters and most punctuation
      base[w++] = c;
      blank = false;
      continue;
    }
    if (c >= 0x80 || c == u'<' || c == u'>' || c == 0) {
      base[length] = 0;  // the output as it was
      return c >= 0x80 ? kTextPrepare : kTextDeclined;
    }
    if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
    if (c == u' ') {
      if (blank) continue;
      blank = true;
    } else {
      blank = false;
      if (c == u'&' && reference == SIZE_MAX) reference = w;
    }
    base[w++] = c;
  }
  if (reference != SIZE_MAX) w = reference + DecodeHTMLEntities(base + reference, w - reference);
  // A trailing blank is owed to the next text.
  if (base[w - 1] == u' ') {
    --w;
    flags |= kBlankOwed;
  } else {
    flags &= ~kBlankOwed;
  }
  m_flags = flags & ~kLineBreakWritten;
  m_text.SetByteLength(static_cast<uint32_t>(w * sizeof(char16_t)));
  return kTextWritten;
}

bool CHtmlTagTreeText::PrepareText(std::u16string_view text) {
  if (!m_fastText || !IsAscii(text)) return PrepareSlow(text);
  // ASCII: the token's bytes are its units and its widened text.
  for (char16_t c : text)
    if (c == u'<' || c == u'>' || c == 0) return false;
  m_prepared.assign(text);
  m_prepared.resize(CollapseHTMLWhiteSpace(m_prepared.data(), m_prepared.size()));
  m_prepared.resize(DecodeHTMLEntities(m_prepared.data(), m_prepared.size()));
  return true;
}

// Any text: made into the bytes the HTML would hold, widened by a parser,
// and prepared by the text writer's own preparation.
bool CHtmlTagTreeText::PrepareSlow(std::u16string_view text) {
  const std::string bytes = HtmlBytesOf(m_codePage, text);
  for (char b : bytes)
    if (b == '<' || b == '>' || b == 0) return false;
  // The parser passes over a byte-order mark at the very start.
  if (!m_started && bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return false;
  const void* raw = nullptr;
  const char16_t* widened = Widen(bytes, &raw);
  const CHTMLText node(widened, CHTMLParser::TokenBytes(raw));
  if (!GetHTMLTextForOutput(&node, 1, m_preparedSlow, static_cast<int32_t>(m_codePage),
                            static_cast<int32_t>(m_hostCodePage)))
    throw std::bad_alloc();
  m_prepared.assign(m_preparedSlow.IsEmpty() ? u"" : m_preparedSlow.CStr(),
                    static_cast<size_t>(m_preparedSlow.Length()));
  return true;
}

}  // namespace vl
