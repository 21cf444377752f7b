#include "richtext/rtf_text_tokenizer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/buffered_stream.h"
#include "foundation/host_services.h"
#include "platform/codepage.h"

namespace vl {

CRtfTextTokenizer::CRtfTextTokenizer() = default;
CRtfTextTokenizer::~CRtfTextTokenizer() = default;

int32_t CRtfTextTokenizer::SetText(CRefString text) {
  if (m_hasInput) return 0;
  // The text is read where it is: this tokenizer keeps a reference to it.
  m_text = std::move(text);
  if (SetText(m_text.Text(), m_text.Length())) return 1;
  m_text.Release();
  return 0;
}

int32_t CRtfTextTokenizer::SetText(const char16_t* text, int32_t count) {
  if (m_hasInput) return 0;
  static constexpr uint8_t kTerminator = 0;
  if (text == nullptr || count <= 0) {
    // Nothing but the terminator.
    return AttachBytes(&kTerminator, 1);
  }
  // The limits of a byte text of the whole conversion, which the bytes read
  // here stand for: its characters and its bytes fit a host string.
  if (static_cast<uint32_t>(count) >= kRefStringCountLimit) return 0;
  const uint32_t page = HostCurrentCodePage();
  const int32_t needed = WideCharToMultiByte(page, 0, text, count, nullptr, 0, nullptr, nullptr);
  if (needed <= 0 || static_cast<uint32_t>(needed) + 1 >= kRefStringCountLimit) return 0;
  const uint32_t maxCharBytes = MaxCharSize(page);
  if (maxCharBytes == 0) return 0;
  // The window buffer, big enough for the usual piece (a longer one, of
  // text without ASCII, grows it), never more than the whole text's bytes.
  const uint64_t usual = std::min<uint64_t>(uint64_t{static_cast<uint32_t>(m_windowChars)} * maxCharBytes,
                                            static_cast<uint64_t>(needed));
  if (m_window.AllocRaw(static_cast<int32_t>(usual + 1)) != 0) return 0;
  m_wide = text;
  m_wideCount = count;
  m_codePage = page;
  m_maxCharBytes = maxCharBytes;
  m_textBytes = static_cast<uint64_t>(needed) + 1;
  m_hasInput = true;
  return 1;
}

int32_t CRtfTextTokenizer::LoadFromBuffer(hostabi::BufferObject* buffer) {
  if (m_hasInput || buffer == nullptr) return 0;
  const uint8_t* bytes = buffer->data;
  uint32_t n = bytes != nullptr ? buffer->size : 0;
  CBufferedStream plain;
  if (buffer->sealed != 0) {
    // The stored form is compressed and enciphered: unseal a copy of it.
    if (!plain.Setup(buffer->mode, buffer->compression, buffer->growthStep, n, nullptr, nullptr, buffer->key))
      return 0;
    if (n != 0) std::memcpy(plain.data, bytes, n);
    plain.pendingStart = buffer->pendingStart;
    plain.enciphered = buffer->enciphered;
    plain.compressed = buffer->compressed;
    plain.sealed = 1;
    if (!plain.Unseal()) return 0;
    bytes = plain.Data();
    n = plain.Size();
  }
  try {
    m_copy.assign(bytes, bytes + n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return AttachBytes(m_copy.data(), n);
}

int32_t CRtfTextTokenizer::AttachBytes(const void* data, uint32_t length) {
  if (m_hasInput) return 0;
  m_bytes = static_cast<const uint8_t*>(data);
  m_length = data != nullptr ? length : 0;
  m_hasInput = true;
  return 1;
}

int32_t CRtfTextTokenizer::OpenInput() {
  if (m_open) return 1;
  m_readFailed = false;
  if (m_wide != nullptr) {
    // A text: its bytes come a window at a time, from the first read on.
    m_wideRead = 0;
    m_converted = 0;
    SetWindow(nullptr, 0, 0);
    m_size = m_textBytes;
  } else {
    // The whole input is one window: the reads of the main loop are plain
    // memory reads.
    SetWindow(m_bytes, m_length, 0);
    m_size = m_length;
  }
  m_open = true;
  return 1;
}

void CRtfTextTokenizer::CloseInput() { m_open = false; }

bool CRtfTextTokenizer::NextWindow() {
  if (m_wide == nullptr || !m_open || m_converted >= m_textBytes) return false;
  if (ConvertPiece()) return true;
  m_readFailed = true;
  return false;
}

int32_t CRtfTextTokenizer::PieceEnd(int32_t start) const {
  if (m_wideCount - start <= m_windowChars) return m_wideCount;
  // A piece ends between two ASCII characters. No code page of the
  // conversions carries anything across such a place: no surrogate pair is
  // cut, no characters mapped together as one sequence are parted, and
  // none of the pages keeps a shift state. So the pieces converted one by
  // one give exactly the bytes of the whole text converted at once.
  for (int32_t i = start + m_windowChars; i < m_wideCount; ++i)
    if (m_wide[i] < 0x80 && m_wide[i - 1] < 0x80) return i;
  return m_wideCount;
}

bool CRtfTextTokenizer::ConvertPiece() {
  const int32_t end = PieceEnd(m_wideRead);
  const int32_t chars = end - m_wideRead;
  const bool last = end == m_wideCount;
  // The bytes still to come, the terminator not counted: the piece's
  // conversion is a part of them.
  const uint64_t textLeft = m_textBytes - 1 - m_converted;
  const uint64_t room = std::min<uint64_t>(uint64_t{static_cast<uint32_t>(chars)} * m_maxCharBytes, textLeft);
  if (room == 0) return false;
  // A piece longer than the usual window (text without ASCII) needs a
  // larger buffer; without memory for it the run fails as out of memory.
  if (room + 1 > m_window.Capacity() && m_window.AllocRaw(static_cast<int32_t>(room + 1)) != 0)
    throw std::bad_alloc();
  char* out = m_window.ByteBuffer();
  const int32_t made = WideCharToMultiByte(m_codePage, 0, m_wide + m_wideRead, chars, out,
                                           static_cast<int32_t>(room), nullptr, nullptr);
  if (made <= 0) return false;
  uint64_t n = static_cast<uint64_t>(made);
  if (last) out[n++] = 0;  // the terminator, after the last piece
  // The pieces add up to the whole conversion, or the text is not read on.
  if (last ? m_converted + n != m_textBytes : m_converted + n >= m_textBytes) return false;
  SetWindow(reinterpret_cast<const uint8_t*>(out), static_cast<size_t>(n), m_converted);
  m_converted += n;
  m_wideRead = end;
  return true;
}

}  // namespace vl
