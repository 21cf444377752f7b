#include "convert/html_tag_tree.h"

#include <new>
#include <string>

#include "foundation/host_services.h"
#include "platform/utf16.h"

namespace vl {

namespace {

// The host's comparison ignoring case (its French locale mapping); before
// the host's services exist, case alone is ignored.
bool SameNoCase(std::u16string_view a, std::u16string_view b) {
  if (a == b) return true;
  if (hostabi::IHostStringManager* strings = HostStringManager()) {
    return strings->Compare(0x040C, 1, a.data(), static_cast<int32_t>(a.size()), b.data(),
                            static_cast<int32_t>(b.size())) == 0;
  }
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ToLower(a[i]) != ToLower(b[i])) return false;
  return true;
}

bool IsBlank(char16_t c) { return c == u' '; }

std::u16string_view TrimBlanks(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

struct TagAttribute {
  std::u16string_view name;
  std::u16string_view value;
};

// The attributes of a tag text: the tag without its last character and
// trimmed; while a blank is left, everything up to and including the first
// blank is dropped, the name runs to the next "=", and a value follows in
// double quotes right after the "=" (else it is empty).
std::vector<TagAttribute> ReadAttributes(std::u16string_view tag) {
  std::vector<TagAttribute> out;
  if (!tag.empty()) tag.remove_suffix(1);
  std::u16string_view rest = TrimBlanks(tag);
  for (;;) {
    size_t blank = rest.find(u' ');
    if (blank == std::u16string_view::npos) break;
    rest.remove_prefix(blank + 1);
    size_t equals = rest.find(u'=');
    std::u16string_view name = rest.substr(0, equals);
    std::u16string_view value;
    if (equals != std::u16string_view::npos && equals + 1 < rest.size() && rest[equals + 1] == u'"') {
      std::u16string_view quoted = rest.substr(equals + 2);
      value = quoted.substr(0, quoted.find(u'"'));
    }
    out.push_back({TrimBlanks(name), TrimBlanks(value)});
    // Past the name, the value, the "=" and the two quotes.
    size_t advance = name.size() + value.size() + 3;
    rest.remove_prefix(advance < rest.size() ? advance : rest.size());
  }
  return out;
}

}  // namespace

CHtmlTagTree::CHtmlTagTree() {
  m_root.text = u"";
  m_root.kind = kHtmlTagRoot;
}

CHtmlTagTree::~CHtmlTagTree() = default;

const char16_t* CHtmlTagTree::CopyText(std::u16string_view text) {
  char16_t* copy = m_texts.AllocChars(text.size() + 1);
  if (!text.empty()) std::char_traits<char16_t>::copy(copy, text.data(), text.size());
  copy[text.size()] = 0;
  return copy;
}

HtmlTagNode* CHtmlTagTree::NewNode(int32_t kind, std::u16string_view text) {
  if (m_nodesUsed == kNodesPerBlock) {
    // Left uninitialised: every node is written whole when it is taken.
    m_nodeBlocks.emplace_back(new HtmlTagNode[kNodesPerBlock]);
    m_nodesUsed = 0;
  }
  const char16_t* copy = CopyText(text);
  HtmlTagNode* node = &m_nodeBlocks.back()[m_nodesUsed++];
  *node = HtmlTagNode{copy, kind, static_cast<int32_t>(text.size()), nullptr, nullptr, nullptr, nullptr};
  return node;
}

bool CHtmlTagTree::AddMarkup(const char16_t* text, int32_t length) {
  if (text == nullptr) return true;
  std::u16string_view piece(text, length < 0 ? StrLen(text) : static_cast<size_t>(length));
  size_t open = piece.find(u'<');
  if (open != std::u16string_view::npos && open > 0) piece.remove_prefix(open);
  if (piece.empty()) return true;

  int32_t kind = kHtmlTagText;
  if (piece[0] == u'<') {
    if (piece.size() >= 2 && piece[1] == u'/') {
      CloseTag(piece);
      return true;
    }
    kind = piece.size() >= 2 && piece.substr(piece.size() - 2) == u"/>" ? kHtmlTagEmpty : kHtmlTagElement;
  }
  HtmlTagNode* node;
  try {
    node = NewNode(kind, piece);
  } catch (const std::bad_alloc&) {
    return false;
  }
  node->parent = m_current;
  if (m_current->lastChild != nullptr)
    m_current->lastChild->nextSibling = node;
  else
    m_current->firstChild = node;
  m_current->lastChild = node;
  if (kind == kHtmlTagElement) m_current = node;
  return true;
}

void CHtmlTagTree::CloseTag(std::u16string_view closingTag) {
  if (m_current->parent == nullptr) return;
  std::u16string_view name = TagName(m_current->View());
  std::u16string expected;
  expected.reserve(name.size() + 3);
  expected.append(u"</").append(name).append(u">");
  if (SameNoCase(closingTag, expected)) m_current = m_current->parent;
}

std::u16string_view CHtmlTagTree::TagName(std::u16string_view tag) {
  size_t blank = tag.find(u' ');
  if (blank != std::u16string_view::npos && blank != 0)
    tag = tag.substr(0, blank);
  else if (!tag.empty())
    tag.remove_suffix(1);
  if (!tag.empty()) tag.remove_prefix(1);
  return tag;
}

CPlainString CHtmlTagTree::CloseTagOf(std::u16string_view tag) {
  std::u16string_view name = TagName(tag);
  CPlainString out;
  out.AppendZ(u"</");
  out.AppendN(name.data(), static_cast<int32_t>(name.size()));
  out.AppendZ(u">");
  return out;
}

bool CHtmlTagTree::MergeTags(std::u16string_view a, std::u16string_view b, CPlainString& merged) {
  std::u16string_view name = TagName(a);
  if (!SameNoCase(name, TagName(b))) return false;
  if (SameNoCase(name, u"li") || SameNoCase(name, u"\\li")) return false;

  std::vector<TagAttribute> first = ReadAttributes(a);
  std::vector<TagAttribute> second = ReadAttributes(b);
  if (second.empty() && !first.empty()) return false;
  for (const TagAttribute& attribute : second) {
    const TagAttribute* found = nullptr;
    for (const TagAttribute& candidate : first) {
      if (SameNoCase(candidate.name, attribute.name)) {
        found = &candidate;
        break;
      }
    }
    if (found == nullptr || !SameNoCase(found->value, attribute.value)) return false;
  }

  std::u16string text;
  text.append(u"<").append(name);
  for (const TagAttribute& attribute : first)
    text.append(u" ").append(attribute.name).append(u"=\"").append(attribute.value).append(u"\"");
  text.append(u">");
  return merged.SetN(text.data(), static_cast<int32_t>(text.size()));
}

CPlainString CHtmlTagTree::NormaliseTag(std::u16string_view tag) {
  std::u16string text;
  text.reserve(tag.size());
  for (size_t i = 0; i < tag.size(); ++i) {
    text.push_back(tag[i]);
    if (tag[i] == u' ' && i + 1 < tag.size() && tag[i + 1] == u' ') ++i;
  }
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u' ' && i + 1 < text.size() && text[i + 1] == u'>') {
      out.push_back(u'>');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  CPlainString result;
  result.SetN(out.data(), static_cast<int32_t>(out.size()));
  return result;
}

void CHtmlTagTree::RemoveEmptyChildren(HtmlTagNode* parent) {
  HtmlTagNode* previous = nullptr;
  for (HtmlTagNode* child = parent->firstChild; child != nullptr;) {
    HtmlTagNode* next = child->nextSibling;
    if (child->kind == kHtmlTagElement && child->firstChild == nullptr) {
      if (previous != nullptr)
        previous->nextSibling = next;
      else
        parent->firstChild = next;
      child->parent = nullptr;
      child->nextSibling = nullptr;
      if (m_current == child) m_current = parent;
    } else {
      previous = child;
    }
    child = next;
  }
  parent->lastChild = previous;
}

void CHtmlTagTree::RemoveEmptyElements(HtmlTagNode* node) {
  if (node == nullptr) return;
  // Post-order through the parent links: a node's children are all done
  // when the node is reached, so its sweep sees their final state.
  HtmlTagNode* cur = node;
  while (cur->firstChild != nullptr) cur = cur->firstChild;
  for (;;) {
    RemoveEmptyChildren(cur);
    if (cur == node) break;
    if (cur->nextSibling != nullptr) {
      cur = cur->nextSibling;
      while (cur->firstChild != nullptr) cur = cur->firstChild;
    } else {
      cur = cur->parent;
    }
  }
}

void CHtmlTagTree::MergeChildren(HtmlTagNode* parent) {
  HtmlTagNode* c = parent->firstChild;
  while (c != nullptr && c->nextSibling != nullptr) {
    HtmlTagNode* n = c->nextSibling;
    CPlainString merged;
    if (c->kind != kHtmlTagElement || n->kind != kHtmlTagElement || !MergeTags(c->View(), n->View(), merged)) {
      c = n;
      continue;
    }
    if (SameNoCase(TagName(c->View()), u"div")) {
      // Paragraphs stay apart; only their tags are tidied.
      for (HtmlTagNode* d : {c, n}) {
        CPlainString tidy = NormaliseTag(d->View());
        d->text = CopyText({tidy.CStr(), static_cast<size_t>(tidy.Length())});
        d->length = tidy.Length();
      }
      c = n;
      continue;
    }
    c->text = CopyText({merged.CStr(), static_cast<size_t>(merged.Length())});
    c->length = merged.Length();
    for (HtmlTagNode* k = n->firstChild; k != nullptr; k = k->nextSibling) k->parent = c;
    if (n->firstChild != nullptr) {
      if (c->lastChild != nullptr)
        c->lastChild->nextSibling = n->firstChild;
      else
        c->firstChild = n->firstChild;
      c->lastChild = n->lastChild;
    }
    c->nextSibling = n->nextSibling;
    if (parent->lastChild == n) parent->lastChild = c;
    if (m_current == n) m_current = n->nextSibling != nullptr ? n->nextSibling : parent;
    *n = HtmlTagNode{n->text, n->kind, n->length, nullptr, nullptr, nullptr, nullptr};
    // c is compared again with its new next sibling.
  }
}

void CHtmlTagTree::MergeSiblings(HtmlTagNode* node) {
  if (node == nullptr) return;
  // Pre-order through the parent links: a node's own children are merged
  // before the walk goes down into them, so merged children are seen there.
  HtmlTagNode* cur = node;
  for (;;) {
    MergeChildren(cur);
    if (cur->firstChild != nullptr) {
      cur = cur->firstChild;
      continue;
    }
    while (cur != node && cur->nextSibling == nullptr) cur = cur->parent;
    if (cur == node) break;
    cur = cur->nextSibling;
  }
}

namespace {

// Collects the output in blocks, so that the output sees few large writes.
class BlockWriter {
 public:
  explicit BlockWriter(IHtmlTagOutput& output) : m_output(output) { m_block.reserve(kBlock); }
  bool Put(std::u16string_view text) {
    if (m_block.size() + text.size() > kBlock && !Flush()) return false;
    if (text.size() > kBlock) return m_output.Write(text.data(), text.size());
    m_block.append(text);
    return true;
  }
  bool PutClose(std::u16string_view tag) {
    std::u16string_view name = CHtmlTagTree::TagName(tag);
    return Put(u"</") && Put(name) && Put(u">");
  }
  bool Flush() {
    if (m_block.empty()) return true;
    bool ok = m_output.Write(m_block.data(), m_block.size());
    m_block.clear();
    return ok;
  }

 private:
  static constexpr size_t kBlock = 64 * 1024;
  IHtmlTagOutput& m_output;
  std::u16string m_block;
};

}  // namespace

bool CHtmlTagTree::Serialise(const HtmlTagNode* node, IHtmlTagOutput& output) const {
  if (node == nullptr) return true;
  BlockWriter out(output);
  const HtmlTagNode* cur = node->firstChild;
  while (cur != nullptr) {
    if (!out.Put(cur->View())) return false;
    if (cur->firstChild != nullptr) {
      cur = cur->firstChild;
      continue;
    }
    // A leaf: close it and every element that ends with it.
    for (;;) {
      if (cur->kind == kHtmlTagElement && !out.PutClose(cur->View())) return false;
      if (cur->nextSibling != nullptr) {
        cur = cur->nextSibling;
        break;
      }
      cur = cur->parent;
      if (cur == node || cur == nullptr) {
        cur = nullptr;
        break;
      }
    }
  }
  return out.Flush();
}

}  // namespace vl
