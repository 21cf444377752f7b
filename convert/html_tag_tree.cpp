#include "convert/html_tag_tree.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <new>

#include "foundation/host_services.h"
#include "platform/utf16.h"

namespace vl {

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool AllAsciiLetters(std::u16string_view s) {
  for (char16_t c : s)
    if (!IsAsciiLetter(c)) return false;
  return true;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool IsAsciiAlnum(char16_t c) { return IsAsciiLetter(c) || (c >= u'0' && c <= u'9'); }

// Whether two ASCII texts differ in their letters and digits (case aside):
// then no comparison ignoring case takes them for equal, since letters and
// digits are never ignored and each has a weight of its own. Texts with
// other characters are left to the host.
bool LettersAndDigitsDiffer(std::u16string_view a, std::u16string_view b) {
  size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && a[i] < 0x80 && !IsAsciiAlnum(a[i])) ++i;
    while (j < b.size() && b[j] < 0x80 && !IsAsciiAlnum(b[j])) ++j;
    if (i == a.size() || j == b.size()) break;
    if (a[i] >= 0x80 || b[j] >= 0x80) return false;
    if (AsciiLower(a[i]) != AsciiLower(b[j])) return true;
    ++i;
    ++j;
  }
  // At most one side has letters or digits left (or characters beyond ASCII).
  const bool aLeft = i < a.size();
  const bool bLeft = j < b.size();
  for (; i < a.size(); ++i)
    if (a[i] >= 0x80) return false;
  for (; j < b.size(); ++j)
    if (b[j] >= 0x80) return false;
  return aLeft != bLeft;
}

// The host's comparison ignoring case (its French locale mapping); before
// the host's services exist, case alone is ignored. Words of ASCII letters
// only (tag names) are equal ignoring case exactly when their letters are,
// and texts whose letters and digits differ are never equal, so those are
// compared here without a round trip to the host.
bool SameNoCase(std::u16string_view a, std::u16string_view b) {
  if (a == b) return true;
  if (AllAsciiLetters(a) && AllAsciiLetters(b)) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
  }
  if (LettersAndDigitsDiffer(a, b)) return false;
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

// Walks what Serialise writes for the children of node, in order: for each
// child put(its text), then its children, then for an element close(its
// name) for its closing tag. Either answers false to stop.
template <typename Put, typename Close>
bool ForEachPiece(const CHtmlTagTree& tree, const HtmlTagNode* node, Put&& put, Close&& close) {
  return WalkTagTree(
      node, [&](const HtmlTagNode* n) { return put(tree.Text(n)); },
      [&](const HtmlTagNode* n) { return close(CHtmlTagTree::TagName(tree.Text(n))); });
}

}  // namespace

// ---- Text pool -------------------------------------------------------------

HtmlTextId CHtmlTagTree::TextPool::Take(size_t units, size_t room) {
  if (!m_chunks.empty() && m_used <= kOffsetMask && m_chunks.back().capacity - m_used >= units) {
    const HtmlTextId id = m_pool | static_cast<HtmlTextId>((m_chunks.size() - 1) << kOffsetBits) |
                          static_cast<HtmlTextId>(m_used);
    m_used += units;
    return id;
  }
  // The last chunk number stays unused, so that no id is kHtmlNoText.
  if (m_chunks.size() >= kChunkMask) throw std::bad_alloc();
  const size_t capacity = std::max({m_nextChunk, units, room});
  if (capacity > SIZE_MAX / sizeof(char16_t)) throw std::bad_alloc();
  m_chunks.reserve(m_chunks.size() + 1);
  // Left uninitialised: every text is written whole when it is taken.
  const size_t bytes = capacity * sizeof(char16_t);
  std::unique_ptr<char16_t, LargeBlockFree> block(
      static_cast<char16_t*>(m_stock != nullptr ? m_stock->Take(bytes) : AllocateLargeBlock(bytes)),
      LargeBlockFree{bytes});
  if (block == nullptr) throw std::bad_alloc();
  m_chunks.push_back(Chunk{std::move(block), capacity});
  if (m_nextChunk <= kOffsetMask) m_nextChunk *= 2;
  m_used = units;
  return m_pool | static_cast<HtmlTextId>((m_chunks.size() - 1) << kOffsetBits);
}

HtmlTextId CHtmlTagTree::TextPool::Copy(std::u16string_view text) {
  if (text.size() > static_cast<size_t>(INT32_MAX)) throw std::bad_alloc();
  const HtmlTextId id = Take(text.size() + 2, 0);
  char16_t* record = Record(id);
  record[0] = static_cast<char16_t>(text.size() & 0xFFFF);
  record[1] = static_cast<char16_t>(text.size() >> 16);
  std::char_traits<char16_t>::copy(record + 2, text.data(), text.size());
  return id;
}

HtmlTextId CHtmlTagTree::TextPool::Extend(HtmlTextId id, std::u16string_view more) {
  char16_t* record = Record(id);
  const size_t length = record[0] | static_cast<size_t>(record[1]) << 16;
  if (more.size() > static_cast<size_t>(INT32_MAX) - length) throw std::bad_alloc();
  const size_t grown = length + more.size();
  const size_t chunk = (id >> kOffsetBits) & kChunkMask;
  const size_t offset = id & kOffsetMask;
  const bool last = chunk + 1 == m_chunks.size() && offset + 2 + length == m_used;
  if (last && m_chunks.back().capacity - m_used >= more.size()) {
    // The last text of the pool: it grows where it stands.
    m_used += more.size();
  } else {
    // Moved to room for twice its size, so that it grows in place next time.
    const HtmlTextId moved = Take(grown + 2, (grown + 2) * 2);
    char16_t* to = Record(moved);
    std::char_traits<char16_t>::copy(to + 2, record + 2, length);
    record = to;
    id = moved;
  }
  std::char_traits<char16_t>::copy(record + 2 + length, more.data(), more.size());
  record[0] = static_cast<char16_t>(grown & 0xFFFF);
  record[1] = static_cast<char16_t>(grown >> 16);
  return id;
}

void CHtmlTagTree::TextPool::Release() {
  m_chunks.clear();
  m_chunks.shrink_to_fit();
  m_used = 0;
  m_nextChunk = m_firstChunk;
  m_released = 0;
}

void CHtmlTagTree::TextPool::ReleaseBefore(size_t chunk) {
  // The chunks keep their places: ids name a chunk by its number.
  for (; m_released < chunk && m_released < m_chunks.size(); ++m_released) {
    Chunk& freed = m_chunks[m_released];
    if (m_stock != nullptr)
      m_stock->Give(freed.units.release(), freed.capacity * sizeof(char16_t));
    else
      freed.units.reset();
  }
}

// ---- Building ----------------------------------------------------------------

CHtmlTagTree::CHtmlTagTree() = default;

CHtmlTagTree::~CHtmlTagTree() = default;

void CHtmlTagTree::Clear() {
  ++m_generation;
  m_lengthKnown = false;
  m_recentMerges.fill({});
  m_recentNormals.fill({});
  m_knownTags.fill({});
  m_merges.clear();
  m_recentTags.fill({});
  m_tags.clear();
  m_texts.Release();
  m_tagTexts.Release();
  m_nodeBlocks.clear();
  m_nodeBlocks.shrink_to_fit();
  m_stock.Clear();
  m_nodesUsed = 0;
  m_nodeCapacity = 0;
  m_root = HtmlTagNode{kHtmlTagRoot, kHtmlNoText, nullptr, nullptr, nullptr};
  m_current = &m_root;
  m_currentLast = nullptr;
  m_currentLastKnown = true;
  m_openPrev.clear();
  m_openPrev.shrink_to_fit();
  m_pathKnown = true;
  m_emptyElements = 0;
  m_tidied = false;
  m_heldZero = false;
  m_topBlock = 0;
  m_topChunk = 0;
  m_topEmptyBefore = 0;
  m_blocksReleased = 0;
  m_streamedLength = 0;
  m_nodesMade = 0;
  m_nodesFlushed = 0;
  m_sinkFailed = false;
}

size_t CHtmlTagTree::TagHash::operator()(std::u16string_view tag) const {
  // Four characters a step.
  uint64_t h = tag.size() * 0x9E3779B97F4A7C15ull;
  size_t i = 0;
  for (; i + 4 <= tag.size(); i += 4) {
    uint64_t word;
    std::memcpy(&word, tag.data() + i, sizeof word);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  for (; i < tag.size(); ++i) h = (h ^ tag[i]) * 0xC4CEB9FE1A85EC53ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

bool CHtmlTagTree::TagEqual::operator()(std::u16string_view a, std::u16string_view b) const {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

HtmlTextId CHtmlTagTree::TagText(std::u16string_view tag) {
  // The few tags a document uses over and over are met again in a small
  // table before the map of all of them.
  RecentTag& recent = m_recentTags[TagHash()(tag) & (kRecentTags - 1)];
  if (recent.id != kHtmlNoText && TagEqual()(recent.text, tag)) return recent.id;
  HtmlTextId id;
  auto found = m_tags.find(tag);
  if (found != m_tags.end()) {
    id = found->second;
  } else {
    id = m_tagTexts.Copy(tag);
    if (m_tags.size() < kMaxSharedTags) m_tags.emplace(m_tagTexts.Text(id), id);
  }
  recent = {m_tagTexts.Text(id), id};
  return id;
}

HtmlTagNode* CHtmlTagTree::NewNode(int32_t kind, HtmlTextId text) {
  if (m_nodesUsed == m_nodeCapacity) {
    const size_t first = m_largeBlocks ? kLastNodeBlock : kFirstNodeBlock;
    const size_t capacity = m_nodeCapacity == 0 ? first : std::min(m_nodeCapacity * 2, kLastNodeBlock);
    m_nodeBlocks.reserve(m_nodeBlocks.size() + 1);
    // Left uninitialised: every node is written whole when it is taken.
    std::unique_ptr<HtmlTagNode, LargeBlockFree> block(
        static_cast<HtmlTagNode*>(m_stock.Take(capacity * sizeof(HtmlTagNode))),
        LargeBlockFree{capacity * sizeof(HtmlTagNode)});
    if (block == nullptr) throw std::bad_alloc();
    m_nodeBlocks.push_back(std::move(block));
    m_nodesUsed = 0;
    m_nodeCapacity = capacity;
  }
  HtmlTagNode* node = m_nodeBlocks.back().get() + m_nodesUsed++;
  ++m_nodesMade;
  *node = HtmlTagNode{kind, text, nullptr, nullptr, nullptr};
  return node;
}

bool CHtmlTagTree::AddMarkup(const char16_t* text, int32_t length) { return AddPiece(text, length, false); }

bool CHtmlTagTree::AppendMarkup(const char16_t* text, int32_t length) { return AddPiece(text, length, true); }

bool CHtmlTagTree::ClosesCurrent(const char16_t* closingTag) const {
  // closingTag is "</" + the name of `current` + ">", compared in place.
  if (m_current->parent == nullptr) return false;
  const std::u16string_view name = TagName(Text(m_current));
  const char16_t* p = closingTag + 2;
  for (char16_t c : name) {
    if (*p == 0 || *p != c) return false;
    ++p;
  }
  return p[0] == u'>' && p[1] == 0;
}

const CHtmlTagTree::KnownTag* CHtmlTagTree::FindKnownTag(const char16_t* tag) const {
  const KnownTag& known = m_knownTags[KnownTagSlot(tag)];
  if (known.source != tag) return nullptr;
  // The same address may hold another text by now: compared in place. The
  // kept text has no zero, so the comparison stops at the end of a shorter
  // tag.
  const char16_t* kept = known.text.data();
  const char16_t* const end = kept + known.text.size();
  const char16_t* p = tag;
  while (kept != end && *p == *kept) {
    ++p;
    ++kept;
  }
  return kept == end && *p == 0 ? &known : nullptr;
}

size_t CHtmlTagTree::KnownTagSlot(const char16_t* tag) {
  const uint64_t h = reinterpret_cast<uintptr_t>(tag) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> 32) & (kKnownTags - 1);
}

bool CHtmlTagTree::AddPiece(const char16_t* text, int32_t length, bool joinTexts) {
  if (text == nullptr) return true;
  m_lengthKnown = false;
  FindCurrentLast();
  // A tag without its length, the usual piece: the writer hands over the
  // same few tags again and again, so they are compared in place with the
  // tag of `current` or with the tag last added from the same address.
  const bool tagByAddress = length < 0 && text[0] == u'<';
  if (tagByAddress && text[1] == u'/' && ClosesCurrent(text)) {
    CloseCurrent(joinTexts);
    return !m_sinkFailed;
  }
  if (tagByAddress && text[1] != u'/') {
    if (const KnownTag* known = FindKnownTag(text)) {
      try {
        LinkNode(NewNode(known->kind, known->id));
      } catch (const std::bad_alloc&) {
        return false;
      }
      return true;
    }
  }
  size_t size = 0;
  size_t open = std::u16string_view::npos;
  if (length < 0) {
    for (; text[size] != 0; ++size)
      if (text[size] == u'<' && open == std::u16string_view::npos) open = size;
  } else {
    size = static_cast<size_t>(length);
    open = std::u16string_view(text, size).find(u'<');
    // A terminated piece has no zero; a counted one may.
    if (!m_heldZero && std::u16string_view(text, size).find(u'\0') != std::u16string_view::npos)
      m_heldZero = true;
  }
  std::u16string_view piece(text, size);
  if (open != std::u16string_view::npos && open > 0) piece.remove_prefix(open);
  if (piece.empty()) return true;
  if (piece.size() > static_cast<size_t>(INT32_MAX)) return false;

  int32_t kind = kHtmlTagText;
  if (piece[0] == u'<') {
    if (piece.size() >= 2 && piece[1] == u'/') {
      Close(piece, joinTexts);
      return !m_sinkFailed;
    }
    kind = piece.size() >= 2 && piece.substr(piece.size() - 2) == u"/>" ? kHtmlTagEmpty : kHtmlTagElement;
  }
  if (kind == kHtmlTagText && joinTexts) return AddText(piece);
  try {
    const HtmlTextId id = kind == kHtmlTagText ? m_texts.Copy(piece) : TagText(piece);
    LinkNode(NewNode(kind, id));
    if (tagByAddress) m_knownTags[KnownTagSlot(text)] = {text, TextOf(id), id, kind};
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CHtmlTagTree::AppendKeptTag(const char16_t* tag, HtmlTagKey& key) {
  if (key.tree != this || key.generation != m_generation) {
    // Read once, as AddPiece reads a tag; the key remembers what it gave.
    const std::u16string_view piece(tag);
    if (piece.empty()) return true;
    if (piece.size() > static_cast<size_t>(INT32_MAX)) return false;
    m_lengthKnown = false;
    FindCurrentLast();
    try {
      const int32_t kind = piece.size() >= 2 && piece.substr(piece.size() - 2) == u"/>" ? kHtmlTagEmpty
                                                                                       : kHtmlTagElement;
      const HtmlTextId id = TagText(piece);
      LinkNode(NewNode(kind, id));
      key = HtmlTagKey{this, m_generation, id, kind};
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  m_lengthKnown = false;
  FindCurrentLast();
  try {
    LinkNode(NewNode(key.kind, key.text));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CHtmlTagTree::AppendText(std::u16string_view text) {
  if (text.empty()) return true;
  if (text.size() > static_cast<size_t>(INT32_MAX)) return false;
  m_lengthKnown = false;
  FindCurrentLast();
  return AddText(text);
}

bool CHtmlTagTree::AddText(std::u16string_view piece) {
  try {
    if (m_currentLast != nullptr && m_currentLast->kind == kHtmlTagText) {
      m_currentLast->text = m_texts.Extend(m_currentLast->text, piece);
      return true;
    }
    LinkNode(NewNode(kHtmlTagText, m_texts.Copy(piece)));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CHtmlTagTree::LinkNode(HtmlTagNode* node) {
  if (node->kind == kHtmlTagElement && m_pathKnown) m_openPrev.push_back(m_currentLast);
  if (m_current->kind == kHtmlTagElement && m_current->firstChild == nullptr) --m_emptyElements;
  if (node->kind == kHtmlTagElement) ++m_emptyElements;
  node->parent = m_current;
  if (m_currentLast != nullptr)
    m_currentLast->nextSibling = node;
  else
    m_current->firstChild = node;
  if (node->kind == kHtmlTagElement) {
    if (m_sink != nullptr && m_current == &m_root) {
      m_topBlock = m_nodeBlocks.size() - 1;
      m_topChunk = m_texts.LastChunk();
      m_topEmptyBefore = m_emptyElements - 1;
    }
    m_current = node;
    m_currentLast = nullptr;
  } else {
    m_currentLast = node;
  }
}

void CHtmlTagTree::CloseTag(std::u16string_view closingTag) {
  m_lengthKnown = false;
  FindCurrentLast();
  Close(closingTag, false);
}

void CHtmlTagTree::Close(std::u16string_view closingTag, bool dropEmpty) {
  if (m_current->parent == nullptr) return;
  std::u16string_view name = TagName(Text(m_current));
  bool closes = closingTag.size() == name.size() + 3 && closingTag.substr(0, 2) == u"</" &&
                closingTag.back() == u'>' && closingTag.substr(2, name.size()) == name;
  if (!closes) {
    std::u16string expected;
    expected.reserve(name.size() + 3);
    expected.append(u"</").append(name).append(u">");
    closes = SameNoCase(closingTag, expected);
  }
  if (closes) CloseCurrent(dropEmpty);
}

void CHtmlTagTree::CloseCurrent(bool dropEmpty) {
  // Everything after the element went into it: it is its parent's last child.
  HtmlTagNode* closed = m_current;
  m_current = closed->parent;
  m_currentLast = closed;
  m_currentLastKnown = true;
  if (!m_pathKnown || m_openPrev.empty()) return;
  HtmlTagNode* previous = m_openPrev.back();
  m_openPrev.pop_back();
  if (m_sink != nullptr && previous != nullptr && m_current == &m_root && !m_sinkFailed &&
      m_nodesMade - m_nodesFlushed >= m_segmentNodes &&
      closed->kind == kHtmlTagElement && HoldsLeaf(closed) && SameNoCase(TagName(Text(closed)), u"div")) {
    FlushSegment(previous, closed);
    return;
  }
  if (!dropEmpty || closed->firstChild != nullptr || closed->kind != kHtmlTagElement) return;
  // Closed without content: RemoveEmptyElements would take it out, so it
  // goes now, and the texts around it join.
  if (previous != nullptr)
    previous->nextSibling = nullptr;
  else
    m_current->firstChild = nullptr;
  m_currentLast = previous;
  --m_emptyElements;
  if (m_current->kind == kHtmlTagElement && m_current->firstChild == nullptr) ++m_emptyElements;
  closed->parent = nullptr;
  // Nothing was made after it, so its place is made again.
  if (m_nodesUsed > 0 && m_nodeBlocks.back().get() + (m_nodesUsed - 1) == closed) --m_nodesUsed;
}

bool CHtmlTagTree::HoldsLeaf(const HtmlTagNode* element) {
  // Pre-order below element: the first node that is not an element answers.
  const HtmlTagNode* cur = element->firstChild;
  while (cur != nullptr) {
    if (cur->kind != kHtmlTagElement) return true;
    if (cur->firstChild != nullptr) {
      cur = cur->firstChild;
      continue;
    }
    while (cur != element && cur->nextSibling == nullptr) cur = cur->parent;
    if (cur == element) break;
    cur = cur->nextSibling;
  }
  return false;
}

void CHtmlTagTree::FlushSegment(HtmlTagNode* previous, HtmlTagNode* div) {
  // The segment alone below the root, tidied as the whole tree's passes
  // tidy it: removing, then merging. What the merging pass does across
  // the boundary is comparing the segment's last top-level child with the
  // div: at most their tags are normalised, as for two adjacent divs.
  previous->nextSibling = nullptr;
  try {
    // The count of empty elements follows the tree: the segment's leave it.
    if (m_topEmptyBefore != 0) RemoveEmptyBelow(&m_root);
    m_emptyElements -= m_topEmptyBefore;
    m_topEmptyBefore = 0;
    size_t length = MergeBelow(&m_root);
    HtmlTagNode* last = nullptr;
    for (HtmlTagNode* child = m_root.firstChild; child != nullptr; child = child->nextSibling) last = child;
    if (last != nullptr) {
      length -= OwnLength(last);
      last->nextSibling = div;
      MergeFollowing(last);
      last->nextSibling = nullptr;
      length += OwnLength(last);
    }
    m_streamedLength += length;
    // What the sink asks for first: the passes have counted it.
    m_knownLength = length;
    m_lengthKnown = true;
    if (!m_sink->TakeSegment(*this)) m_sinkFailed = true;
  } catch (const std::bad_alloc&) {
    m_sinkFailed = true;
  }
  m_nodesFlushed = m_nodesMade;
  // The div is all the tree holds now; what came before it is freed.
  m_root.firstChild = div;
  div->nextSibling = nullptr;
  m_currentLast = div;
  m_lengthKnown = false;
  for (; m_blocksReleased < m_topBlock; ++m_blocksReleased) {
    std::unique_ptr<HtmlTagNode, LargeBlockFree>& freed = m_nodeBlocks[m_blocksReleased];
    const size_t bytes = freed.get_deleter().bytes;
    m_stock.Give(freed.release(), bytes);
  }
  m_texts.ReleaseBefore(m_topChunk);
}

void CHtmlTagTree::PassDone() {
  // The passes move `current` and remove elements: the path of open
  // elements and the count of empty ones are no longer followed.
  m_tidied = true;
  m_pathKnown = false;
  m_openPrev.clear();
  m_openPrev.shrink_to_fit();
  // A tree is usually serialised right after its passes: `current` may
  // have a great many children, walked only if another piece comes.
  m_currentLastKnown = false;
}

void CHtmlTagTree::FindCurrentLast() {
  if (m_currentLastKnown) return;
  HtmlTagNode* last = nullptr;
  for (HtmlTagNode* child = m_current->firstChild; child != nullptr; child = child->nextSibling) last = child;
  m_currentLast = last;
  m_currentLastKnown = true;
}

// ---- Tag texts -----------------------------------------------------------------

CPlainString CHtmlTagTree::CloseTagOf(std::u16string_view tag) {
  std::u16string_view name = TagName(tag);
  CPlainString out;
  out.AppendZ(u"</");
  out.AppendN(name.data(), static_cast<int32_t>(name.size()));
  out.AppendZ(u">");
  return out;
}

// The attributes of a tag text: the tag without its last character and
// trimmed; while a blank is left, everything up to and including the first
// blank is dropped, the name runs to the next "=", and a value follows in
// double quotes right after the "=" (else it is empty).
void CHtmlTagTree::ReadAttributes(std::u16string_view tag, std::vector<Attribute>& out) {
  out.clear();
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
}

bool CHtmlTagTree::MergeTagsInto(std::u16string_view a, std::u16string_view b, std::vector<Attribute>& first,
                                 std::vector<Attribute>& second, std::u16string& merged) {
  std::u16string_view name = TagName(a);
  if (!SameNoCase(name, TagName(b))) return false;
  if (SameNoCase(name, u"li") || SameNoCase(name, u"\\li")) return false;

  ReadAttributes(a, first);
  ReadAttributes(b, second);
  if (second.empty() && !first.empty()) return false;
  for (const Attribute& attribute : second) {
    const Attribute* found = nullptr;
    for (const Attribute& candidate : first) {
      if (SameNoCase(candidate.name, attribute.name)) {
        found = &candidate;
        break;
      }
    }
    if (found == nullptr || !SameNoCase(found->value, attribute.value)) return false;
  }

  merged.clear();
  merged.append(u"<").append(name);
  for (const Attribute& attribute : first)
    merged.append(u" ").append(attribute.name).append(u"=\"").append(attribute.value).append(u"\"");
  merged.append(u">");
  return true;
}

bool CHtmlTagTree::MergeTags(std::u16string_view a, std::u16string_view b, CPlainString& merged) {
  std::vector<Attribute> first, second;
  std::u16string text;
  if (!MergeTagsInto(a, b, first, second, text)) return false;
  return merged.SetN(text.data(), static_cast<int32_t>(text.size()));
}

void CHtmlTagTree::NormaliseInto(std::u16string_view tag, std::u16string& out) {
  std::u16string halved;
  halved.reserve(tag.size());
  for (size_t i = 0; i < tag.size(); ++i) {
    halved.push_back(tag[i]);
    if (tag[i] == u' ' && i + 1 < tag.size() && tag[i + 1] == u' ') ++i;
  }
  out.clear();
  out.reserve(halved.size());
  for (size_t i = 0; i < halved.size(); ++i) {
    if (halved[i] == u' ' && i + 1 < halved.size() && halved[i + 1] == u'>') {
      out.push_back(u'>');
      ++i;
    } else {
      out.push_back(halved[i]);
    }
  }
}

CPlainString CHtmlTagTree::NormaliseTag(std::u16string_view tag) {
  std::u16string out;
  NormaliseInto(tag, out);
  CPlainString result;
  result.SetN(out.data(), static_cast<int32_t>(out.size()));
  return result;
}

// ---- Tidying -------------------------------------------------------------------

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
}

void CHtmlTagTree::RemoveEmptyElements(HtmlTagNode* node) {
  if (node == nullptr) return;
  // No element without content anywhere: nothing to walk for.
  if (!m_tidied && m_emptyElements == 0) return;
  m_lengthKnown = false;
  RemoveEmptyBelow(node);
  PassDone();
}

void CHtmlTagTree::RemoveEmptyBelow(HtmlTagNode* node) {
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

HtmlTextId CHtmlTagTree::MergedTag(const HtmlTagNode* a, const HtmlTagNode* b) {
  const uint64_t key = static_cast<uint64_t>(a->text) << 32 | b->text;
  uint64_t h = key * 0x9E3779B97F4A7C15ull;
  RecentMerge& recent = m_recentMerges[(h >> 40) & (kRecentMerges - 1)];
  if (recent.a == a->text && recent.b == b->text) return recent.merged;
  HtmlTextId merged = kHtmlNoText;
  auto known = m_merges.find(key);
  if (known != m_merges.end()) {
    merged = known->second;
  } else {
    if (MergeTagsInto(Text(a), Text(b), m_first, m_second, m_merged)) merged = TagText(m_merged);
    if (m_merges.size() < kMaxKnownMerges) m_merges.emplace(key, merged);
  }
  recent = {a->text, b->text, merged};
  return merged;
}

HtmlTextId CHtmlTagTree::NormalisedTag(HtmlTextId tag) {
  RecentNormal& recent = m_recentNormals[(tag * 0x9E3779B1u >> 24) & (kRecentNormals - 1)];
  if (recent.tag == tag) return recent.normal;
  NormaliseInto(TextOf(tag), m_merged);
  const HtmlTextId normal = TagText(m_merged);
  recent = {tag, normal};
  return normal;
}

void CHtmlTagTree::MergeFollowing(HtmlTagNode* c) {
  // The last child of c, once a merge has needed it.
  HtmlTagNode* cLast = nullptr;
  bool cLastKnown = false;
  for (;;) {
    HtmlTagNode* n = c->nextSibling;
    if (n == nullptr || c->kind != kHtmlTagElement || n->kind != kHtmlTagElement) return;
    const HtmlTextId merged = MergedTag(c, n);
    if (merged == kHtmlNoText) return;
    if (SameNoCase(TagName(Text(c)), u"div")) {
      // Paragraphs stay apart; only their tags are tidied. n is compared
      // with its own next sibling by its normalised tag when the walk
      // reaches it.
      for (HtmlTagNode* d : {c, n}) d->text = NormalisedTag(d->text);
      return;
    }
    c->text = merged;
    if (n->firstChild != nullptr) {
      if (!cLastKnown) {
        cLast = nullptr;
        for (HtmlTagNode* k = c->firstChild; k != nullptr; k = k->nextSibling) cLast = k;
      }
      HtmlTagNode* nLast = nullptr;
      for (HtmlTagNode* k = n->firstChild; k != nullptr; k = k->nextSibling) {
        k->parent = c;
        nLast = k;
      }
      if (cLast != nullptr)
        cLast->nextSibling = n->firstChild;
      else
        c->firstChild = n->firstChild;
      cLast = nLast;
      cLastKnown = true;
    }
    c->nextSibling = n->nextSibling;
    if (m_current == n) m_current = n->nextSibling != nullptr ? n->nextSibling : c->parent;
    *n = HtmlTagNode{n->kind, n->text, nullptr, nullptr, nullptr};
    // c is compared again with its new next sibling.
  }
}

void CHtmlTagTree::MergeSiblings(HtmlTagNode* node) {
  if (node == nullptr) return;
  m_lengthKnown = false;
  try {
    const size_t length = MergeBelow(node);
    if (node == &m_root) {
      m_knownLength = length;
      m_lengthKnown = true;
    }
  } catch (const std::bad_alloc&) {
    // Out of memory for a merged tag: what is merged so far stays merged.
  }
  PassDone();
}

size_t CHtmlTagTree::MergeBelow(HtmlTagNode* node) {
  // Pre-order through the parent links. Each node below node is merged
  // with the siblings after it when the walk reaches it, before the walk
  // goes down into it: the pairs of a list of siblings are taken from
  // the left as one sweep of the list would take them, and a node's
  // children, its own and those it merged, are all in place when the
  // walk enters them. A node's text is final then too, so what Serialise
  // will write is counted on the way, in the one walk over the tree.
  size_t length = 0;
  HtmlTagNode* cur = node;
  for (;;) {
    if (cur != node) {
      MergeFollowing(cur);
      length += OwnLength(cur);
    }
    if (cur->firstChild != nullptr) {
      cur = cur->firstChild;
      continue;
    }
    while (cur != node && cur->nextSibling == nullptr) cur = cur->parent;
    if (cur == node) break;
    cur = cur->nextSibling;
  }
  return length;
}

// ---- Output --------------------------------------------------------------------

namespace {

// Collects the output in blocks, so that the output sees few large writes.
class BlockWriter {
 public:
  explicit BlockWriter(IHtmlTagOutput& output) : m_output(output), m_block(new char16_t[kBlock]) {}
  bool Put(std::u16string_view text) {
    if (m_used + text.size() > kBlock && !Flush()) return false;
    if (text.size() > kBlock) return m_output.Write(text.data(), text.size());
    std::char_traits<char16_t>::copy(m_block.get() + m_used, text.data(), text.size());
    m_used += text.size();
    return true;
  }
  // "</" + name + ">".
  bool PutClose(std::u16string_view name) {
    if (name.size() > kBlock - 3) return Put(u"</") && Put(name) && Put(u">");
    if (m_used + name.size() + 3 > kBlock && !Flush()) return false;
    char16_t* at = m_block.get() + m_used;
    at[0] = u'<';
    at[1] = u'/';
    std::char_traits<char16_t>::copy(at + 2, name.data(), name.size());
    at[2 + name.size()] = u'>';
    m_used += name.size() + 3;
    return true;
  }
  bool Flush() {
    if (m_used == 0) return true;
    bool ok = m_output.Write(m_block.get(), m_used);
    m_used = 0;
    return ok;
  }

 private:
  static constexpr size_t kBlock = 64 * 1024;
  IHtmlTagOutput& m_output;
  std::unique_ptr<char16_t[]> m_block;
  size_t m_used = 0;
};

}  // namespace

bool CHtmlTagTree::Serialise(const HtmlTagNode* node, IHtmlTagOutput& output) const {
  if (node == nullptr) return true;
  BlockWriter out(output);
  if (!ForEachPiece(
          *this, node, [&out](std::u16string_view piece) { return out.Put(piece); },
          [&out](std::u16string_view name) { return out.PutClose(name); }))
    return false;
  return out.Flush();
}

bool CHtmlTagTree::SerialisePieces(const HtmlTagNode* node, IHtmlTagOutput& output) const {
  return ForEachPiece(
      *this, node, [&output](std::u16string_view piece) { return output.Write(piece.data(), piece.size()); },
      [&output](std::u16string_view name) {
        char16_t close[64];
        if (name.size() > std::size(close) - 3)
          return output.Write(u"</", 2) && output.Write(name.data(), name.size()) && output.Write(u">", 1);
        close[0] = u'<';
        close[1] = u'/';
        std::char_traits<char16_t>::copy(close + 2, name.data(), name.size());
        close[2 + name.size()] = u'>';
        return output.Write(close, name.size() + 3);
      });
}

size_t CHtmlTagTree::SerialiseTo(const HtmlTagNode* node, char16_t* buffer, size_t capacity) const {
  size_t used = 0;
  const bool whole = ForEachPiece(
      *this, node,
      [&](std::u16string_view piece) {
        if (piece.size() > capacity - used) return false;
        std::char_traits<char16_t>::copy(buffer + used, piece.data(), piece.size());
        used += piece.size();
        return true;
      },
      [&](std::u16string_view name) {
        if (name.size() + 3 > capacity - used) return false;
        char16_t* at = buffer + used;
        at[0] = u'<';
        at[1] = u'/';
        std::char_traits<char16_t>::copy(at + 2, name.data(), name.size());
        at[2 + name.size()] = u'>';
        used += name.size() + 3;
        return true;
      });
  return whole ? used : SIZE_MAX;
}

size_t CHtmlTagTree::SerialisedLength(const HtmlTagNode* node) const {
  if (node == &m_root && m_lengthKnown) return m_knownLength;
  size_t length = 0;
  ForEachPiece(
      *this, node,
      [&length](std::u16string_view piece) {
        length += piece.size();
        return true;
      },
      [&length](std::u16string_view name) {
        length += name.size() + 3;
        return true;
      });
  return length;
}

}  // namespace vl
