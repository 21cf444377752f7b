#include "richtext/rtf_text_tokenizer.h"

#include <cstring>
#include <new>

#include "foundation/buffered_stream.h"

namespace vl {

CRtfTextTokenizer::CRtfTextTokenizer() = default;
CRtfTextTokenizer::~CRtfTextTokenizer() = default;

int32_t CRtfTextTokenizer::SetText(CRefString text) { return SetText(text.Text(), text.Length()); }

int32_t CRtfTextTokenizer::SetText(const char16_t* text, int32_t count) {
  if (m_hasInput) return 0;
  static constexpr uint8_t kTerminator = 0;
  if (text == nullptr || count <= 0) {
    // Nothing but the terminator.
    return AttachBytes(&kTerminator, 1);
  }
  CRefString bytes = CRefString::FromWide(text, kRefStringCurrentCodePage, count);
  if (bytes.IsNull()) return 0;
  m_text = std::move(bytes);
  // Byte texts carry two zero bytes after their data: the first is the terminator.
  return AttachBytes(m_text.Bytes(), m_text.ByteLength() + 1);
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
  // The whole input is one window: the reads of the main loop are plain
  // memory reads.
  SetWindow(m_bytes, m_length, 0);
  m_size = m_length;
  m_open = true;
  return 1;
}

void CRtfTextTokenizer::CloseInput() { m_open = false; }

}  // namespace vl
