// CRtfCopyFilter: a sink of the RTF tokenizer that copies a range of the
// characters of one RTF text, with the formatting that applies to them, as
// RTF to be embedded in another document.
//
// The target document keeps one format list for its font and colour tables.
// The filter adds the source's fonts and colours to that list and renumbers
// every font and colour reference of the copied text into it; the source's
// tables themselves, its stylesheet, information and pictures, and the
// document words "rtf" and "viewkind" are not copied.
//
// Characters are counted over the whole source text: every text byte but CR
// and LF, every hexadecimal character, the words "tab", "par", "emdash",
// "endash", "cell", "rquote" and "u", and the control symbols that stand for
// text ("\{", "\}", "\\", "\~", "\_", and a backslash before CR or LF). A
// "\uN" and the fallback bytes that follow it ("\ucN" of its group) are one
// character, and so are the two bytes of a double-byte character in the
// current font's code page: the range edges never split them. Before the
// range only formatting is written, after it only group braces and the
// remaining control symbols.
//
// Font references ("\f", "\af", "\deff") are renumbered into the target's
// font table; a "\deff" that precedes the source's font table is written
// once the table is read. A source font of character set 0 matches a target
// face without a character set, which is written the same way.
//
// Groups are opened lazily: the opening brace of a source group is written
// only when something happens in it, and a closing brace only for a group
// whose opening brace was written, so the copy is always balanced.
//
// Use: construct with the range, SetTargetList, add the filter as the
// tokenizer's only sink, run the tokenizer over the source, take GetOutput.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/dyn_array.h"
#include "richtext/rtf_format_entry.h"
#include "richtext/rtf_sink.h"

namespace vl {

class CRtfCopyFilter final : public IRtfSink {
 public:
  // The range: characters from `start`, `length` of them when hasLength is
  // non-zero, else to the end of the text.
  CRtfCopyFilter(uint32_t start, int32_t hasLength, uint32_t length);
  CRtfCopyFilter(const CRtfCopyFilter&) = delete;
  CRtfCopyFilter& operator=(const CRtfCopyFilter&) = delete;
  ~CRtfCopyFilter();

  // IRtfSink
  int32_t Begin() override { return 1; }
  int32_t SetOutputFileName(const char16_t*) override { return 1; }
  int32_t OnChar(int32_t ch) override;
  int32_t OnUnicodeChar(char16_t) override { return 1; }
  int32_t End() override;
  int32_t OnControlSymbol(int32_t ch) override;
  int32_t OnControlWord(const char* name, int32_t parameter, int32_t hasParameter) override;
  int32_t SetState(RtfState* state) override;
  int32_t OnGroupEnd(const RtfState* restored) override;
  int32_t OnColorTableEntryEnd() override;
  int32_t OnFontTableEntryEnd(const char16_t* text) override;
  int32_t SetBackgroundColor(int32_t) override { return 1; }
  int32_t OnHyperlink(const char16_t*) override { return 1; }
  int32_t BeforeChar() override { return 1; }
  int32_t WriteMarkup(const char16_t*) override { return 0; }
  int32_t OnPictureData(const char*, int32_t, int64_t) override { return 1; }

  // The filter's own operations, in this order after the sink's.
  // Forgets the state, the target list, the colour being read, the open
  // groups, the counter and the range (the whole text); the maps and the
  // output are kept.
  virtual void Reset();
  // Writes "{" for the group being read, unless it is written already.
  virtual void OpenGroup();
  // 1 when the current character is in the range.
  virtual int32_t InRange();
  virtual void DeleteThis() { delete this; }
  virtual void SetTargetList(CRtfFormatList* list) { m_target = list; }
  // The RTF written so far; "" when nothing was written.
  virtual const char16_t* GetOutput() { return m_output.c_str(); }

  size_t OutputLength() const { return m_output.size(); }
  // Memory ran out while copying: the parse was stopped and the output is
  // incomplete.
  bool Failed() const { return m_failed; }
  // Characters counted so far.
  uint32_t Counter() const { return m_counter; }
  // Depth of the innermost group whose opening brace was written, 0 for none.
  int32_t CopiedDepth() const { return m_openDepths.IsEmpty() ? 0 : m_openDepths[m_openDepths.Count() - 1]; }
  // Target indexes of the source's colours and fonts, by source number.
  const CDynArrayOf<int32_t>& ColorMap() const { return m_colorMap; }
  const CDynArrayOf<int32_t>& FontMap() const { return m_fontMap; }

 private:
  RtfState& State() { return *m_state; }
  bool InTable() const;
  void OpenGroupIfNeeded();
  void Count();
  // The target index of source number n in a map; -1 when there is none.
  static int32_t Lookup(const CDynArrayOf<int32_t>& map, int32_t n);
  bool AppendToMap(CDynArrayOf<int32_t>& map, int32_t value);
  bool Append(const char16_t* text);
  bool Append(char16_t c);
  bool AppendHexByte(uint8_t b);
  // "\name" with the parameter renumbered into the target's tables, or
  // nothing for a reference the maps do not hold.
  bool AppendWord(const char* name, int32_t parameter, int32_t hasParameter);
  // "\name" with the value as it is.
  bool AppendWordAsIs(const char* name, int32_t value, int32_t hasParameter);
  int32_t Fail();
  // Whether b opens a double-byte character in the current font.
  bool IsLeadByte(uint8_t b) const;
  // Writes a text byte as it stands in the source.
  void AppendTextByte(uint8_t b);

  // A value set inside a group, which holds until that group closes.
  struct Scoped {
    int32_t depth;
    int32_t value;
  };
  void SetScoped(std::vector<Scoped>& values, int32_t value);
  static int32_t ScopedValue(const std::vector<Scoped>& values, int32_t none);
  void EndScopes(std::vector<Scoped>& values);

  std::u16string m_output;
  RtfState m_detached;  // read and written while no tokenizer state is given
  RtfState* m_state = &m_detached;
  CRtfFormatList* m_target = nullptr;
  CDynArrayOf<int32_t> m_colorMap;
  CDynArrayOf<int32_t> m_fontMap;
  int32_t m_colorPending = 1;
  uint8_t m_red = 0;
  uint8_t m_green = 0;
  uint8_t m_blue = 0;
  int32_t m_fontCharset = 1;  // \fcharset of the font-table entry being read
  CDynArrayOf<int32_t> m_fontCharsets;  // \fcharset of each source font (1: none), by number
  uint32_t m_documentCodePage = 0;      // \ansicpg of the source, 0 none
  int32_t m_defaultFont = -1;           // \deff of the source, -1 none
  bool m_deffPending = false;           // a \deff to write once the font table is read
  std::vector<Scoped> m_fonts;          // the body's \f, innermost group last (-1: \plain)
  std::vector<Scoped> m_fallbackCounts; // \uc, innermost group last
  int32_t m_fallbackLeft = 0;           // fallback bytes of the last \u still to come
  bool m_fallbackWritten = false;       // ... written with it (the \u was in the range)
  bool m_trailPending = false;          // the next byte ends a double-byte character
  bool m_trailWritten = false;          // ... whose first byte was written
  mutable uint32_t m_leadCodePage = 0;  // the code page IsLeadByte looked at last
  mutable bool m_leadPageIsDoubleByte = false;
  // Depths of the groups whose opening brace was written, innermost last.
  CDynArrayOf<int32_t> m_openDepths;
  uint32_t m_counter = 0;
  uint32_t m_start;
  int32_t m_hasLength;
  uint32_t m_length;
  bool m_failed = false;
};

}  // namespace vl
