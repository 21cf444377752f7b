// CDriverParameters: the parameter object of the export driver. The host
// fills its parameter block; BeginDocument reads the frames flag and the
// reading direction from it. It also carries a name.
#pragma once
#include <cstdint>

#include "foundation/ref_string.h"
#include "hostabi/driver_parameters.h"

namespace vl {

class CDriverParameters final : public hostabi::IDriverParameters {
 public:
  // One reference; the block zeroed except its size (468) and version (56),
  // which gives flow mode, left to right; an empty name.
  CDriverParameters();
  ~CDriverParameters() = default;
  CDriverParameters(const CDriverParameters&) = delete;
  CDriverParameters& operator=(const CDriverParameters&) = delete;

  // A new object, or null when memory is short.
  static CDriverParameters* Create();

  uint32_t AddRef() override;
  uint32_t Release() override;
  int32_t GetInterfaceVersion() override { return hostabi::kDriverParametersInterfaceVersion; }
  hostabi::DriverParameterBlock* GetBlock() override { return &m_block; }
  void* GetObject() override { return this; }
  // When the copy cannot be made the name becomes empty.
  void SetName(const char16_t* name) override;
  const char16_t* GetName() override { return m_name.Text(); }
  int32_t Reserved7() override { return 0; }
  int32_t Reserved8() override { return 0; }

  const CRefString& Name() const { return m_name; }
  uint32_t RefCount() const { return m_refs; }

 private:
  hostabi::DriverParameterBlock m_block{};
  CRefString m_name;
  uint32_t m_refs = 1;
};

// What the driver takes from a parameter object.
struct DriverSettings {
  bool frames = false;       // absolutely positioned frames, else flowing text
  bool rightToLeft = false;  // right-to-left paragraphs
};

// Reads the parameter block through slot 3. Null parameters, or an object
// without a block, give flow mode, left to right.
DriverSettings ReadDriverSettings(hostabi::IDriverParameters* parameters);

}  // namespace vl
