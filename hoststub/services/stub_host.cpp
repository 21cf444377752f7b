/*
 * Answers requests for services by number and logs every request, so that a test can replace an
 * answer or read back what was asked. A request is served first from the answers set by hand, then
 * from the objects this host owns. One mutex guards the log and the set answers; it is released
 * before a service object is touched.
 */
#include "hoststub/services/stub_host.h"

#include <cstring>

#include "hostabi/host_entry.h"

namespace vl::hoststub {

StubHost::StubHost() {
  for (uint32_t n = 0; n < kServiceCount; ++n) sentinels_[n].SetNumber(n);
}

StubHost::StubHost(StandardModuleInstaller standardModules) : StubHost() {
  standardModules_ = std::move(standardModules);
  InstallStandardModules();
}

void StubHost::InstallStandardModules() {
  if (standardModules_ && standardModulesOn_.load()) standardModules_(modules_, true);
}

void StubHost::UseStandardModules(uint32_t on) {
  // The switch outlives Reset: once turned off, the standard modules stay out until this is called
  // with a nonzero value.
  standardModulesOn_.store(on != 0);
  if (standardModules_) standardModules_(modules_, on != 0);
}

uintptr_t StubHost::DefaultService(uint32_t number) {
  switch (number) {
    case hostabi::kServiceAllocator:
      // The cast to the interface comes first, so the number handed out is the address of the
      // interface part the caller will use, wherever it lies in the object.
      return reinterpret_cast<uintptr_t>(static_cast<hostabi::IHostAllocator*>(&allocator_));
    case hostabi::kServiceStringManager:
      return reinterpret_cast<uintptr_t>(static_cast<hostabi::IHostStringManager*>(&strings_));
    case hostabi::kServiceModuleManager:
      return reinterpret_cast<uintptr_t>(static_cast<hostabi::IHostModuleManager*>(&modules_));
    case hostabi::kServiceVersioned:
      return reinterpret_cast<uintptr_t>(static_cast<hostabi::IHostVersionedService*>(&versioned_));
    default:
      if (number == 0 || number >= kServiceCount) return 0;
      return reinterpret_cast<uintptr_t>(&sentinels_[number]);
  }
}

uintptr_t StubHost::Execution(uint32_t code, uintptr_t number) {
  // Empty means that no answer was set. A set answer of 0 still counts as one and makes the
  // service look absent.
  std::optional<uintptr_t> answer;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back({code, number});
    if (code == hostabi::kHostGetService && number < kServiceCount) answer = answers_[number];
  }
  if (code != hostabi::kHostGetService) return 0;
  if (answer) return *answer;
  // The range is checked at full width before the cast: with 64-bit pointers, 0x100000001 would
  // otherwise be cut to 1 and answer service 1.
  return number < kServiceCount ? DefaultService(static_cast<uint32_t>(number)) : 0;
}

size_t StubHost::EntryCallCount() {
  std::lock_guard lock(mutex_);
  return calls_.size();
}

HostEntryCall StubHost::EntryCall(size_t index) {
  std::lock_guard lock(mutex_);
  return index < calls_.size() ? calls_[index] : HostEntryCall{0, 0};
}

void StubHost::ClearEntryCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void StubHost::SetServiceAnswer(uint32_t number, uintptr_t value) {
  std::lock_guard lock(mutex_);
  if (number < kServiceCount) answers_[number] = value;
}

void StubHost::Reset() {
  {
    std::lock_guard lock(mutex_);
    answers_.fill(std::nullopt);
    calls_.clear();
  }
  allocator_.Reset();
  strings_.Reset();
  modules_.Reset();
  versioned_.Reset();
  // Must come after the module manager's reset, which drops the standard modules with all other
  // registrations.
  InstallStandardModules();
}

void StubHost::RegisterModule(const char* name, void* module) {
  modules_.RegisterModule(name ? name : "", module);
}

size_t StubHost::ModuleRequestCount() { return modules_.ModuleRequests().size(); }

ModuleRequestRecord StubHost::ModuleRequest(size_t index) {
  ModuleRequestRecord record{};
  auto requests = modules_.ModuleRequests();
  if (index >= requests.size()) return record;
  const auto& r = requests[index];
  record.first = r.first;
  record.second = r.second;
  // The record starts zeroed and its last char is never written, so a name that is too long is cut
  // but still ends in a zero.
  std::strncpy(record.name, r.name.c_str(), sizeof(record.name) - 1);
  record.errorContext = r.errorContext;
  return record;
}

}  // namespace vl::hoststub
