/*
 * Implements two host modules for tests: one hands out counted service objects, the other reads
 * file resources and runs a text function. A resource request goes from Request through FilePathOf
 * to ReadResource, which fills the caller's blob. A function call is assembled from PushText and
 * SetResult, in either order, and CallFunction then consumes both. The VM's pending values and
 * recorded addresses share one mutex, while the operation log has its own.
 */
#include "hoststub/painter/service_modules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <string>

#include "foundation/byte_blob.h"
#include "hoststub/painter/utf16_text.h"
#include "hoststub/services/stub_trap.h"
#include "platform/interlocked.h"

namespace vl::hoststub {
namespace {

// Starts with one reference, which belongs to whoever called GetService. It holds a reference to
// the module's live counter, so the module must outlive its services.
class StubUnicodeService final : public hostabi::IHostModuleService {
 public:
  explicit StubUnicodeService(std::atomic<int64_t>& live) : live_(live) { ++live_; }
  uint32_t GetVersion() override { return 1; }
  uint32_t AddRef() override { return InterlockedIncrement(&refCount_); }
  uint32_t Release() override {
    // The count is kept in a local because the members are gone after delete; live_ is lowered
    // before that for the same reason.
    const uint32_t count = InterlockedDecrement(&refCount_);
    if (count == 0) {
      --live_;
      delete this;
    }
    return count;
  }

 private:
  uint32_t refCount_ = 1;
  std::atomic<int64_t>& live_;
};

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The file path of a file:// address (UTF-8, percent escapes decoded as
// bytes); false for any other address, one that names no absolute path or
// one with a zero byte.
bool FilePathOf(const char16_t* address, std::string* path) {
  static const char16_t kScheme[] = u"file://";
  for (int i = 0; kScheme[i] != 0; ++i) {
    char16_t c = address[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kScheme[i]) return false;
  }
  path->clear();
  const char16_t* run = address + 7;  // characters not yet copied
  const char16_t* p = run;
  for (; *p != 0; ++p) {
    // A % without two hex digits stays as literal text. The terminator is no hex digit, so the
    // checks stop before reading past the end.
    if (*p != u'%' || HexValue(p[1]) < 0 || HexValue(p[2]) < 0) continue;
    *path += Utf8Of(run, static_cast<int32_t>(p - run));
    const char byte = static_cast<char>(HexValue(p[1]) * 16 + HexValue(p[2]));
    if (byte == 0) return false;
    *path += byte;
    // For /a%20b, the run /a is copied, then a space; p ends on the 0, the loop's increment moves
    // it to b, and the next run starts there.
    p += 2;
    run = p + 1;
  }
  *path += Utf8Of(run, static_cast<int32_t>(p - run));
  return !path->empty() && (*path)[0] == '/';
}

// Reads a regular file of at most kMaxResourceBytes into the blob.
bool ReadResource(const std::string& path, CByteBlob* blob) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  // Checked on the open descriptor, so the answer is about the very file that is read. Empty files
  // are refused, and the upper limit makes the cast to uint32_t below lossless.
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
            static_cast<uint64_t>(info.st_size) <= kMaxResourceBytes;
  if (ok) ok = blob->Resize(static_cast<uint32_t>(info.st_size));
  size_t done = 0;
  // pread may return less than asked, so it is repeated from done. Zero bytes before the expected
  // size means the file shrank, and that counts as failure.
  while (ok && done < blob->Size()) {
    const ssize_t n = pread(fd, blob->Data() + done, blob->Size() - done, static_cast<off_t>(done));
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  close(fd);
  if (!ok) blob->Resize(0);
  return ok;
}

// Has static storage, so the pointer Request returns stays valid after the call.
constexpr hostabi::VmCallResult kServed{0, 0, 1};

}  // namespace

void StubUnicodeModule::Trap(int slot) { TrapUnusedSlot("Tessily", slot); }

hostabi::IHostModuleService* StubUnicodeModule::GetService() {
  Note(19);
  return new (std::nothrow) StubUnicodeService(live_);
}

void StubVmModule::Trap(int slot) { TrapUnusedSlot("VM", slot); }

void StubVmModule::ClearOperations() {
  log_.Clear();
  std::lock_guard lock(mutex_);
  addresses_.clear();
  addressFunction_ = nullptr;
}

const hostabi::VmCallResult* StubVmModule::Request(hostabi::VmResourceRequest* request) {
  Note(11);
  // Recorded before the request is checked, so refused addresses are listed too. The lock is
  // released before any file is read.
  if (request != nullptr && request->address != nullptr) {
    std::lock_guard lock(mutex_);
    addresses_.emplace_back(request->address);
  }
  if (request == nullptr || request->size != hostabi::kVmResourceRequestSize || request->address == nullptr ||
      request->buffer == nullptr)
    return nullptr;
  std::string path;
  if (!FilePathOf(request->address, &path)) return nullptr;
  return ReadResource(path, request->buffer) ? &kServed : nullptr;
}

}  // namespace vl::hoststub

namespace vl::hoststub {

void StubVmModule::SetAddressFunction(AddressFunction function) {
  std::lock_guard lock(mutex_);
  addressFunction_ = std::move(function);
}

std::vector<std::u16string> StubVmModule::RequestedAddresses() const {
  std::lock_guard lock(mutex_);
  return addresses_;
}

void StubVmModule::PushText(const char16_t* text, uint32_t) {
  Note(167);
  std::lock_guard lock(mutex_);
  // A later text replaces an earlier one that was not consumed; null counts as empty text.
  argument_ = text != nullptr ? text : u"";
}

void StubVmModule::SetResult(hostabi::HostValueRecord* result) {
  Note(58);
  std::lock_guard lock(mutex_);
  // Only the pointer is kept, so the record must stay alive until CallFunction has used it.
  result_ = result;
}

uint32_t StubVmModule::CallFunction(uint32_t family, uint32_t function, uint32_t, uint32_t, uint32_t) {
  Note(72);
  hostabi::HostValueRecord* result;
  std::u16string argument;
  AddressFunction custom;
  {
    // Takes the argument and result and clears them, even when the call is then refused, so
    // nothing leaks into the next call. The function is copied so that it runs without the lock
    // and may itself call this module.
    std::lock_guard lock(mutex_);
    result = result_;
    argument = std::move(argument_);
    argument_.clear();
    result_ = nullptr;
    custom = addressFunction_;
  }
  if (family != hostabi::kVmAddressFamily || function != hostabi::kVmAddressFunction || result == nullptr ||
      result->converter.table == nullptr)
    return 0;
  if (custom) return custom(argument, result);
  // The result holder is the caller's value: its own class stores the text.
  return result->converter.table->setWide(&result->converter, argument.c_str()) == hostabi::kValueOk ? 1 : 0;
}

}  // namespace vl::hoststub
