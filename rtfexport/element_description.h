// CElementDescription: the component's own report element. It keeps a
// copy of a host element's properties in an element property block, so that
// the driver can build its record from it (CopyFrom), and a page break can
// be built from an empty one.
//
// Made with one reference; Release deletes it at zero, so a description
// made with new is released, while one that lives on the stack or inside
// another object is never released to zero and gives up what it holds when
// it goes out of scope.
#pragma once
#include <cstdint>

#include "rtfexport/element_slots.h"

namespace vl {

class CElementDescription final : public CElementSlots {
 public:
  // Block zeroed except its size (264) and version (110).
  CElementDescription();
  ~CElementDescription() = default;

  uint32_t AddRef() override;
  uint32_t Release() override;
  int32_t GetInterfaceVersion() override { return hostabi::kElementInterfaceVersion; }
  hostabi::ElementPropertyBlock* GetPropertyBlock() override { return &m_block; }
  void* GetObject() override { return this; }
  hostabi::IDocumentSettings* GetSettings() override { return nullptr; }

  // Copies a host element slot by slot: every set slot from 6 to 94 gets
  // what the host's next slot answers, 97 to 113 likewise, 117 gets the
  // host's 115 and 118 the host's 119. The RTF data size, the word of slots
  // 121/122 and the held interface are not copied. A null host copies
  // nothing.
  void CopyFrom(hostabi::IReportElement* host);

  hostabi::ElementPropertyBlock& Block() { return m_block; }
  uint32_t RefCount() const { return m_refs; }

 private:
  hostabi::ElementPropertyBlock m_block{};
  uint32_t m_refs = 1;
};

}  // namespace vl
