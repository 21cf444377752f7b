/*
 * Keeps the host's call context, the thread that last set it and an error object across host
 * calls. The two run methods install the context they receive, pass its run arguments to a step
 * and put the earlier context back, so runs can nest. A failure raised through the setters
 * replaces the error held before, and one run method turns that state into its answer. The error
 * object may be absent, so the methods that use it test for null first.
 */
#include "host/component_object.h"

#include <new>

#include "foundation/code_pages.h"
#include "foundation/host_services.h"
#include "foundation/xerror.h"
#include "host/description_tables.h"
#include "host/module_globals.h"
#include "host/thread_id.h"
#include "host/value_converter.h"
#include "hostabi/host_value.h"

namespace vl {

using hostabi::HostCallContext;

CComponentObject* CComponentObject::Create() {
  return Create(CXError::New(gModuleDescriptor));  // may be null: the object goes without
}

CComponentObject* CComponentObject::Create(CXError* error) {
  auto* object = new (std::nothrow) CComponentObject(error);
  // The reference to the error object changes hands even when memory runs out: it is released
  // here, so the caller has nothing to clean up.
  if (!object && error) error->Release();
  return object;
}

CComponentObject::CComponentObject(CXError* error)
    : error_(error), ownerThread_(CurrentThreadId()) {}

uint32_t CComponentObject::Destroy(hostabi::IComponentObject* object) {
  if (object) object->DeletingDestructor(1);
  return 0;
}

// The destructor is defaulted and would not give back the error's reference, so that is done by
// hand first. Without bit 0 in the flags, the storage is not freed.
void* CComponentObject::DeletingDestructor(uint32_t flags) {
  if (error_) {
    error_->Release();
    error_ = nullptr;
  }
  this->~CComponentObject();
  if (flags & 1) ::operator delete(this);
  return this;
}

uint32_t CComponentObject::SetProperty(uint32_t key, uintptr_t value) {
  if (key != hostabi::kPropertyOwnerThread) return 0;
  ownerThread_ = static_cast<uint32_t>(value);
  return 1;
}

uintptr_t CComponentObject::InfoComposante(uint32_t code, uint32_t index) {
  // The qualifier picks the free function; the bare name would find this method again and recurse
  // without end.
  return vl::InfoComposante(code, index);
}

HostCallContext* CComponentObject::SetCallContext(HostCallContext* context) {
  callerThread_ = CurrentThreadId();
  HostCallContext* previous = callContext_;
  callContext_ = context;
  return previous;
}

uint32_t CComponentObject::RunInContext(HostCallContext* context) {
  HostCallContext* saved = callContext_;
  SetCallContext(context);
  uint32_t answer = RunStep(context ? context->runArgument1 : 0);
  callContext_ = saved;
  callerThread_ = CurrentThreadId();
  return answer;
}

uint32_t CComponentObject::RunInContext2(HostCallContext* context) {
  HostCallContext* saved = callContext_;
  SetCallContext(context);
  RunStep2(context ? context->runArgument1 : 0, context ? context->runArgument2 : 0);
  callContext_ = saved;
  callerThread_ = CurrentThreadId();
  // The second step returns nothing, so the answer comes from the error object.
  return ErrorFree() ? 1 : 0;
}

bool CComponentObject::ErrorFree() const {
  // Without an error object nothing can have been raised.
  return !error_ || error_->Level() == CXError::kLevelNoError;
}

void CComponentObject::ModuleTeardown() {
  // The module's process-wide caches: the HTML layout-result cache.
  DestroyLayoutCache();
}

// A charset of -1 asks for the host's current one, with 127 then treated as 0. In a call with a
// virtual machine, -1 with string mode 0 and a string value gives 65001 in both outputs; an
// explicit charset gives its own page and leaves the second output at -1. Either output pointer
// may be null.
void CComponentObject::ResolveCodePage(const hostabi::HostValueRecord* value, int32_t charset,
                                       int32_t* codePage, int32_t* outputCodePage) {
  int32_t cs = charset;
  if (cs == -1) {
    hostabi::IHostStringManager* strings = HostStringManager();
    cs = strings ? strings->CurrentCharset() : 0;
    if (cs == 127) cs = 0;
  }
  int32_t cp = static_cast<int32_t>(CharsetToCodePage(cs));
  int32_t cp2 = -1;
  // With the host's current character set, UTF-16 text is read and written
  // as UTF-8 unless the host's string mode keeps the character set's page.
  if (charset == -1 && callContext_ && callContext_->virtualMachine) {
    int32_t mode = callContext_->virtualMachine->StringMode();
    if (mode != 1 && mode != 2 && value &&
        TypeCodeOf(&value->converter) == hostabi::kTypeRefString) {
      cp = 65001;
      cp2 = 65001;
    }
  }
  if (codePage) *codePage = cp;
  if (outputCodePage) *outputCodePage = cp2;
}

void CComponentObject::SetError(const ModuleDescriptor& descriptor, uint32_t errorId,
                                const MessageArguments& arguments) {
  if (!error_) return;
  error_->Reset();
  error_->SetError(descriptor, errorId, arguments);
}

void CComponentObject::SetError(const ModuleDescriptor& descriptor, uint32_t errorId,
                                std::initializer_list<MessageInsert> inserts) {
  SetError(descriptor, errorId, MessageArguments(inserts.begin(), inserts.size()));
}

void CComponentObject::SetErrorV(const ModuleDescriptor& descriptor, uint32_t errorId,
                                 va_list args) {
  if (!error_) return;
  error_->Reset();
  error_->SetErrorV(descriptor, errorId, args);
}

}  // namespace vl
