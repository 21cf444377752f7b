// CRtfHtmlWriterBase: the RTF interpretation of the RTF-to-HTML writer.
//
// A sink of the RTF tokenizer. It keeps the font and colour tables, the
// current paragraph format and the character format twice: as last written
// into the markup and as the next character needs it. Format changes are
// written lazily, just before the next character (BeforeChar) or at a group
// end; paragraphs open at the first character after their start. Every
// piece of markup and text goes through WriteText, which a derived class
// implements: CRtfHtmlWriter collects it into a tag tree, the RTF layout
// sink writes nothing and builds layout nodes from the format state, which
// stays valid for every character.
//
// Text bytes are written as HTML: the markup characters and a few Latin
// letters as entities, other bytes above 127 as numeric references, and a
// run of blanks as blanks alternating with "&nbsp;". Bytes of a font with a
// character set (and of a font without one when the document names a code
// page other than 1252) are collected and converted in that code page first.
// Attribute values that come from the document (faces, link targets) are
// escaped, so the document cannot break out of an attribute.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "convert/html_control_words.h"
#include "convert/html_tag_tree.h"
#include "foundation/dyn_array.h"
#include "foundation/linked_list.h"
#include "foundation/plain_string.h"
#include "foundation/stream_holder.h"
#include "richtext/rtf_sink.h"
#include "richtext/rtf_state.h"

namespace vl {

class CRtfHtmlWriterBase;

// Characters of a font name, the terminator included.
inline constexpr int32_t kHtmlFontNameSize = 34;
// Characters of the default face, the terminator included.
inline constexpr int32_t kHtmlDefaultFaceSize = 32;

struct HtmlFontEntry {
  char16_t name[kHtmlFontNameSize];  // decoded in the font's code page, at most 33 characters
  int32_t number;                    // the N of \fN
  int32_t charset;                   // from \fcharset, 0 when none
  int32_t charsetGiven;              // 1 when the entry had \fcharset
};

enum HtmlAlignment : int32_t {
  kHtmlAlignNone = 0,
  kHtmlAlignRight = 1,
  kHtmlAlignLeft = 2,
  kHtmlAlignCenter = 3,
  kHtmlAlignJustify = 4,
};

struct HtmlCharState {
  // As last written into the markup.
  int32_t wUnderline = 0;
  int32_t wItalic = 0;
  int32_t wBold = 0;
  int32_t wStrike = 0;
  int32_t wSizeClass = 3;    // HTML size 1 to 7
  int32_t wHalfPoints = 0;   // 0: no size given
  int32_t wColor = 0;        // 0xRRGGBB
  int32_t wBackground = -1;  // 0xRRGGBB, -1 none
  char16_t wFace[kHtmlFontNameSize] = {};  // written by CommitCharFormat only
  int32_t wVertical = 0;     // 0 normal, 1 superscript, 2 subscript
  int32_t wLineSpacing = 0;
  int32_t wLineMultiple = 0;
  int32_t wSpaceBefore = 0;
  int32_t wSpaceAfter = 0;
  // As the next character needs it.
  int32_t underline = 0;
  int32_t italic = 0;
  int32_t bold = 0;
  int32_t strike = 0;
  int32_t vertical = 0;
  int32_t lineSpacing = 0;
  int32_t lineMultiple = 0;
  int32_t spaceBefore = 0;
  int32_t spaceAfter = 0;
  int32_t sizeClass = 3;
  int32_t halfPoints = 0;
  int32_t color = 0;
  int32_t background = -1;
  // The name of the selected font, the writer's default face after \plain,
  // or "" (never null).
  const char16_t* face = u"";
  CRtfHtmlWriterBase* owner = nullptr;
  int32_t wLink = 0;
  int32_t link = 0;
  CPlainString linkTarget;
};

struct HtmlParagraphState {
  int32_t alignment = kHtmlAlignNone;
  int32_t listItemOpen = 0;   // the open paragraph is a list item
  int32_t listItemNext = 0;   // set by \pntext: the next paragraph is one
  int32_t leftSet = 0;
  int32_t rightSet = 0;
  int32_t firstSet = 0;
  int32_t left = 0;           // pixels
  int32_t right = 0;
  int32_t first = 0;
  HtmlCharState* chars = nullptr;
  CRtfHtmlWriterBase* owner = nullptr;
  int32_t inTable = 0;        // set only by a derived sink's table events
  CDynArrayOf<int32_t> tabStops{1};  // twips, from \tx
};

class CRtfHtmlWriterBase : public IRtfSink {
 public:
  CRtfHtmlWriterBase(const CRtfHtmlWriterBase&) = delete;
  CRtfHtmlWriterBase& operator=(const CRtfHtmlWriterBase&) = delete;
  virtual ~CRtfHtmlWriterBase();

  // IRtfSink
  int32_t Begin() override;
  int32_t SetOutputFileName(const char16_t* name) override;
  int32_t OnChar(int32_t ch) override;
  int32_t OnUnicodeChar(char16_t ch) override;
  int32_t End() override;
  int32_t OnControlSymbol(int32_t ch) override;
  int32_t OnControlWord(const char* name, int32_t parameter, int32_t hasParameter) override;
  int32_t SetState(RtfState* state) override;
  int32_t OnGroupEnd(const RtfState* restored) override;
  int32_t OnColorTableEntryEnd() override;
  int32_t OnFontTableEntryEnd(const char16_t* text) override;
  int32_t SetBackgroundColor(int32_t color) override;
  int32_t OnHyperlink(const char16_t* target) override;
  int32_t BeforeChar() override;
  int32_t WriteMarkup(const char16_t* text) override;
  int32_t OnPictureData(const char* data, int32_t length, int64_t position) override;

  // The writer's own operations.
  // Pending bytes are converted in code page 1252 whatever the character set.
  virtual void SetAnsiText(int32_t on);
  // "&#151;" for emdash, "&#150;" for endash, "&#39;" for rquote (indexes
  // of HtmlControlWords), and the characters of lquote, ldblquote,
  // rdblquote and bullet (HtmlTypographicWord) through WriteCountedText; 3
  // for any other index.
  virtual int32_t WriteSpecialChar(int32_t wordIndex);
  // Where every piece of markup and text goes: one tag or one text a call.
  // 1 when written (or deliberately not), 0 when it could not be.
  virtual int32_t WriteText(const char16_t* text) = 0;
  // An opening tag the writer makes again and again (a font tag kept for
  // its format), with the key kept beside the writer's copy of it: what
  // WriteText(tag) does. A class that collects the markup in a tag tree
  // hands the key over with the tag.
  virtual int32_t WriteKeptTag(const char16_t* tag, HtmlTagKey& key);
  virtual void CloseOpenParagraph();
  // 1 when the text was written or skipped, 3 when WriteText failed.
  virtual int32_t WriteCountedText(const char16_t* text);
  // The tabs met since the last character, eight "&nbsp;" each. Before a
  // character within a paragraph, BeforeChar asks for them only when
  // pendingTabs is not 0.
  virtual int32_t WritePendingTabs();
  // The next character opens a new paragraph.
  virtual void MarkParagraphEnd(int32_t wordIndex);
  // Converts the collected bytes and writes their characters.
  virtual void FlushPendingBytes();

  // The HTML size class (1 to 7) of a size in half-points.
  static int32_t FontSizeClass(int32_t halfPoints);

 protected:
  CRtfHtmlWriterBase();

  // The written form of one text byte (charset 0).
  int32_t WriteChar(int32_t ch);
  // Whether the next character needs a format change written first.
  bool FormatChangePending();
  // Appends to out the written form of the bytes, as WriteChar would give
  // them one by one, and answers how many were done: all of them, or up to
  // the first whose form would be markup (an ASCII byte that the host's
  // code page makes a "<"); characters: how many of those done are
  // characters of the text (neither zeros nor line ends). Only for bytes
  // that are written as they come: no fallback to drop, no bytes collected
  // for a conversion. Throws std::bad_alloc.
  size_t AppendEscapedBytes(const uint8_t* bytes, size_t n, std::u16string& out, size_t& characters);
  // A character from a conversion or a \u: 1 to 127 as a text byte, others
  // as themselves; 0 is never written.
  int32_t WriteConvertedChar(char16_t ch);

  void SelectFont(int32_t number);
  void SetTextColor(int32_t index);
  void SetBackColor(int32_t index);
  void SetCharFlag(int32_t wordIndex, bool on);
  void ResetParagraph();
  void AddTabStop(int32_t twips);
  void OpenParagraph();
  void CloseParagraph();
  void WriteFontChange();
  void WriteFontTag();
  void WriteStyledFontTag();
  void OpenStyleTags();
  void CloseStyleTags();
  void CommitCharFormat();
  void ResetCharFormat();

  // The code page the collected bytes of the current font are converted in.
  uint32_t PendingCodePage() const;
  // The code page of a font's character set; the document's code page for
  // a set without one.
  uint32_t CodePageOfCharset(int32_t fontCharset) const;
  // Whether text bytes are collected for conversion instead of written.
  bool CollectsBytes() const;
  // The closing tag of the open font element: a link tag when one was written.
  const char16_t* OpenFontClose() const;

  // The state the tokenizer hands over; before that, a state of our own.
  RtfState& St() { return *state; }

  CPlainString outputName;
  CStreamHolder output;
  RtfState* state = nullptr;
  CDynArrayOf<uint32_t> colors{8};  // the colour table, 0xRRGGBB, in order of definition
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
  CLinkedList fonts{sizeof(HtmlFontEntry)};  // HtmlFontEntry, in order of definition
  int32_t definingFont = 0;
  int32_t screenDpi = 96;
  int32_t paragraphPending = 0;
  HtmlParagraphState para;
  HtmlCharState chars;
  int32_t fontNumber = -1;
  int32_t pendingTabs = 0;
  int32_t spaceRun = 0;
  int32_t charset = 0;
  std::string pendingBytes;  // text bytes waiting for conversion
  int32_t ansiText = 0;
  int32_t defaultTab = 0;
  int32_t decimalTab = 0;
  // Fallback bytes of a \u still to drop (the \uc count of its group).
  int32_t skipNextChar = 0;
  int32_t ansiCodePage = 0;  // set to 1252 by \ansicpg
  char16_t defaultFace[kHtmlDefaultFaceSize] = {};

  // The code page \ansicpg named (0: none or 1252); bytes of fonts without
  // \fcharset are converted in it.
  uint32_t documentCodePage = 0;
  // The selected font had \fcharset; 0 before a font is selected.
  int32_t fontHasCharset = 0;

  // Converts units that each carry one byte (RtfUnitToByte) from the code
  // page into out: every byte is converted, and a byte that has no
  // character there becomes U+FFFD; without a converter for the code page
  // the bytes keep their 1252 meaning.
  void DecodeBytes(const std::u16string& units, uint32_t codePage, std::u16string& out) const;

 private:
  void AddFontEntry(const char16_t* text);
  // FlushPendingBytes when there are bytes.
  void ConvertPendingBytes();
  // What the host's code page makes of a byte below 128.
  char16_t HostCharOfAscii(uint8_t b);
  // Whether the pending face differs from the written one.
  bool FaceDiffers();
  // Whether the font tag, or only the style tags, would be written anew.
  bool FontDiffers();
  bool StyleDiffers() const;
  struct FontTag;
  // The font tag made before for the pending format (links aside), or null.
  FontTag* KnownFontTag();
  // Keeps the font tag in m_tag for the pending format (null: not kept).
  FontTag* KeepFontTag();
  // Writes the font tag in m_tag, through its kept copy when there is one.
  void WriteNewFontTag(FontTag* kept);
  int32_t UnicodeFallbackCount() const;
  void SetUnicodeFallbackCount(int32_t count);

  RtfState m_ownState = InitialRtfState();
  int32_t m_definingCharsetGiven = 0;
  bool m_writingConverted = false;
  // The first font entry of each number, for SelectFont.
  std::unordered_map<int32_t, HtmlFontEntry*> m_fontIndex;
  // \uc counts by group depth (innermost last); 1 when none is set.
  struct UcLevel {
    int32_t depth;
    int32_t count;
  };
  std::vector<UcLevel> m_ucLevels;
  // The host code page's characters for the bytes below 128, made at the
  // first text byte (0: not yet).
  uint32_t m_asciiCodePage = 0;
  char16_t m_asciiChars[128] = {};
  // The face text that chars.wFace is a copy of (null: none known). Font
  // names do not change once in the table, so while chars.face points at
  // this text the faces are equal without a comparison.
  const char16_t* m_wFaceOf = nullptr;
  // The tag being put together, kept for its room.
  std::u16string m_tag;
  // The last font tags made, by the format they were made for: a document
  // returns to the same few formats over and over. The face is a font name
  // (or the default face), which does not change once in the table.
  struct FontTag {
    const char16_t* face = nullptr;  // null: free
    int32_t halfPoints = 0;
    int32_t color = 0;
    int32_t background = 0;
    std::u16string tag;
    HtmlTagKey key;
  };
  std::array<FontTag, 8> m_fontTags;
  size_t m_nextFontTag = 0;
  // The keys of the fixed tags of paragraphs and styles.
  enum StyleKey { kKeyDiv, kKeyLi, kKeyB, kKeyU, kKeyI, kKeyS, kKeySup, kKeySub, kStyleKeys };
  std::array<HtmlTagKey, kStyleKeys> m_styleKeys{};
};

}  // namespace vl
