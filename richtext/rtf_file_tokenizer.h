// The RTF tokenizer over a file, read in chunks: a document of any size is
// tokenized with a fixed amount of memory for its bytes.
#pragma once
#include <cstdint>
#include <memory>

#include "foundation/plain_string.h"
#include "richtext/rtf_tokenizer.h"

namespace vl {

class IXStream;

class CRtfFileTokenizer : public CRtfTokenizer {
 public:
  // Bytes read from the file at a time.
  static constexpr uint32_t kChunk = 64 * 1024;

  CRtfFileTokenizer();
  ~CRtfFileTokenizer() override;

  // The file to read; answers 1, or 0 when an input was given before or
  // memory ran out.
  int32_t SetInputFile(const char16_t* path);

 protected:
  // 1 when the file's attributes can be read.
  int32_t InputExists() override;
  // Opens the file for reading (shared for reading and writing, existing
  // file only) and takes its size.
  int32_t OpenInput() override;
  void CloseInput() override;
  bool NextWindow() override;

 private:
  CPlainString m_path;
  bool m_hasInput = false;
  IXStream* m_stream = nullptr;
  std::unique_ptr<uint8_t[]> m_chunk;
  uint64_t m_read = 0;  // bytes read from the file so far
};

}  // namespace vl
