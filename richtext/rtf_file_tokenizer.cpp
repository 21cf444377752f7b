/*
 * Feeds the base tokenizer from a file through one reused buffer. OpenInput prepares the stream
 * and an empty window, NextWindow refills the buffer, and CloseInput drops the stream but keeps
 * the buffer for another opening.
 */
#include "richtext/rtf_file_tokenizer.h"

#include <new>

#include "foundation/xstream.h"
#include "platform/file_io.h"
#include "platform/file_system.h"

namespace vl {

CRtfFileTokenizer::CRtfFileTokenizer() = default;

CRtfFileTokenizer::~CRtfFileTokenizer() { CloseInput(); }

int32_t CRtfFileTokenizer::SetInputFile(const char16_t* path) {
  if (m_hasInput || path == nullptr || path[0] == 0) return 0;
  // m_hasInput is set only after the copy succeeds, so a failed call can be repeated.
  if (!m_path.Set(path)) return 0;
  m_hasInput = true;
  return 1;
}

int32_t CRtfFileTokenizer::InputExists() {
  return m_hasInput && GetFileAttributesW(m_path.CStr()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

int32_t CRtfFileTokenizer::OpenInput() {
  if (m_open) return 1;
  if (!m_chunk) {
    m_chunk.reset(new (std::nothrow) uint8_t[kChunk]);
    if (!m_chunk) return 0;
  }
  IXStream* stream = new (std::nothrow) IXStream;
  if (stream == nullptr) return 0;
  // Takes the reference that the failure paths below or CloseInput give back.
  stream->AddRef();
  if (!stream->Open(m_path.CStr(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                    FILE_FLAG_RANDOM_ACCESS, nullptr)) {
    stream->Release();
    return 0;
  }
  uint64_t size = stream->GetSize();
  if (size == ~uint64_t{0}) {
    stream->Release();
    return 0;
  }
  // Members change only once nothing can fail any more.
  m_stream = stream;
  m_size = size;
  m_read = 0;
  m_readFailed = false;
  SetWindow(m_chunk.get(), 0, 0);
  m_open = true;
  return 1;
}

void CRtfFileTokenizer::CloseInput() {
  if (m_stream != nullptr) {
    m_stream->Close();
    m_stream->Release();
    m_stream = nullptr;
  }
  m_open = false;
}

bool CRtfFileTokenizer::NextWindow() {
  if (m_stream == nullptr || m_read >= m_size) return false;
  uint64_t left = m_size - m_read;
  // A 150000-byte file is requested as 65536, 65536 and 18928 bytes.
  DWORD want = left < kChunk ? static_cast<DWORD>(left) : kChunk;
  DWORD got = 0;
  // A short read is accepted, but zero bytes before m_size counts as failure, unlike the plain end
  // above.
  if (!m_stream->Read(m_chunk.get(), want, &got) || got == 0) {
    m_readFailed = true;
    return false;
  }
  // The previous window ends where this one begins; a byte put back is
  // always in the current window, since only the byte just read is put back.
  SetWindow(m_chunk.get(), got, m_read);
  // Advanced after SetWindow, which needs the offset of the window's first byte.
  m_read += got;
  return true;
}

}  // namespace vl
