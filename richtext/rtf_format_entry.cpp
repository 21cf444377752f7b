#include "richtext/rtf_format_entry.h"

#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

#include "foundation/format_alloc.h"
#include "platform/utf16.h"

namespace vl {

namespace {

constexpr char16_t kHex[] = u"0123456789abcdef";

int32_t Emit(IRtfOutput* out, const CPlainString& text) {
  if (text.Get() == nullptr) return 0;
  return out->WriteText(text.Get(), text.Length());
}

int32_t Emit(IRtfOutput* out, const std::u16string& text) {
  if (text.size() > static_cast<size_t>(INT32_MAX)) return 0;
  return out->WriteText(text.c_str(), static_cast<int32_t>(text.size()));
}

bool AppendNumberWord(std::u16string& s, const char16_t* format, int32_t value) {
  CPlainString word;
  FormatAlloc(word, format, value);
  if (word.Get() == nullptr) return false;
  s += word.Get();
  return true;
}

// Twice the size value, truncated toward zero and kept within 32 bits;
// false for a value that is no number.
bool HalfPoints(double size, int32_t* out) {
  double twice = size * 2.0;
  if (std::isnan(twice)) return false;
  if (twice >= 2147483647.0) {
    *out = INT32_MAX;
  } else if (twice <= -2147483648.0) {
    *out = INT32_MIN;
  } else {
    *out = static_cast<int32_t>(twice);
  }
  return true;
}

// Growth by doubling, so that appending one element at a time stays linear.
template <typename Vector>
void MakeRoomForOne(Vector& v) {
  if (v.size() == v.capacity()) v.reserve(v.capacity() < 16 ? 16 : v.capacity() * 2);
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h *= 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 33);
}

// A hash of the properties that IsEqual requires to be the same, read the
// way IsEqual reads them, so that equal formats always share it: the face
// unit by unit in lower case, the character set, weight, italic and style
// flags, the size (its value only with a unit), and the colour reference
// (its ids when set, else its stored value).
uint64_t EqualityKey(ITextFormatProperties* f) {
  uint64_t h = 0x6A09E667F3BCC908ull;
  if (const char16_t* face = f->GetFace())
    for (; *face != 0; ++face) h = Mix(h, ToLower(*face));
  h = Mix(h, 0x10000);  // ends the face
  h = Mix(h, static_cast<uint32_t>(f->GetCharset()));
  h = Mix(h, static_cast<uint32_t>(f->GetWeight()));
  h = Mix(h, static_cast<uint32_t>(f->GetItalic()));
  h = Mix(h, static_cast<uint32_t>(f->GetStyleFlags()));
  int32_t unit = f->GetSizeUnit();
  h = Mix(h, static_cast<uint32_t>(unit));
  if (unit != 0) {
    double value = f->GetSizeValue();
    uint64_t bits = 0;
    if (value != 0.0) std::memcpy(&bits, &value, sizeof bits);  // 0.0 and -0.0 are equal
    h = Mix(h, bits);
  }
  const CElementRef* ref = f->GetColorRef();
  if (ref == nullptr || !ref->HasIds()) {
    h = Mix(h, ref != nullptr ? ref->StoredValue() : kColorUndefined);
  } else {
    h = Mix(h, 0x1'0000'0000ull | static_cast<uint32_t>(ref->IdA()));
    h = Mix(h, static_cast<uint32_t>(ref->IdB()));
  }
  return h;
}

// A colour that comes from a colour container may read differently later.
bool TakesColorFromContainer(CTextFormat* entry) {
  const CElementRef* ref = entry->GetColorRef();
  return ref->Container() != nullptr && ref->HasIds();
}

}  // namespace

// --- output ---------------------------------------------------------------

int32_t CRtfStringOutput::WriteText(const char16_t* text, int32_t length) {
  if (length < 0 || (text == nullptr && length > 0)) return 0;
  try {
    m_text.append(text, static_cast<size_t>(length));
  } catch (const std::bad_alloc&) {
    return 0;
  } catch (const std::length_error&) {
    return 0;
  }
  return 1;
}

// --- entry writers --------------------------------------------------------

bool AppendEscapedFace(std::u16string& out, const char16_t* face) {
  if (face == nullptr) return true;
  try {
    for (; *face != 0; ++face) {
      char16_t c = *face;
      if (c == u'{' || c == u'}' || c == u'\\') {
        out += u'\\';
        out += c;
      } else if (c >= 0xFF80) {
        out += u"\\'";
        out += kHex[(c >> 4) & 15];
        out += kHex[c & 15];
      } else {
        out += c;
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

int32_t CRtfFormatEntry::WriteControlWord(IRtfOutput* out, const char16_t* name, int32_t index) {
  if (out == nullptr || name == nullptr) return 0;
  if (index < 0 || !IsColorDefined(GetColor())) return 1;
  CPlainString text;
  FormatAlloc(text, u"\\%s%d ", name, index);
  return Emit(out, text);
}

int32_t CRtfFormatEntry::WriteColorWord(IRtfOutput* out, int32_t index) {
  return WriteControlWord(out, u"cf", index);
}

int32_t CRtfFormatEntry::WriteBorderColorWord(IRtfOutput* out, int32_t index) {
  return WriteControlWord(out, u"brdrcf", index);
}

int32_t CRtfFormatEntry::WriteFontEntry(IRtfOutput* out, int32_t index) {
  if (out == nullptr) return 0;
  std::u16string face;
  if (!AppendEscapedFace(face, GetFace())) return 0;
  CPlainString charsetWord;
  int32_t charset = GetCharset();
  if (charset > 1 && charset != 65001) {
    FormatAlloc(charsetWord, u"\\fcharset%d", charset);
    if (charsetWord.Get() == nullptr) return 0;
  }
  CPlainString text;
  FormatAlloc(text, u"{\\f%d%s %s}", index, charsetWord.CStr(), face.c_str());
  return Emit(out, text);
}

int32_t CRtfFormatEntry::WriteCharFormat(IRtfOutput* out, int32_t fontIndex) {
  if (out == nullptr) return 0;
  try {
    std::u16string s;
    if (fontIndex >= 0 && !AppendNumberWord(s, u"\\f%d", fontIndex)) return 0;
    int32_t charset = GetCharset();
    if (charset == 177 || charset == 178) s += u"\\rtlch";
    int32_t halfPoints = 0;
    if (GetSizeUnit() != 0 && HalfPoints(GetSizeValue(), &halfPoints) &&
        !AppendNumberWord(s, u"\\fs%d", halfPoints))
      return 0;
    if (GetWeight() == 2) s += u"\\b";
    if (GetStyleFlags() & 2) s += u"\\ul";
    if (GetItalic() == 2) s += u"\\i";
    if (GetStyleFlags() & 8) s += u"\\strike";
    // The space ends the last word; without a word it would be text.
    if (s.empty()) return 1;
    s += u' ';
    return Emit(out, s);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int32_t CRtfFormatEntry::WriteColorEntry(IRtfOutput* out) {
  if (out == nullptr) return 0;
  uint32_t color = GetColor();
  if (!IsColorDefined(color)) return out->WriteText(u" ;", 2);
  CPlainString text;
  FormatAlloc(text, u"\\red%d\\green%d\\blue%d;", static_cast<int32_t>(color & 0xFF),
              static_cast<int32_t>((color >> 8) & 0xFF), static_cast<int32_t>((color >> 16) & 0xFF));
  return Emit(out, text);
}

// --- the list -------------------------------------------------------------

void CRtfFormatList::Clear() {
  for (CRtfFormatEntry* entry : m_entries) delete entry;
  m_entries.clear();
  m_undefinedBefore.assign(1, 0);
  m_colors.clear();
  m_byKey.clear();
  m_firstOfColor.clear();
  m_liveColors = false;
}

int32_t CRtfFormatList::UndefinedColorsBefore(int32_t position) const {
  if (position <= 0) return 0;
  if (position > Count()) position = Count();
  if (!m_liveColors) return m_undefinedBefore[static_cast<size_t>(position)];
  int32_t undefined = 0;
  for (int32_t i = 0; i < position; ++i)
    if (!IsColorDefined(m_entries[static_cast<size_t>(i)]->GetColor())) ++undefined;
  return undefined;
}

int32_t CRtfFormatList::FindEqual(ITextFormatProperties* format, uint64_t key) const {
  auto it = m_byKey.find(key);
  if (it == m_byKey.end()) return -1;
  for (int32_t position : it->second)
    if (m_entries[static_cast<size_t>(position)]->IsEqual(format) == 1) return position;
  return -1;
}

int32_t CRtfFormatList::FindColor(uint32_t color) const {
  auto it = m_firstOfColor.find(color);
  return it != m_firstOfColor.end() ? it->second : -1;
}

int32_t CRtfFormatList::Append(ITextFormatProperties* format) {
  if (Count() >= m_entryLimit || Count() == INT32_MAX) return -1;
  CRtfFormatEntry* entry = new (std::nothrow) CRtfFormatEntry;
  if (entry == nullptr) return -1;
  entry->Assign(format);
  const int32_t position = Count();
  const uint64_t key = EqualityKey(entry);
  const uint32_t color = entry->GetColor();
  const bool live = TakesColorFromContainer(entry);
  std::vector<int32_t>* bucket = nullptr;
  try {
    // Everything that may run out of memory happens before the list
    // changes; what follows cannot fail.
    MakeRoomForOne(m_entries);
    MakeRoomForOne(m_undefinedBefore);
    MakeRoomForOne(m_colors);
    bucket = &m_byKey[key];
    MakeRoomForOne(*bucket);
    if (!live && !m_liveColors) m_firstOfColor.emplace(color, position);  // keeps an earlier one
  } catch (const std::bad_alloc&) {
    delete entry;
    return -1;
  }
  m_entries.push_back(entry);
  m_undefinedBefore.push_back(m_undefinedBefore.back() + (IsColorDefined(color) ? 0 : 1));
  m_colors.push_back(color);
  bucket->push_back(position);
  if (live) m_liveColors = true;
  return position;
}

int32_t FindOrAddFormatEntry(CRtfFormatList* list, ITextFormatProperties* format, bool byColor) {
  if (list == nullptr || format == nullptr) return -1;
  if (!byColor) {
    int32_t position = list->FindEqual(format, EqualityKey(format));
    return position >= 0 ? position : list->Append(format);
  }

  // By colour the answer is the entry's place in the colour table, which
  // keeps only the first of the entries without a defined colour.
  const uint32_t color = format->GetColor();
  int32_t position = -1;
  int32_t undefined = 0;  // entries without a defined colour up to the match
  if (list->m_liveColors) {
    for (int32_t i = 0; i < list->Count() && position < 0; ++i) {
      uint32_t c = list->m_entries[static_cast<size_t>(i)]->GetColor();
      if (!IsColorDefined(c)) ++undefined;
      if (c == color) position = i;
    }
  } else {
    position = list->FindColor(color);
    if (position >= 0) {
      undefined = list->m_undefinedBefore[static_cast<size_t>(position)] +
                  (IsColorDefined(list->m_colors[static_cast<size_t>(position)]) ? 0 : 1);
    } else {
      undefined = list->m_undefinedBefore.back();
    }
  }
  if (position < 0) {
    position = list->Append(format);
    if (position < 0) return -1;
  }
  return position - (undefined > 1 ? undefined - 1 : 0);
}

}  // namespace vl
