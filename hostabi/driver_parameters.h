// The export driver's parameter object: made by the driver (its
// CreateParameters), filled by the host, read by BeginDocument. The
// parameter block holds no pointer, so it keeps the host's exact layout.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vl::hostabi {

inline constexpr uint32_t kDriverParameterBlockSize = 468;
inline constexpr uint32_t kDriverParameterBlockVersion = 56;
// Slot 2 of the parameter interface.
inline constexpr int32_t kDriverParametersInterfaceVersion = 2;
// The reading-direction word that asks for right-to-left paragraphs.
inline constexpr uint32_t kReadingRightToLeft = 2;

struct DriverParameterBlock {
  uint32_t size;              // 0: kDriverParameterBlockSize
  uint32_t version;           // 4: kDriverParameterBlockVersion
  uint32_t frames;            // 8: non-zero asks for absolutely positioned frames
  uint32_t reserved12[94];    // the host's, zero when made
  uint32_t readingDirection;  // 388: kReadingRightToLeft for right to left
  uint32_t reserved392[19];   // the host's, zero when made
};

static_assert(offsetof(DriverParameterBlock, frames) == 8);
static_assert(offsetof(DriverParameterBlock, readingDirection) == 0x184);
static_assert(sizeof(DriverParameterBlock) == kDriverParameterBlockSize);

struct IDriverParameters {
  virtual uint32_t AddRef() = 0;                        // 0
  virtual uint32_t Release() = 0;                       // 1: deletes at zero
  virtual int32_t GetInterfaceVersion() = 0;            // 2: kDriverParametersInterfaceVersion
  virtual DriverParameterBlock* GetBlock() = 0;         // 3
  virtual void* GetObject() = 0;                        // 4: the object itself
  // 5: copies the name; null or "" gives the empty name.
  virtual void SetName(const char16_t* name) = 0;
  // 6: the name as a host string (CRefString data): null is the empty name.
  // It stays the object's.
  virtual const char16_t* GetName() = 0;
  virtual int32_t Reserved7() = 0;                      // 7: answers 0
  virtual int32_t Reserved8() = 0;                      // 8: answers 0
};

}  // namespace vl::hostabi
