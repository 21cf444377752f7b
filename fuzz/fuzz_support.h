// What several fuzz targets set up the same way: a check that stops the run,
// the stand-in string service and allocator, a component object with the
// host's call context, and the tokenizer feeding the table sink.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/host_services.h"
#include "foundation/xerror.h"
#include "host/component_object.h"
#include "hoststub/services/stub_allocator.h"
#include "hoststub/services/stub_call_frame.h"
#include "hoststub/services/stub_string_service.h"
#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_text_tokenizer.h"
#include "rtflayout/rtf_table_sink.h"

namespace vl::fuzz {

// The first byte of an input, which chooses a target's settings (0 for an
// empty input); data and size are left on the rest, the document.
inline uint8_t TakeControlByte(const uint8_t*& data, size_t& size) {
  if (size == 0) return 0;
  const uint8_t control = data[0];
  ++data;
  --size;
  return control;
}

// The host code pages and document code pages a two-bit field of the
// control byte chooses between.
inline constexpr uint32_t kHostPages[4] = {1252, 65001, 932, 1251};
inline constexpr int32_t kDocumentPages[4] = {1252, 65001, 932, 1253};

// A failed check stops the run where it failed.
inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The stand-in string service, installed on first use with a stand-in
// allocator beside it; both are kept for the process's life.
inline hoststub::StubStringService& StringService() {
  static hoststub::StubStringService* service = [] {
    auto* s = new hoststub::StubStringService();
    gHostStringManager.store(s);
    gHostAllocator.store(new hoststub::StubAllocator());
    return s;
  }();
  return *service;
}

// A component object with the host's call context, as an entry gets it,
// in the host's string mode and text mode.
class Call {
 public:
  explicit Call(int32_t stringMode, int32_t textMode = 0) : object_(CComponentObject::Create()) {
    frame_.VirtualMachine().SetStringMode(stringMode);
    frame_.VirtualMachine().SetTextMode(textMode);
    object_->SetCallContext(frame_.Context());
  }
  ~Call() { object_->DeletingDestructor(1); }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  CComponentObject* Object() { return object_; }
  uint32_t ErrorLevel() const { return object_->GetError()->Level(); }
  std::u16string Error() const { return object_->GetError()->MessageText(); }

 private:
  hoststub::StubCallFrame frame_;
  CComponentObject* object_;
};

// Runs the bytes through the tokenizer with the table sink, reporting to
// `events`, in front of a recorder that keeps nothing, as a document's
// parse has them; the tokenizer may hold 64 MB.
inline void RunTableSink(const uint8_t* data, size_t size, ITableEvents* events) {
  CRtfTableSink table;
  table.SetTableEvents(events);
  CRtfEventRecorder::Options options;
  options.record = false;
  CRtfEventRecorder next(options);
  CRtfTextTokenizer tok;
  tok.AddSink(&table);
  tok.AddSink(&next);
  tok.SetMemoryLimit(64u << 20);
  tok.AttachBytes(data, static_cast<uint32_t>(size));
  if (tok.Begin() && tok.Run()) tok.End();
}

}  // namespace vl::fuzz
