// The host modules that the bundle of host services connects to besides the
// painting module (hostabi/host_painter.h): the Unicode module "Tessily",
// the virtual machine "VM", and the optional archive ("Brondak") and XML
// ("Fennowar") modules, with the services they hand out and the virtual
// machine's resource request.
#pragma once
#include <cstdint>

namespace vl {
class CByteBlob;
}  // namespace vl

namespace vl::hostabi {

inline constexpr uint32_t kUnicodeModuleFirst = 76;
inline constexpr uint32_t kUnicodeModuleSecond = 59;
inline constexpr const char* kUnicodeModuleName = "Tessily";
inline constexpr uint32_t kVmModuleFirst = 2;
inline constexpr uint32_t kVmModuleSecond = 0;
inline constexpr const char* kVmModuleName = "VM";
inline constexpr uint32_t kArchiveModuleFirst = 3;
inline constexpr uint32_t kArchiveModuleSecond = 42;
inline constexpr const char* kArchiveModuleName = "Brondak";
inline constexpr uint32_t kXmlModuleFirst = 10;
inline constexpr uint32_t kXmlModuleSecond = 4;
inline constexpr const char* kXmlModuleName = "Fennowar";

// A service handed out by a module (Unicode, archive, XML): a version query
// and reference counting; the rest is the web engine's business.
struct IHostModuleService {
  virtual uint32_t GetVersion() = 0;  // 0
  virtual uint32_t AddRef() = 0;      // 1
  virtual uint32_t Release() = 0;     // 2
};

struct IUnicodeModule {
  virtual void Placeholder0() = 0;
  virtual void Placeholder1() = 0;
  virtual void Placeholder2() = 0;
  virtual void Placeholder3() = 0;
  virtual void Placeholder4() = 0;
  virtual void Placeholder5() = 0;
  virtual void Release() = 0;  // 6
  virtual void Placeholder7() = 0;
  virtual void Placeholder8() = 0;
  virtual void Placeholder9() = 0;
  virtual void Placeholder10() = 0;
  virtual void Placeholder11() = 0;
  virtual void Placeholder12() = 0;
  virtual void Placeholder13() = 0;
  virtual void Placeholder14() = 0;
  virtual void Placeholder15() = 0;
  virtual void Placeholder16() = 0;
  virtual void Placeholder17() = 0;
  virtual void Placeholder18() = 0;
  virtual IHostModuleService* GetService() = 0;  // 19: one reference for the caller
};

struct IArchiveModule {
  virtual void Placeholder0() = 0;
  virtual void Placeholder1() = 0;
  virtual void Placeholder2() = 0;
  virtual void Placeholder3() = 0;
  virtual void Placeholder4() = 0;
  virtual void Placeholder5() = 0;
  virtual void Placeholder6() = 0;
  virtual void Release() = 0;                    // 7
  virtual IHostModuleService* GetService() = 0;  // 8
};

struct IXmlModule {
  virtual void Placeholder0() = 0;
  virtual void Placeholder1() = 0;
  virtual void Placeholder2() = 0;
  virtual void Placeholder3() = 0;
  virtual void Placeholder4() = 0;
  virtual void Placeholder5() = 0;
  virtual void Release() = 0;  // 6
  virtual void Placeholder7() = 0;
  virtual void Placeholder8() = 0;
  virtual void Placeholder9() = 0;
  virtual void Placeholder10() = 0;
  virtual void Placeholder11() = 0;
  virtual void Placeholder12() = 0;
  virtual void Placeholder13() = 0;
  virtual void Placeholder14() = 0;
  virtual void Placeholder15() = 0;
  virtual void Placeholder16() = 0;
  virtual IHostModuleService* GetService() = 0;  // 17
};

inline constexpr uint32_t kVmResourceRequestSize = 92;

// The request for the data of a resource (VM operation 11). The virtual
// machine fills `buffer` with the resource's bytes.
struct VmResourceRequest {
  uint32_t size = kVmResourceRequestSize;  // word 0
  uint32_t word1 = 0;
  const char16_t* address = nullptr;       // word 2
  uint32_t word3 = 0;
  CByteBlob* buffer = nullptr;             // word 4
  uint32_t words5to22[18] = {};
};

// What VM operation 11 answers: status 1 when the request was served.
struct VmCallResult {
  uint32_t word0;
  uint32_t word1;
  uint32_t status;  // third word
};

struct IVmModule {
  virtual void Placeholder0() = 0;
  virtual void Placeholder1() = 0;
  virtual void Placeholder2() = 0;
  virtual void Placeholder3() = 0;
  virtual void Placeholder4() = 0;
  virtual void Placeholder5() = 0;
  virtual void Placeholder6() = 0;
  virtual void Placeholder7() = 0;
  virtual void Placeholder8() = 0;
  virtual void Placeholder9() = 0;
  virtual void Placeholder10() = 0;
  // 11: serves a request; the result stays valid until the next request.
  virtual const VmCallResult* Request(VmResourceRequest* request) = 0;
  virtual void Placeholder12() = 0;
  virtual void Placeholder13() = 0;
  virtual void Placeholder14() = 0;
  virtual void Placeholder15() = 0;
  virtual void Placeholder16() = 0;
  virtual void Placeholder17() = 0;
  virtual void Placeholder18() = 0;
  virtual void Placeholder19() = 0;
  virtual void Placeholder20() = 0;
  virtual void Placeholder21() = 0;
  virtual void Placeholder22() = 0;
  virtual void Placeholder23() = 0;
  virtual void Placeholder24() = 0;
  virtual void Placeholder25() = 0;
  virtual void Placeholder26() = 0;
  virtual void Placeholder27() = 0;
  virtual void Placeholder28() = 0;
  virtual void Placeholder29() = 0;
  virtual void Placeholder30() = 0;
  virtual void Placeholder31() = 0;
  virtual void Placeholder32() = 0;
  virtual void Placeholder33() = 0;
  virtual void Placeholder34() = 0;
  virtual void Placeholder35() = 0;
  virtual void Placeholder36() = 0;
  virtual void Placeholder37() = 0;
  virtual void Placeholder38() = 0;
  virtual void Placeholder39() = 0;
  virtual void Placeholder40() = 0;
  virtual void Placeholder41() = 0;
  virtual void Placeholder42() = 0;
  virtual void Placeholder43() = 0;
  virtual void Placeholder44() = 0;
  virtual void Placeholder45() = 0;
  virtual void Placeholder46() = 0;
  virtual void Placeholder47() = 0;
  virtual void Placeholder48() = 0;
  virtual void Placeholder49() = 0;
  virtual void Placeholder50() = 0;
  virtual void Placeholder51() = 0;
  virtual void Release() = 0;  // 52: gives the module back
};

}  // namespace vl::hostabi
