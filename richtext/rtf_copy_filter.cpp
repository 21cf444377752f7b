#include "richtext/rtf_copy_filter.h"

#include <new>

#include "foundation/code_pages.h"
#include "platform/codepage.h"

namespace vl {

namespace {

constexpr uint8_t kLF = 10;
constexpr uint8_t kCR = 13;
constexpr char16_t kHex[] = u"0123456789abcdef";

// Control-word names compare ignoring ASCII case; `lower` is in lower case.
bool NameIs(const char* name, const char* lower) {
  for (;; ++name, ++lower) {
    char c = *name;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *lower) return false;
    if (c == 0) return true;
  }
}

template <size_t N>
bool NameIn(const char* name, const char* const (&names)[N]) {
  for (const char* n : names)
    if (NameIs(name, n)) return true;
  return false;
}

// Destinations that are not copied at all.
constexpr const char* kSkippedGroups[] = {"stylesheet", "info", "pict"};
// Words of the source document itself; and "bin", whose data the tokenizer
// passes over: written without its data, it would make a reader take the
// bytes that follow in the copy for data.
constexpr const char* kDroppedWords[] = {"rtf", "viewkind", "bin"};
// Words that stand for one counted character.
constexpr const char* kCountedWords[] = {"tab", "par", "emdash", "endash", "cell", "rquote", "u"};
// Words that stand for text the counter does not count: they are written
// only in the range, so that no text from before or after it reaches the
// copy.
constexpr const char* kUncountedTextWords[] = {
    "line", "page", "sect", "row", "bullet", "lquote", "ldblquote",
    "rdblquote", "enspace", "emspace", "qmspace", "zwj", "zwnj", "ltrmark", "rtlmark"};
// Words whose parameter is a number of the source's font table...
constexpr const char* kFontWords[] = {"f", "af", "deff"};
// The most fallback bytes a \uc asks for that are taken as such.
constexpr int32_t kMaxFallbackBytes = 64;
// ... or of its colour table.
constexpr const char* kColorWords[] = {"cf",      "highlight", "cb",     "chcbpat", "chcfpat",
                                       "cbpat",   "cfpat",     "brdrcf", "ulc",     "clcbpat",
                                       "clcfpat", "trcbpat",   "trcfpat"};

// Control symbols that stand for a character of the text.
bool SymbolIsText(uint8_t c) {
  return c == '{' || c == '}' || c == '\\' || c == '~' || c == '_' || c == kLF || c == kCR;
}

// Colours of the source's colour table, red in the low byte.
uint32_t ColorRef(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) | (static_cast<uint32_t>(blue) << 16);
}

}  // namespace

CRtfCopyFilter::CRtfCopyFilter(uint32_t start, int32_t hasLength, uint32_t length)
    : m_detached(InitialRtfState()), m_start(start), m_hasLength(hasLength), m_length(length) {}

CRtfCopyFilter::~CRtfCopyFilter() = default;

// --- small pieces ---------------------------------------------------------

bool CRtfCopyFilter::InTable() const {
  return m_state->specialId == kRtfSpecialColorTable || m_state->specialId == kRtfSpecialFontTable;
}

int32_t CRtfCopyFilter::InRange() {
  if (m_counter < m_start) return 0;
  if (m_hasLength == 0) return 1;
  // The end is taken in 64 bits: a range that reaches past 2^32 does not
  // wrap around to an empty one.
  return static_cast<uint64_t>(m_counter) < static_cast<uint64_t>(m_start) + m_length ? 1 : 0;
}

void CRtfCopyFilter::Count() {
  if (m_counter != UINT32_MAX) ++m_counter;
}

int32_t CRtfCopyFilter::Lookup(const CDynArrayOf<int32_t>& map, int32_t n) {
  return n >= 0 && n < map.Count() ? map[n] : -1;
}

bool CRtfCopyFilter::AppendToMap(CDynArrayOf<int32_t>& map, int32_t value) {
  // Doubling keeps a long table linear.
  if (map.Count() == map.Capacity() && !map.ReserveMore(map.Count() < 16 ? 16 : map.Count())) {
    m_failed = true;
    return false;
  }
  if (!map.Append(value)) {
    m_failed = true;
    return false;
  }
  return true;
}

bool CRtfCopyFilter::Append(const char16_t* text) {
  try {
    m_output += text;
  } catch (const std::bad_alloc&) {
    m_failed = true;
    return false;
  }
  return true;
}

bool CRtfCopyFilter::Append(char16_t c) {
  try {
    m_output += c;
  } catch (const std::bad_alloc&) {
    m_failed = true;
    return false;
  }
  return true;
}

bool CRtfCopyFilter::AppendHexByte(uint8_t b) {
  const char16_t text[] = {u'\\', u'\'', kHex[b >> 4], kHex[b & 15], 0};
  return Append(text);
}

bool CRtfCopyFilter::AppendWord(const char* name, int32_t parameter, int32_t hasParameter) {
  int32_t value = parameter;
  if (hasParameter) {
    // A reference is renumbered into the target's tables; one the source's
    // tables did not define, or that the target could not take, is dropped.
    if (NameIn(name, kFontWords)) {
      value = Lookup(m_fontMap, parameter);
      // The default font precedes the font table: it is written once the
      // table has been read.
      if (value < 0 && NameIs(name, "deff") && m_fontMap.IsEmpty()) m_deffPending = true;
      if (value < 0) return true;
    } else if (NameIn(name, kColorWords)) {
      value = Lookup(m_colorMap, parameter);
      if (value < 0) return true;
    }
  }
  return AppendWordAsIs(name, value, hasParameter);
}

bool CRtfCopyFilter::AppendWordAsIs(const char* name, int32_t value, int32_t hasParameter) {
  char16_t text[1 + 32 + 12 + 2];
  size_t n = 0;
  text[n++] = u'\\';
  for (const char* p = name; *p != 0 && n < 1 + 32; ++p) text[n++] = static_cast<char16_t>(static_cast<uint8_t>(*p));
  if (hasParameter) {
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    if (value < 0) text[n++] = u'-';
    char16_t digits[10];
    size_t d = 0;
    do {
      digits[d++] = static_cast<char16_t>(u'0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    while (d > 0) text[n++] = digits[--d];
  }
  text[n++] = u' ';
  text[n] = 0;
  return Append(text);
}

int32_t CRtfCopyFilter::Fail() {
  m_failed = true;
  return kRtfWordStop;
}

// --- groups ---------------------------------------------------------------

void CRtfCopyFilter::OpenGroup() {
  const int32_t depth = m_state->depth;
  if (!m_openDepths.IsEmpty() && m_openDepths[m_openDepths.Count() - 1] == depth) return;
  if (!AppendToMap(m_openDepths, depth)) return;
  Append(u'{');
}

void CRtfCopyFilter::OpenGroupIfNeeded() {
  if (m_state->groupStart != 0) OpenGroup();
}

int32_t CRtfCopyFilter::OnGroupEnd(const RtfState* restored) {
  // "}" only for the groups whose "{" was written: the one being closed,
  // and any deeper one that was left open.
  const int32_t depth = m_state->depth;
  while (!m_openDepths.IsEmpty() && m_openDepths[m_openDepths.Count() - 1] >= depth) {
    m_openDepths.RemoveAt(m_openDepths.Count() - 1);
    Append(u'}');
  }
  // Fallback bytes and double-byte characters end with their group, and so
  // do the font and the fallback count set in it.
  m_fallbackLeft = 0;
  m_trailPending = false;
  EndScopes(m_fonts);
  EndScopes(m_fallbackCounts);
  const bool fontTableEnds = m_state->specialId == kRtfSpecialFontTable &&
                             (restored == nullptr || restored->specialId != kRtfSpecialFontTable);
  if (fontTableEnds && m_deffPending) {
    m_deffPending = false;
    const int32_t target = Lookup(m_fontMap, m_defaultFont);
    if (target >= 0) AppendWordAsIs("deff", target, 1);
  }
  return m_failed ? 0 : 1;
}

int32_t CRtfCopyFilter::End() {
  // A source that ends with groups open still gives a balanced copy.
  while (!m_openDepths.IsEmpty()) {
    m_openDepths.RemoveAt(m_openDepths.Count() - 1);
    Append(u'}');
  }
  return 1;
}

// --- sink events ----------------------------------------------------------

int32_t CRtfCopyFilter::SetState(RtfState* state) {
  m_state = state != nullptr ? state : &m_detached;
  return 1;
}

int32_t CRtfCopyFilter::OnChar(int32_t ch) {
  if (m_failed) return 0;
  const uint8_t b = static_cast<uint8_t>(ch);
  if (b == 0) return 1;
  OpenGroupIfNeeded();
  const bool lineEnd = b == kLF || b == kCR;
  if ((m_fallbackLeft > 0 || m_trailPending) && !lineEnd) {
    if (m_fallbackLeft > 0) {
      // A fallback byte of the last \u: part of that character.
      --m_fallbackLeft;
      if (m_fallbackWritten) AppendTextByte(b);
    } else {
      // The second byte of a double-byte character goes with the first.
      m_trailPending = false;
      if (m_trailWritten) AppendTextByte(b);
    }
    return m_failed ? 0 : 1;
  }
  const bool write = InRange() != 0;
  if (write) AppendTextByte(b);
  if (!lineEnd) {
    if (b > 0x7F && IsLeadByte(b)) {
      m_trailPending = true;
      m_trailWritten = write;
    }
    Count();
  }
  return m_failed ? 0 : 1;
}

void CRtfCopyFilter::AppendTextByte(uint8_t b) {
  const bool hexChar = m_state->mode == kRtfModeSpecial && m_state->specialId == kRtfSpecialHexChar;
  if (hexChar || b > 0x7F)
    AppendHexByte(b);
  else
    Append(static_cast<char16_t>(b));
}

bool CRtfCopyFilter::IsLeadByte(uint8_t b) const {
  const int32_t font = ScopedValue(m_fonts, -1);
  const int32_t number = font >= 0 ? font : m_defaultFont;
  const int32_t charset = number >= 0 && number < m_fontCharsets.Count() ? m_fontCharsets[number] : 1;
  uint32_t codePage = CharsetToCodePage(charset);
  if (codePage == 0) codePage = m_documentCodePage;
  if (codePage == 0) return false;
  if (codePage != m_leadCodePage) {
    // Asked for every byte above 0x7F: whether the page has double-byte
    // characters at all is found once per page.
    m_leadCodePage = codePage;
    m_leadPageIsDoubleByte = MaxCharSize(codePage) == 2;
  }
  return m_leadPageIsDoubleByte && IsDBCSLeadByteEx(codePage, b) != 0;
}

void CRtfCopyFilter::SetScoped(std::vector<Scoped>& values, int32_t value) {
  const int32_t depth = m_state->depth;
  try {
    if (!values.empty() && values.back().depth == depth)
      values.back().value = value;
    else
      values.push_back({depth, value});
  } catch (const std::bad_alloc&) {
    m_failed = true;
  }
}

int32_t CRtfCopyFilter::ScopedValue(const std::vector<Scoped>& values, int32_t none) {
  return values.empty() ? none : values.back().value;
}

void CRtfCopyFilter::EndScopes(std::vector<Scoped>& values) {
  // The group being closed is at the live depth.
  const int32_t depth = m_state->depth;
  while (!values.empty() && values.back().depth >= depth) values.pop_back();
}

int32_t CRtfCopyFilter::OnControlSymbol(int32_t ch) {
  if (m_failed) return 0;
  const uint8_t c = static_cast<uint8_t>(ch);
  if (InTable()) {
    // Nothing of the tables is copied; a hexadecimal character of a font
    // name is read with the name.
    if (c == '\'' && m_state->specialId == kRtfSpecialFontTable) {
      m_state->mode = kRtfModeSpecial;
      m_state->specialId = kRtfSpecialHexChar;
    }
    return 1;
  }
  if (c == '\'') {
    // The two digits arrive through OnChar.
    OpenGroupIfNeeded();
    m_state->mode = kRtfModeSpecial;
    m_state->specialId = kRtfSpecialHexChar;
    return 1;
  }
  // A zero or a byte outside ASCII after a backslash is no symbol a reader
  // takes; nothing is written for it.
  if (c == 0 || c > 0x7F) return 1;
  OpenGroupIfNeeded();
  const char16_t text[] = {u'\\', static_cast<char16_t>(c), 0};
  if (SymbolIsText(c)) {
    if (InRange()) Append(text);
    Count();
  } else {
    Append(text);
  }
  return m_failed ? 0 : 1;
}

int32_t CRtfCopyFilter::OnControlWord(const char* name, int32_t parameter, int32_t hasParameter) {
  if (m_failed) return kRtfWordStop;
  if (name == nullptr) return kRtfWordDone;
  if (NameIn(name, kSkippedGroups)) return kRtfWordSkipGroup;
  if (NameIs(name, "colortbl")) {
    m_state->specialId = kRtfSpecialColorTable;
  } else if (NameIs(name, "fonttbl")) {
    m_state->specialId = kRtfSpecialFontTable;
    m_fontCharset = 1;
  }
  if (m_state->groupStart != 0) {
    if (InTable())
      m_state->mode = kRtfModeSpecial;
    else
      OpenGroup();
  }
  if (NameIn(name, kDroppedWords)) return m_failed ? kRtfWordStop : kRtfWordDone;
  // A control word ends a double-byte character waiting for its second byte.
  m_trailPending = false;
  if (NameIs(name, "red") || NameIs(name, "green") || NameIs(name, "blue")) {
    const uint8_t component = static_cast<uint8_t>(parameter);
    if (name[0] == 'r' || name[0] == 'R')
      m_red = component;
    else if (name[0] == 'g' || name[0] == 'G')
      m_green = component;
    else
      m_blue = component;
    m_colorPending = 0;
    return m_failed ? kRtfWordStop : kRtfWordDone;
  }
  if (InTable()) {
    // The character set of a font goes with its entry.
    if (m_state->specialId == kRtfSpecialFontTable && hasParameter && NameIs(name, "fcharset"))
      m_fontCharset = parameter;
    return m_failed ? kRtfWordStop : kRtfWordDone;
  }

  // What the counting needs to know of the source: its code page, the
  // current font and the fallback count of \u.
  // (Every word of the body comes here: the first letter sorts most out.)
  bool unicode = false;
  switch (name[0] | 0x20) {
    case 'a':
      if (hasParameter && NameIs(name, "ansicpg"))
        m_documentCodePage =
            parameter > 0 && IsValidCodePage(static_cast<UINT>(parameter)) ? static_cast<uint32_t>(parameter) : 0;
      break;
    case 'd':
      if (hasParameter && NameIs(name, "deff")) m_defaultFont = parameter;
      break;
    case 'f':
      if (hasParameter && NameIs(name, "f")) SetScoped(m_fonts, parameter);
      break;
    case 'p':
      if (NameIs(name, "plain")) SetScoped(m_fonts, -1);
      break;
    case 'u':
      if (NameIs(name, "uc")) {
        const int32_t count = parameter < 0 ? 0 : parameter > kMaxFallbackBytes ? kMaxFallbackBytes : parameter;
        SetScoped(m_fallbackCounts, hasParameter ? count : 1);
      }
      unicode = NameIs(name, "u");
      break;
    default:
      break;
  }

  const bool counted = NameIn(name, kCountedWords);
  const bool text = counted || NameIn(name, kUncountedTextWords);
  // Every word is written in the range; formatting also before it, so that
  // the copied text keeps the formatting that applies to it.
  const bool write = InRange() != 0 || (!text && m_counter < m_start);
  if (write && !AppendWord(name, parameter, hasParameter)) return Fail();
  if (counted) Count();
  if (unicode) {
    // Its fallback bytes follow: they are written with it or not at all.
    m_fallbackLeft = ScopedValue(m_fallbackCounts, 1);
    m_fallbackWritten = write;
  }
  return m_failed ? kRtfWordStop : kRtfWordDone;
}

int32_t CRtfCopyFilter::OnColorTableEntryEnd() {
  CTextFormat color;
  if (m_colorPending == 0) color.SetColor(ColorRef(m_red, m_green, m_blue));
  m_red = m_green = m_blue = 0;
  m_colorPending = 1;
  AppendToMap(m_colorMap, FindOrAddFormatEntry(m_target, color.Properties(), true));
  return 1;
}

int32_t CRtfCopyFilter::OnFontTableEntryEnd(const char16_t* text) {
  CTextFormat font;
  font.SetFace(text);
  // Character set 0 is what a font without one is read in, and both are
  // written alike: the entry matches a target face without a set.
  if (m_fontCharset != 0) font.SetCharset(m_fontCharset);
  AppendToMap(m_fontCharsets, m_fontCharset);
  m_fontCharset = 1;
  AppendToMap(m_fontMap, FindOrAddFormatEntry(m_target, font.Properties(), false));
  return 1;
}

// --- the filter's own operations ------------------------------------------

void CRtfCopyFilter::Reset() {
  m_state = &m_detached;
  m_detached = InitialRtfState();
  m_target = nullptr;
  m_red = m_green = m_blue = 0;
  m_colorPending = 1;
  m_fontCharset = 1;
  m_documentCodePage = 0;
  m_defaultFont = -1;
  m_deffPending = false;
  m_fonts.clear();
  m_fallbackCounts.clear();
  m_fallbackLeft = 0;
  m_trailPending = false;
  m_openDepths.FreeAll();
  m_counter = 0;
  m_start = 0;
  m_hasLength = 0;
  m_length = 0;
}

}  // namespace vl
