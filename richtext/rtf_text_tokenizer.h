// The RTF tokenizer over bytes in memory: an RTF text given as a host string,
// bytes the caller keeps alive, or the content of a host buffer object.
// The input is given once; a second input answers 0 and changes nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/ref_string.h"
#include "hostabi/buffer_object.h"
#include "richtext/rtf_tokenizer.h"

namespace vl {

class CRtfTextTokenizer : public CRtfTokenizer {
 public:
  // UTF-16 characters converted to bytes at a time when reading a text.
  static constexpr int32_t kWindowChars = 64 * 1024;

  CRtfTextTokenizer();
  ~CRtfTextTokenizer() override;

  // Reads an RTF text: the UTF-16 text is converted to bytes in the host's
  // current code page and read with one terminating zero byte, which gives a
  // control word at the very end its delimiter. The bytes are made a window
  // at a time as they are read; they are those of the whole text converted
  // at once. Answers 1, or 0 when an input was given before or the
  // conversion failed.
  int32_t SetText(CRefString text);
  // The same for count characters of UTF-16 text the caller keeps alive
  // until the tokenizer is destroyed: the bytes are made from it directly,
  // without a copy of the text.
  int32_t SetText(const char16_t* text, int32_t count);

  // Reads the content of a buffer object (the component's or the host's).
  // A sealed buffer is read through an unsealed copy: the caller's buffer
  // keeps its state and its stored bytes. Answers 1, or 0 when an input was
  // given before, the buffer cannot be unsealed or memory ran out.
  int32_t LoadFromBuffer(hostabi::BufferObject* buffer);

  // Reads `length` bytes owned by the caller, who keeps them alive until the
  // tokenizer is destroyed; no terminator is added. Answers 1, or 0 when an
  // input was given before.
  int32_t AttachBytes(const void* data, uint32_t length);

  // The characters of a text converted at a time (at least 1); set before
  // SetText. Tests move the window's edges with it.
  void SetWindowChars(int32_t chars) { m_windowChars = chars > 0 ? chars : 1; }

 protected:
  int32_t InputExists() override { return m_hasInput ? 1 : 0; }
  int32_t OpenInput() override;
  void CloseInput() override;
  // The next piece of a text, converted; throws std::bad_alloc (which Run
  // answers with OutOfMemory) when a longer piece finds no memory.
  bool NextWindow() override;

 private:
  // Where the piece of text starting at `start` ends: about a window on, at
  // the first place after it between two ASCII characters, or at the end.
  int32_t PieceEnd(int32_t start) const;
  // Converts the next piece of the text into the window buffer and makes it
  // the window; false when the conversion failed or came out of step with
  // the whole text's byte count.
  bool ConvertPiece();

  CRefString m_text;  // the text of SetText(CRefString), kept while it is read
  std::vector<uint8_t> m_copy;  // the bytes of LoadFromBuffer
  const uint8_t* m_bytes = nullptr;
  uint32_t m_length = 0;
  bool m_hasInput = false;

  // A text read a window at a time (m_wide is null for byte inputs).
  const char16_t* m_wide = nullptr;
  int32_t m_wideCount = 0;
  int32_t m_wideRead = 0;        // characters converted so far
  uint32_t m_codePage = 0;
  uint32_t m_maxCharBytes = 1;   // bytes of the longest character of the page
  uint64_t m_textBytes = 0;      // bytes of the whole text, the terminator included
  uint64_t m_converted = 0;      // bytes made so far
  CRefString m_window;           // the bytes of the current piece
  int32_t m_windowChars = kWindowChars;
};

}  // namespace vl
