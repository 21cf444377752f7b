#include "rtfexport/driver_parameters.h"

#include <new>

#include "platform/interlocked.h"

namespace vl {

CDriverParameters::CDriverParameters() {
  m_block.size = hostabi::kDriverParameterBlockSize;
  m_block.version = hostabi::kDriverParameterBlockVersion;
}

CDriverParameters* CDriverParameters::Create() { return new (std::nothrow) CDriverParameters; }

uint32_t CDriverParameters::AddRef() { return InterlockedIncrement(&m_refs); }

uint32_t CDriverParameters::Release() {
  const uint32_t count = InterlockedDecrement(&m_refs);
  if (count == 0) delete this;
  return count;
}

void CDriverParameters::SetName(const char16_t* name) {
  if (name == nullptr || name[0] == 0 || m_name.Assign(name) != 0) m_name.Release();
}

DriverSettings ReadDriverSettings(hostabi::IDriverParameters* parameters) {
  DriverSettings settings;
  const hostabi::DriverParameterBlock* block = parameters ? parameters->GetBlock() : nullptr;
  if (block == nullptr) return settings;
  settings.frames = block->frames != 0;
  settings.rightToLeft = block->readingDirection == hostabi::kReadingRightToLeft;
  return settings;
}

}  // namespace vl
