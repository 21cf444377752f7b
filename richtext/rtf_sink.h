// The event interface through which the RTF tokenizer reports what it reads.
// Sixteen operations in this slot order; an implementing class adds its own
// from slot 16 on. Every answer is a signed 32-bit value; what the tokenizer
// makes of each answer is said beside the operation.
#pragma once
#include <cstdint>

#include "richtext/rtf_state.h"

namespace vl {

// Answers of IRtfSink::OnControlWord.
enum RtfWordAnswer : int32_t {
  kRtfWordNewLevel = 0,  // save a state level as an opening brace would
  kRtfWordDone = 1,      // handled, go on
  kRtfWordSkipGroup = 2, // skip the rest of the current group
  kRtfWordStop = 3,      // the parse fails
  kRtfWordNotMine = 4,   // offer the word to the next sink
};

// A unit of collected text (font-table entries, hyperlink targets) back to
// the byte of the input it came from: the tokenizer widens bytes with their
// sign, so 0x80-0xFF arrive as U+FF80-U+FFFF.
inline uint8_t RtfUnitToByte(char16_t unit) { return static_cast<uint8_t>(unit & 0xFF); }

struct IRtfSink {
  // slot 0: the parse begins; 0 stops Begin (later sinks are not asked).
  virtual int32_t Begin() = 0;
  // slot 1: the name of an output file (the tokenizer never calls it).
  virtual int32_t SetOutputFileName(const char16_t* name) = 0;
  // slot 2: one byte in the low byte of `ch`; non-zero when consumed. A text
  // byte goes to the sinks in order until one consumes it, a hexadecimal
  // character to every sink. Bytes 0x80-0xFF arrive as they are (0x80-0xFF).
  virtual int32_t OnChar(int32_t ch) = 0;
  // slot 3: one UTF-16 unit (sinks call it on themselves).
  virtual int32_t OnUnicodeChar(char16_t ch) = 0;
  // slot 4: the parse ended successfully.
  virtual int32_t End() = 0;
  // slot 5: the character after a backslash that does not start a word;
  // 0 stops the parse.
  virtual int32_t OnControlSymbol(int32_t ch) = 0;
  // slot 6: a control word: 1 to 32 letters, zero-terminated; the parameter
  // is 0 when absent. See RtfWordAnswer.
  virtual int32_t OnControlWord(const char* name, int32_t parameter, int32_t hasParameter) = 0;
  // slot 7: the tokenizer's live state, valid until the tokenizer is destroyed.
  virtual int32_t SetState(RtfState* state) = 0;
  // slot 8: a closing brace: the state about to be restored, or null when no
  // group is open; 0 stops the parse.
  virtual int32_t OnGroupEnd(const RtfState* restored) = 0;
  // slot 9: a semicolon in the colour table.
  virtual int32_t OnColorTableEntryEnd() = 0;
  // slot 10: a semicolon in the font table, with the text collected since the
  // last brace or backslash sequence, the semicolon included.
  virtual int32_t OnFontTableEntryEnd(const char16_t* text) = 0;
  // slot 11: a background colour (the tokenizer never calls it).
  virtual int32_t SetBackgroundColor(int32_t color) = 0;
  // slot 12: the target of a HYPERLINK field instruction.
  virtual int32_t OnHyperlink(const char16_t* target) = 0;
  // slot 13: a text byte (other than CR and LF) or a hexadecimal character follows.
  virtual int32_t BeforeChar() = 0;
  // slot 14: markup written by a writing sink (the tokenizer never calls it).
  virtual int32_t WriteMarkup(const char16_t* text) = 0;
  // slot 15: the data of one picture: the bytes from its first hexadecimal
  // digit up to, not including, the closing brace (zero-terminated), their
  // count, and the input position just after the first data byte.
  virtual int32_t OnPictureData(const char* data, int32_t length, int64_t position) = 0;
};

// A sink that also takes plain text a run at a time implements this beside
// IRtfSink. Its operation lives in a table of its own, after every slot of
// IRtfSink and of the sinks built on it (the writers' own operations, the
// table sink's destructor), so none of theirs moves. The tokenizer finds it
// when the sink is added; a sink without it gets every byte through
// BeforeChar and OnChar, as before.
struct IRtfTextRunSink {
  // slot 0: `count` (at least 1) text bytes read in normal mode, none of
  // them a backslash or a brace, in input order. Taking them must come to
  // the same as, byte by byte, BeforeChar (unless the byte is CR or LF) and
  // then OnChar; answers how many bytes were consumed, and a byte that is
  // not consumed fails the parse as OnChar's 0 does. The sink must leave the
  // state's mode as it is while it takes a run. Runs go to a sink only when
  // it is the tokenizer's one sink.
  virtual int32_t OnTextRun(const uint8_t* bytes, int32_t count) = 0;
};

// The default of OnTextRun: the run byte by byte through the per-character
// operations.
int32_t RtfTextRunByChars(IRtfSink& sink, const uint8_t* bytes, int32_t count);

}  // namespace vl
