// The streaming RTF tokenizer.
//
// It reads RTF byte by byte, keeps a stack of per-group states and reports
// groups, control words, control symbols and text bytes to an ordered list of
// sinks (IRtfSink). It knows almost no RTF vocabulary of its own: the sinks
// decide what a word means and switch the tokenizer into its skip and special
// readings through the shared state record (RtfState). Built in are only the
// groups, the skipping of "\*" destinations, colour-table and font-table
// entries, hexadecimal picture data, hexadecimal characters, the binary data
// of "\binN" and the target of a HYPERLINK field instruction.
//
// Every user follows one order: construct, AddSink, give the input once,
// Begin, Run (only when Begin answered 1), End (only when Run answered 1),
// destroy. The tokenizer does not own its sinks. CRtfTextTokenizer reads
// bytes in memory, CRtfFileTokenizer a file in chunks.
//
// Hostile input never crashes or hangs the tokenizer: open groups are capped
// at kRtfMaxOpenGroups, parameters saturate, the memory it holds is bounded
// by a limit, and every failure leaves a reason in FailReason().
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ref_string.h"
#include "richtext/rtf_sink.h"
#include "richtext/rtf_state.h"

namespace vl {

// Open groups (and state levels asked for by control words) allowed at once.
inline constexpr int32_t kRtfMaxOpenGroups = 100000;
// Letters of a control word name, characters of its parameter (sign included).
inline constexpr int32_t kRtfMaxWordLetters = 32;
inline constexpr int32_t kRtfMaxParameterChars = 12;
// The longest picture data: the largest count a string of the component holds.
inline constexpr uint32_t kRtfStringLimit = kRefStringCountLimit - 1;

// Why Begin or Run answered 0.
enum class RtfFail : int32_t {
  None = 0,
  NoInput,                  // no input was given, or it could not be opened
  BeginRefused,             // a sink's Begin answered 0
  NotBegun,                 // Run without a successful Begin
  ReadError,                // the input could not be read
  WordTooLong,              // a control word of more than 32 letters
  ParameterTooLong,         // a parameter of more than 12 characters
  WordUnclaimed,            // no sink claimed a control word
  WordRefused,              // a sink answered 3 to a control word
  SymbolRefused,            // a sink answered 0 to a control symbol
  CharUnconsumed,           // no sink consumed a text byte
  GroupEndRefused,          // a sink answered 0 to a closing brace
  TooDeep,                  // more than kRtfMaxOpenGroups open groups
  OutOfMemory,              // memory for states, collected text or picture data ran out
  TooLarge,                 // picture data beyond the string limit
};

// The reason's name, as the diagnostics print it ("TooDeep").
const char* RtfFailName(RtfFail reason);

class CRtfTokenizer {
 public:
  CRtfTokenizer();
  CRtfTokenizer(const CRtfTokenizer&) = delete;
  CRtfTokenizer& operator=(const CRtfTokenizer&) = delete;
  virtual ~CRtfTokenizer();

  // Appends a sink; one that is already in the list is not added again.
  // Answers false only when memory ran out.
  bool AddSink(IRtfSink* sink);

  // 1 when the input is open and every sink has begun; else 0.
  int32_t Begin();
  // The main loop; 1 for success, 0 for failure (see FailReason).
  int32_t Run();
  // Closes the input and calls every sink's End; answers 1.
  int32_t End();

  RtfFail FailReason() const { return m_fail; }
  // Where the failure was found: the input offset, from 0, of the last byte
  // read when it was (0 when nothing was read).
  uint64_t FailOffset() const { return m_failOffset; }
  // The live state handed to the sinks.
  RtfState* State() { return &m_live; }
  // Number of saved state levels (open groups).
  int32_t SavedCount() const { return static_cast<int32_t>(m_saved.size()); }
  // Input position: bytes read so far.
  uint64_t Position() const { return m_windowPos + static_cast<uint64_t>(m_cur - m_windowBegin); }
  bool InputIsOpen() const { return m_open; }

  // The most memory the tokenizer may hold for its state stack, collected
  // text and picture data; reaching it fails the run with OutOfMemory.
  void SetMemoryLimit(size_t bytes) { m_memoryLimit = bytes; }
  // The longest picture data delivered; longer data fails with TooLarge.
  void SetPictureLimit(uint32_t bytes) { m_pictureLimit = bytes; }

 protected:
  // 1 when there is an input to open.
  virtual int32_t InputExists() = 0;
  // Opens the input and fills the first window; non-zero for success.
  virtual int32_t OpenInput() = 0;
  virtual void CloseInput() = 0;
  // Makes the next bytes of the input the window; answers false at the end
  // of the input or when a read fails (then sets m_readFailed).
  virtual bool NextWindow() = 0;

  // Sets the window of bytes being read: `n` bytes at input position `pos`.
  void SetWindow(const uint8_t* bytes, size_t n, uint64_t pos) {
    m_windowBegin = m_cur = bytes;
    m_end = bytes + n;
    m_windowPos = pos;
  }

  uint64_t m_size = 0;  // input size, taken by OpenInput
  bool m_open = false;
  bool m_readFailed = false;

 private:
  bool ReadByte(uint8_t& b) {
    if (m_cur == m_end && !NextWindow()) return false;
    b = *m_cur++;
    return true;
  }
  void PutBack() { --m_cur; }
  bool AtInputEnd() const { return Position() >= m_size; }

  bool Fail(RtfFail reason);
  // The end of the input inside a backslash sequence or a "\*" destination.
  bool InputEnded();
  void SetBoth(int32_t RtfState::*word, int32_t value) {
    m_live.*word = value;
    m_groupStartCopy.*word = value;
  }
  void ClearCollected() {
    m_collected.clear();
    m_quotes = 0;
  }

  bool SaveState();
  bool EndGroup();
  // The text of a font-table entry, kept while a group inside the entry is
  // read, and taken back when that group closes.
  bool KeepFontName();
  void RestoreFontName();
  bool Backslash();
  bool ControlWord(uint8_t first);
  bool ControlSymbol(uint8_t c);
  bool SkipDestination();
  bool SkipBinary(int64_t count);
  bool DispatchWord(const char* name, int32_t parameter, int32_t hasParameter);
  bool TextRun(uint8_t b);
  bool TextByte(uint8_t b);
  bool SpecialByte(uint8_t b);
  void EndHexChar();
  bool PictureData(uint8_t first);
  bool DeliverPicture(uint64_t position);
  bool FontNameHexDigit(uint8_t b);
  void HyperlinkRule();
  bool CollectByte(uint8_t b);
  bool Room(size_t bytesWanted) const;

  std::vector<IRtfSink*> m_sinks;
  IRtfTextRunSink* m_runSink = nullptr;  // the first sink's run operation, when it has one
  std::vector<RtfState> m_saved;   // one level per open group
  RtfState m_groupStartCopy{};     // the state when the innermost group opened
  RtfState m_live{};               // the state the sinks read and write
  std::u16string m_collected;      // bytes seen in special mode, widened with their sign
  int32_t m_quotes = 0;            // double quotes in m_collected
  int32_t m_fontHexDigits = -1;    // digits of a font name's hexadecimal character, -1 none
  bool m_fontEscape = false;       // the last control symbol was an escaped brace or backslash of a font name
  uint8_t m_fontHex[2] = {};
  struct KeptFontName {
    size_t level;       // saved states outside the inner group
    std::u16string text;
    int32_t quotes;
  };
  std::vector<KeptFontName> m_keptFontNames;  // innermost last
  std::string m_picture;           // picture data being read
  bool m_begun = false;
  RtfFail m_fail = RtfFail::None;
  uint64_t m_failOffset = 0;
  size_t m_memoryLimit = static_cast<size_t>(1) << 32;
  uint32_t m_pictureLimit = kRtfStringLimit;

  const uint8_t* m_windowBegin = nullptr;
  const uint8_t* m_cur = nullptr;
  const uint8_t* m_end = nullptr;
  uint64_t m_windowPos = 0;
};

}  // namespace vl
