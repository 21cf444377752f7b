// CHTMLScanner: cuts HTML bytes into the tokens of the HTML grammar.
//
// The scanner works with start conditions: INITIAL between tags, AFTER_LT
// just after the "<" of a tag, IN_TAG among attributes, AFTER_EQ in an
// unquoted value after "=", IN_QUOTES inside a quoted value (in double
// quotes, or in single quotes right after "="), read whole. In each
// condition the longest match wins. Bytes are read through ReadInput in
// chunks of at most 8192 bytes into a buffer of 16384 bytes that doubles
// whenever a token does not fit, so a token may be as long as the input.
//
// Every byte is looked at a bounded number of times: an unquoted value that
// runs into ">" is given back and scanned again as attributes, and the
// scanner remembers where such a value ended so that the values found while
// scanning it again are given back at once instead of being gathered anew.
//
// The token text is zero-terminated inside the buffer and stays valid until
// the next NextToken. Growing the buffer throws std::bad_alloc when memory
// runs out.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vl {

class CMemoryReader;

class CHTMLScanner {
 public:
  // Token numbers.
  static constexpr int32_t kEndOfInput = 0;
  static constexpr int32_t kEquals = '=';
  static constexpr int32_t TOK_STARTTAG = 258;              // the "<" that opens a tag
  static constexpr int32_t TOK_ENDTAG = 259;                // ">" or "/>"
  static constexpr int32_t TOK_COMMENTAIRES = 260;          // "<!--" ... "-->"
  static constexpr int32_t TOK_TEXT = 261;                  // text, names, unquoted values
  static constexpr int32_t TOK_TEXT_ENTRE_GUILLEMETS = 262; // a quoted value, no quotes

  enum StartCondition : int32_t { INITIAL, AFTER_LT, IN_TAG, AFTER_EQ, IN_QUOTES };

  static constexpr size_t kInitialBufferSize = 16384;
  static constexpr size_t kReadChunk = 8192;

  explicit CHTMLScanner(CMemoryReader* input = nullptr);
  CHTMLScanner(const CHTMLScanner&) = delete;
  CHTMLScanner& operator=(const CHTMLScanner&) = delete;
  virtual ~CHTMLScanner();

  // Reads `input` from where it stands, in INITIAL, with nothing buffered.
  // The line counter and the script flag are left to the caller.
  virtual void Restart(CMemoryReader* input);
  // The next token number; its text in TokenText() / TokenLength().
  virtual int32_t NextToken();
  // Reads up to n bytes of input into destination; 0 at the end.
  virtual size_t ReadInput(char* destination, size_t n);

  const char* TokenText() const { return m_tokenText; }
  size_t TokenLength() const { return m_tokenLength; }
  // The token's bytes hold a zero byte (only a quoted value can).
  bool TokenHasZero() const { return m_tokenHasZero; }
  StartCondition Condition() const { return m_condition; }
  CMemoryReader* Input() const { return m_input; }
  size_t BufferCapacity() const { return m_capacity; }

  int32_t LineNumber() const { return m_lineNumber; }
  void SetLineNumber(int32_t line) { m_lineNumber = line; }
  // Adds lines, saturating at INT32_MAX.
  void AddLines(size_t lines);

  // 1 between a SCRIPT start tag name and the next /SCRIPT tag name; while
  // it is set, a "<" opens a tag only when "</SCRI" (any case) starts there.
  int32_t InScript() const { return m_inScript; }
  void SetInScript(int32_t inScript) { m_inScript = inScript; }

 private:
  int Peek(size_t offset) {
    return m_pos + offset < m_end ? static_cast<unsigned char>(m_buffer[m_pos + offset])
                                  : PeekSlow(offset);
  }
  int PeekSlow(size_t offset);
  bool Fill();
  void Grow();
  size_t NameTail(size_t offset);
  bool LowerEquals(const char* lower, size_t length);

  int32_t Emit(int32_t token, size_t end);
  int32_t Emit(int32_t token) { return Emit(token, m_pos); }
  int32_t EndOfInput();
  void RestoreHeldByte();

  // Each answers a token, or -1 when it consumed bytes without one.
  int32_t ScanInitial(int c);
  int32_t ScanComment();
  int32_t ScanAfterLt(int c);
  int32_t ScanInTag(int c);
  int32_t ScanAfterEq();
  int32_t ScanInQuotes();

  CMemoryReader* m_input;
  StartCondition m_condition = INITIAL;
  int32_t m_lineNumber = 1;
  int32_t m_inScript = 0;
  char m_closingQuote = '"';  // the quote that ends the value read in IN_QUOTES

  const char* m_tokenText;
  size_t m_tokenLength = 0;
  bool m_tokenHasZero = false;

  char* m_buffer = nullptr;  // m_capacity bytes plus two end bytes
  size_t m_capacity = 0;
  size_t m_start = 0;        // start of the token being matched
  size_t m_pos = 0;          // next byte to look at
  size_t m_end = 0;          // end of the bytes read
  uint64_t m_base = 0;       // input offset of m_buffer[0]
  bool m_atEnd = false;      // ReadInput answered 0
  uint64_t m_giveBackEnd = 0;  // input offset where the last given-back value ended

  size_t m_heldIndex = 0;    // where the token's terminator stands in for a byte
  char m_heldByte = 0;
  bool m_holding = false;
};

}  // namespace vl
