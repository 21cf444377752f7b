// Writing an output file of the front end without clobbering anything.
//
// The bytes first go to a work file. For a regular file OUT (or one that
// does not exist yet) the work file is a new temporary in OUT's directory,
// which takes the old file's mode and is renamed over OUT only once it is
// complete. A symlink OUT is followed, so that its target is what gets
// replaced and the link stays. Anything else (standard output for "-", a
// device, a FIFO) is never replaced: the work file lives in a private
// temporary folder and its bytes are then written into OUT directly, and a
// failing write or close is an error.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vl::vlrtf {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the work file (and its private folder) unless committed.
  ~OutputFile();

  // Decides where the bytes for `path` go and creates the work file; false
  // with *reason (an errno text) when that is not possible.
  bool Open(const std::string& path, std::string* reason);
  // The file to write the bytes into (created, empty).
  const std::string& WorkPath() const { return m_work; }
  // Moves or copies the complete work file to the output; false with
  // *reason when the output could not be written.
  bool Commit(std::string* reason);

 private:
  void Discard();

  std::string m_final;       // where the bytes end up; "-" for standard output
  std::string m_work;        // the work file
  std::string m_folder;      // the private folder of the work file, or empty
  bool m_replace = false;    // a regular file (or none yet): rename the work file over it
  bool m_hadFile = false;    // m_final existed; m_mode is its mode
  unsigned m_mode = 0;
};

// The bytes of an output made piece by piece: each call fills at most
// `room` bytes of `buffer` and answers how many; 0 once all are given.
using ByteSource = std::function<size_t(char* buffer, size_t room)>;

// The room a ByteSource is given each time.
inline constexpr size_t kOutputPieceBytes = 64 * 1024;

// Writes the bytes to `path` as OutputFile does; false with *reason.
bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string* reason);
// The same for bytes made as they are written, so that the whole output is
// never held at once.
bool WriteOutputFile(const std::string& path, const ByteSource& source, std::string* reason);

}  // namespace vl::vlrtf
