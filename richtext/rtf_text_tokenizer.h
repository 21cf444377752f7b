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
  CRtfTextTokenizer();
  ~CRtfTextTokenizer() override;

  // Reads an RTF text: the UTF-16 text is converted to bytes in the host's
  // current code page and read with one terminating zero byte, which gives a
  // control word at the very end its delimiter. Answers 1, or 0 when an input
  // was given before or the conversion failed.
  int32_t SetText(CRefString text);
  // The same for count characters of UTF-16 text the caller keeps: the
  // bytes are made from it directly, without a copy of the text.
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

 protected:
  int32_t InputExists() override { return m_hasInput ? 1 : 0; }
  int32_t OpenInput() override;
  void CloseInput() override;
  bool NextWindow() override { return false; }

 private:
  CRefString m_text;  // the bytes of SetText, kept while they are read
  std::vector<uint8_t> m_copy;  // the bytes of LoadFromBuffer
  const uint8_t* m_bytes = nullptr;
  uint32_t m_length = 0;
  bool m_hasInput = false;
};

}  // namespace vl
