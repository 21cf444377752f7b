#include "convert/html_entities.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "foundation/code_pages.h"
#include "platform/utf16.h"

namespace vl {

constexpr HTMLEntity HTMLEntityTable[kHTMLEntityRows + 1] = {
    // Markup.
    {u"&quot;", 34}, {u"&amp;", 38}, {u"&lt;", 60}, {u"&gt;", 62},
    // Latin-1, in code order from U+00A0.
    {u"&nbsp;", 160}, {u"&iexcl;", 161}, {u"&cent;", 162}, {u"&pound;", 163}, {u"&curren;", 164},
    {u"&yen;", 165}, {u"&brvbar;", 166}, {u"&sect;", 167}, {u"&uml;", 168}, {u"&copy;", 169},
    {u"&ordf;", 170}, {u"&laquo;", 171}, {u"&not;", 172}, {u"&shy;", 173}, {u"&reg;", 174},
    {u"&macr;", 175}, {u"&deg;", 176}, {u"&plusmn;", 177}, {u"&sup2;", 178}, {u"&sup3;", 179},
    {u"&acute;", 180}, {u"&micro;", 181}, {u"&para;", 182}, {u"&middot;", 183},
    {u"&cedil;", 184}, {u"&sup1;", 185}, {u"&ordm;", 186}, {u"&raquo;", 187}, {u"&frac14;", 188},
    {u"&frac12;", 189}, {u"&frac34;", 190}, {u"&iquest;", 191}, {u"&Agrave;", 192},
    {u"&Aacute;", 193}, {u"&Acirc;", 194}, {u"&Atilde;", 195}, {u"&Auml;", 196},
    {u"&Aring;", 197}, {u"&AElig;", 198}, {u"&Ccedil;", 199}, {u"&Egrave;", 200},
    {u"&Eacute;", 201}, {u"&Ecirc;", 202}, {u"&Euml;", 203}, {u"&Igrave;", 204},
    {u"&Iacute;", 205}, {u"&Icirc;", 206}, {u"&Iuml;", 207}, {u"&ETH;", 208}, {u"&Ntilde;", 209},
    {u"&Ograve;", 210}, {u"&Oacute;", 211}, {u"&Ocirc;", 212}, {u"&Otilde;", 213},
    {u"&Ouml;", 214}, {u"&times;", 215}, {u"&Oslash;", 216}, {u"&Ugrave;", 217},
    {u"&Uacute;", 218}, {u"&Ucirc;", 219}, {u"&Uuml;", 220}, {u"&Yacute;", 221},
    {u"&THORN;", 222}, {u"&szlig;", 223}, {u"&agrave;", 224}, {u"&aacute;", 225},
    {u"&acirc;", 226}, {u"&atilde;", 227}, {u"&auml;", 228}, {u"&aring;", 229},
    {u"&aelig;", 230}, {u"&ccedil;", 231}, {u"&egrave;", 232}, {u"&eacute;", 233},
    {u"&ecirc;", 234}, {u"&euml;", 235}, {u"&igrave;", 236}, {u"&iacute;", 237},
    {u"&icirc;", 238}, {u"&iuml;", 239}, {u"&eth;", 240}, {u"&ntilde;", 241}, {u"&ograve;", 242},
    {u"&oacute;", 243}, {u"&ocirc;", 244}, {u"&otilde;", 245}, {u"&ouml;", 246},
    {u"&divide;", 247}, {u"&oslash;", 248}, {u"&ugrave;", 249}, {u"&uacute;", 250},
    {u"&ucirc;", 251}, {u"&uuml;", 252}, {u"&yacute;", 253}, {u"&thorn;", 254}, {u"&yuml;", 255},
    // Typographic references; several stand for plain ASCII characters.
    {u"&OElig;", 69}, {u"&oelig;", 101}, {u"&Scaron;", 83}, {u"&scaron;", 115},
    {u"&Yuml;", 255}, {u"&fnof;", 102}, {u"&circ;", 94}, {u"&tilde;", 126},
    {u"&ndash;", 45}, {u"&mdash;", 45}, {u"&lsquo;", 0x2018}, {u"&rsquo;", 0x2019},
    {u"&sbquo;", 44}, {u"&ldquo;", 34}, {u"&rdquo;", 34}, {u"&bdquo;", 0x201E},
    {u"&dagger;", 0x2020}, {u"&Dagger;", 0x2021}, {u"&bull;", 0x2022}, {u"&hellip;", 0x2026},
    {u"&permil;", 0x2030}, {u"&lsaquo;", 0x2039}, {u"&rsaquo;", 0x203A}, {u"&euro;", 0x20AC},
    {u"&trade;", 0x2122},
    // Single characters, replaced wherever they stand in a text holding "&".
    {u"\u0097", 45}, {u"\u00A0", 32},
    // End row.
    {u"", 0},
};

namespace {

// The rows that are references (the last two rows are single characters).
constexpr size_t kNamedRows = kHTMLEntityRows - 2;
// The characters of those two rows.
constexpr char16_t kUnnamedFirsts[2] = {HTMLEntityTable[kNamedRows].name[0], HTMLEntityTable[kNamedRows + 1].name[0]};

constexpr std::u16string_view NameOf(size_t row) { return HTMLEntityTable[row].name; }

constexpr size_t LongestName() {
  size_t longest = 0;
  for (size_t row = 0; row < kNamedRows; ++row) longest = std::max(longest, NameOf(row).size());
  return longest;
}
constexpr size_t kLongestName = LongestName();

// The named rows ordered by name, for a binary search. Names are distinct
// and each ends with ";", so no name is the beginning of another and the
// one row that matches is the first that would match in table order.
constexpr std::array<uint8_t, kNamedRows> SortedRows() {
  std::array<uint8_t, kNamedRows> rows{};
  for (size_t i = 0; i < kNamedRows; ++i) rows[i] = static_cast<uint8_t>(i);
  std::sort(rows.begin(), rows.end(), [](uint8_t a, uint8_t b) { return NameOf(a) < NameOf(b); });
  return rows;
}
constexpr std::array<uint8_t, kNamedRows> kSortedRows = SortedRows();

static_assert(HTMLEntityTable[kHTMLEntityRows].value == 0 && NameOf(kHTMLEntityRows).empty());
static_assert(HTMLEntityTable[3].value == 62 && HTMLEntityTable[4].value == 160 &&
              HTMLEntityTable[99].value == 255 && HTMLEntityTable[124].value == 0x2122);
static_assert(kLongestName < sizeof(HTMLEntity::name) / sizeof(char16_t));

// The row whose name is exactly candidate, or -1.
int32_t FindNamedRow(std::u16string_view candidate) {
  const auto* end = kSortedRows.end();
  const auto* it = std::lower_bound(kSortedRows.begin(), end, candidate,
                                    [](uint8_t row, std::u16string_view key) { return NameOf(row) < key; });
  return it != end && NameOf(*it) == candidate ? *it : -1;
}

constexpr uint32_t kNoCharacter = 0x110000;  // first value beyond Unicode

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads the numeric reference at text[at] (which holds "&#"). Answers the
// units it covers (its ";" or one blank after the digits included), or 0
// when no digit follows; *code receives the code point, saturated at
// kNoCharacter.
size_t ReadNumericReference(const char16_t* text, size_t length, size_t at, uint32_t* code) {
  size_t p = at + 2;
  uint32_t base = 10;
  if (p + 1 < length && (text[p] == u'x' || text[p] == u'X') && HexValue(text[p + 1]) >= 0) {
    base = 16;
    ++p;
  } else if (p >= length || !IsAsciiDigit(text[p])) {
    return 0;
  }
  uint32_t value = 0;
  for (; p < length; ++p) {
    const int digit = base == 16 ? HexValue(text[p]) : (IsAsciiDigit(text[p]) ? text[p] - u'0' : -1);
    if (digit < 0) break;
    value = std::min<uint32_t>(value * base + static_cast<uint32_t>(digit), kNoCharacter);
  }
  if (p < length && (text[p] == u';' || text[p] == u' ')) ++p;
  *code = value;
  return p - at;
}

// Writes the character of a numeric reference; answers the units written.
// The references 128-159 name the characters that code page 1252 has at
// those bytes, as browsers read them; the other invalid values give U+FFFD.
size_t WriteCodePoint(char16_t* out, uint32_t code) {
  if (code >= 0x80 && code <= 0x9F) {
    out[0] = Cp1252HighToUnicode(static_cast<uint8_t>(code));
    return 1;
  }
  if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code >= kNoCharacter) {
    out[0] = 0xFFFD;
    return 1;
  }
  if (code < 0x10000) {
    out[0] = static_cast<char16_t>(code);
    return 1;
  }
  code -= 0x10000;
  out[0] = static_cast<char16_t>(0xD800 + (code >> 10));
  out[1] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  return 2;
}

}  // namespace

size_t DecodeHTMLEntities(char16_t* text, size_t length) {
  const size_t first = text != nullptr ? std::u16string_view(text, length).find(u'&') : std::u16string_view::npos;
  if (first == std::u16string_view::npos) return length;
  // The write index never passes the read index: every reference is at
  // least as long as what it gives (a surrogate pair needs seven units).
  // What stands before the first "&" stays where it is, unless it holds a
  // character of the single-character rows.
  size_t r = 0;
  size_t w = 0;
  if (std::u16string_view(text, first).find_first_of(std::u16string_view(kUnnamedFirsts, 2)) ==
      std::u16string_view::npos)
    r = w = first;
  while (r < length) {
    const char16_t c = text[r];
    if (c == u'&') {
      const size_t limit = std::min(length, r + kLongestName);
      size_t end = r + 1;
      while (end < limit && text[end] != u';' && text[end] != u'&') ++end;
      if (end < limit && text[end] == u';') {
        const int32_t row = FindNamedRow(std::u16string_view(text + r, end + 1 - r));
        if (row >= 0) {
          text[w++] = HTMLEntityTable[row].value;
          r = end + 1;
          continue;
        }
      }
      uint32_t code = 0;
      if (r + 1 < length && text[r + 1] == u'#') {
        if (const size_t used = ReadNumericReference(text, length, r, &code)) {
          w += WriteCodePoint(text + w, code);
          r += used;
          continue;
        }
      }
      text[w++] = c;
      ++r;
      continue;
    }
    if (c == HTMLEntityTable[kNamedRows].name[0]) {
      text[w++] = HTMLEntityTable[kNamedRows].value;
    } else if (c == HTMLEntityTable[kNamedRows + 1].name[0]) {
      text[w++] = HTMLEntityTable[kNamedRows + 1].value;
    } else {
      text[w++] = c;
    }
    ++r;
  }
  return w;
}

int32_t DecodeHTMLEntities(CPlainString& text) {
  char16_t* buffer = text.Buffer();
  if (buffer == nullptr) return 1;
  const size_t length = static_cast<size_t>(text.Length());
  buffer[DecodeHTMLEntities(buffer, length)] = 0;
  return 1;
}

}  // namespace vl
