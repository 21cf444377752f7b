// RTF format entries: text formats that write themselves as RTF font-table
// entries, colour-table entries and character-format control words, and the
// list that collects them for a document's font and colour tables.
//
// One list serves both tables. The font table is written from every entry in
// list order (the font number is the position). The colour table is written
// from the entries whose colour is defined plus the first entry whose colour
// is not (the automatic colour), so an entry added for its colour also gets a
// font number and an entry added for its font may take a colour-table place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "richtext/text_format.h"

namespace vl {

// Where the RTF writers put their text: the export driver's file stream, or
// a string. The text is handed over as it stands, never used as a format.
struct IRtfOutput {
  // Writes `length` units of text; non-zero when everything was written.
  virtual int32_t WriteText(const char16_t* text, int32_t length) = 0;
};

// An IRtfOutput that collects the text in memory.
class CRtfStringOutput : public IRtfOutput {
 public:
  int32_t WriteText(const char16_t* text, int32_t length) override;
  const std::u16string& Text() const { return m_text; }
  void Clear() { m_text.clear(); }

 private:
  std::u16string m_text;
};

// A text format that writes itself as RTF. It adds no field to CTextFormat;
// its writing operations follow the format's own in this order. Each answers
// the answer of the write, or 1 when it had nothing to write; 0 when the text
// could not be built or written.
class CRtfFormatEntry : public CTextFormat {
 public:
  // "\<name><index> " when the colour is defined (a COLORREF or the
  // explicitly-undefined marker); nothing otherwise, and nothing for a
  // negative index (a reference that could not be had).
  virtual int32_t WriteControlWord(IRtfOutput* out, const char16_t* name, int32_t index);
  // "{\f<index>[\fcharset<n>] <face>}", the face escaped for RTF; the
  // character-set word only for a character set above 1 other than 65001.
  virtual int32_t WriteFontEntry(IRtfOutput* out, int32_t index);
  // "\f<font>", "\rtlch", "\fs<2 x size>", "\b", "\ul", "\i", "\strike", in
  // this order, each when it applies, then one space. A negative font index
  // writes no "\f" word.
  virtual int32_t WriteCharFormat(IRtfOutput* out, int32_t fontIndex);
  // "\red<r>\green<g>\blue<b>;" when the colour is defined, " ;" (the
  // automatic colour) when not. The explicitly-undefined marker counts as
  // defined and is written as red 253, green 255, blue 255.
  virtual int32_t WriteColorEntry(IRtfOutput* out);
  // WriteControlWord with "cf" / "brdrcf".
  virtual int32_t WriteColorWord(IRtfOutput* out, int32_t index);
  virtual int32_t WriteBorderColorWord(IRtfOutput* out, int32_t index);
};

// A face as it may stand in an RTF font table: "{", "}" and "\" escaped,
// units U+FF80-U+FFFF (bytes widened by the tokenizer) written back as
// "\'hh"; every other unit as it is. Answers false when memory ran out.
bool AppendEscapedFace(std::u16string& out, const char16_t* face);

// The format list of a document: the entries in order, owned by the list,
// with indexes beside them so that finding an equal entry, or the first entry
// of a colour, does not walk the list.
class CRtfFormatList {
 public:
  // The most entries a list holds unless told otherwise.
  static constexpr int32_t kDefaultEntryLimit = 1 << 20;

  CRtfFormatList() = default;
  CRtfFormatList(const CRtfFormatList&) = delete;
  CRtfFormatList& operator=(const CRtfFormatList&) = delete;
  ~CRtfFormatList() { Clear(); }

  int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
  // The entry at index, or null outside 0..Count()-1.
  CRtfFormatEntry* At(int32_t index) const {
    return index >= 0 && index < Count() ? m_entries[static_cast<size_t>(index)] : nullptr;
  }
  // Deletes every entry.
  void Clear();

  // Entries whose colour is not defined among the first `position` entries.
  int32_t UndefinedColorsBefore(int32_t position) const;

  // The most entries the list takes; a format that would go beyond it is
  // treated like one for which memory ran out.
  void SetEntryLimit(int32_t limit) { m_entryLimit = limit; }
  int32_t EntryLimit() const { return m_entryLimit; }

 private:
  friend int32_t FindOrAddFormatEntry(CRtfFormatList* list, ITextFormatProperties* format, bool byColor);

  // Position of the first entry equal to format (IsEqual), or -1.
  int32_t FindEqual(ITextFormatProperties* format, uint64_t key) const;
  // Position of the first entry whose colour is `color`, or -1.
  int32_t FindColor(uint32_t color) const;
  // Appends a copy of format; its position, or -1 (nothing added) when
  // memory ran out or the list is full.
  int32_t Append(ITextFormatProperties* format);

  std::vector<CRtfFormatEntry*> m_entries;
  // m_undefinedBefore[i]: entries without a defined colour among the first i.
  std::vector<int32_t> m_undefinedBefore{0};
  // Colour of each entry as it was read when the entry was added.
  std::vector<uint32_t> m_colors;
  // Entries by the hash of the properties that equal formats share, each
  // with its positions in increasing order.
  std::unordered_map<uint64_t, std::vector<int32_t>> m_byKey;
  // The first entry of each colour.
  std::unordered_map<uint32_t, int32_t> m_firstOfColor;
  // Set once an entry takes its colour from a colour container: such a
  // colour may read differently later, so colour lookups walk the list.
  bool m_liveColors = false;
  int32_t m_entryLimit = kDefaultEntryLimit;
};

// The index of format in the list, adding a copy at the end when no entry
// matches. Without byColor an entry matches when IsEqual answers 1 and the
// answer is its position. With byColor an entry matches when its colour
// value equals the format's (all undefined colours being equal) and the
// answer is the entry's index in the colour table written from the list.
// Answers -1, adding nothing, for a null list or format and when memory for
// a new entry cannot be had.
int32_t FindOrAddFormatEntry(CRtfFormatList* list, ITextFormatProperties* format, bool byColor);

}  // namespace vl
