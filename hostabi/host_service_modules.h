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

struct HostValueRecord;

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
  virtual void Placeholder53() = 0;
  virtual void Placeholder54() = 0;
  virtual void Placeholder55() = 0;
  virtual void Placeholder56() = 0;
  virtual void Placeholder57() = 0;
  // 58: names the value that the next function call (72) answers into.
  virtual void SetResult(HostValueRecord* result) = 0;
  virtual void Placeholder59() = 0;
  virtual void Placeholder60() = 0;
  virtual void Placeholder61() = 0;
  virtual void Placeholder62() = 0;
  virtual void Placeholder63() = 0;
  virtual void Placeholder64() = 0;
  virtual void Placeholder65() = 0;
  virtual void Placeholder66() = 0;
  virtual void Placeholder67() = 0;
  virtual void Placeholder68() = 0;
  virtual void Placeholder69() = 0;
  virtual void Placeholder70() = 0;
  virtual void Placeholder71() = 0;
  // 72: calls host function `function` of `family` with the arguments
  // given since the last call (167); answers 0 when the call failed.
  virtual uint32_t CallFunction(uint32_t family, uint32_t function, uint32_t a, uint32_t argumentCount,
                                uint32_t b) = 0;
  virtual void Placeholder73() = 0;
  virtual void Placeholder74() = 0;
  virtual void Placeholder75() = 0;
  virtual void Placeholder76() = 0;
  virtual void Placeholder77() = 0;
  virtual void Placeholder78() = 0;
  virtual void Placeholder79() = 0;
  virtual void Placeholder80() = 0;
  virtual void Placeholder81() = 0;
  virtual void Placeholder82() = 0;
  virtual void Placeholder83() = 0;
  virtual void Placeholder84() = 0;
  virtual void Placeholder85() = 0;
  virtual void Placeholder86() = 0;
  virtual void Placeholder87() = 0;
  virtual void Placeholder88() = 0;
  virtual void Placeholder89() = 0;
  virtual void Placeholder90() = 0;
  virtual void Placeholder91() = 0;
  virtual void Placeholder92() = 0;
  virtual void Placeholder93() = 0;
  virtual void Placeholder94() = 0;
  virtual void Placeholder95() = 0;
  virtual void Placeholder96() = 0;
  virtual void Placeholder97() = 0;
  virtual void Placeholder98() = 0;
  virtual void Placeholder99() = 0;
  virtual void Placeholder100() = 0;
  virtual void Placeholder101() = 0;
  virtual void Placeholder102() = 0;
  virtual void Placeholder103() = 0;
  virtual void Placeholder104() = 0;
  virtual void Placeholder105() = 0;
  virtual void Placeholder106() = 0;
  virtual void Placeholder107() = 0;
  virtual void Placeholder108() = 0;
  virtual void Placeholder109() = 0;
  virtual void Placeholder110() = 0;
  virtual void Placeholder111() = 0;
  virtual void Placeholder112() = 0;
  virtual void Placeholder113() = 0;
  virtual void Placeholder114() = 0;
  virtual void Placeholder115() = 0;
  virtual void Placeholder116() = 0;
  virtual void Placeholder117() = 0;
  virtual void Placeholder118() = 0;
  virtual void Placeholder119() = 0;
  virtual void Placeholder120() = 0;
  virtual void Placeholder121() = 0;
  virtual void Placeholder122() = 0;
  virtual void Placeholder123() = 0;
  virtual void Placeholder124() = 0;
  virtual void Placeholder125() = 0;
  virtual void Placeholder126() = 0;
  virtual void Placeholder127() = 0;
  virtual void Placeholder128() = 0;
  virtual void Placeholder129() = 0;
  virtual void Placeholder130() = 0;
  virtual void Placeholder131() = 0;
  virtual void Placeholder132() = 0;
  virtual void Placeholder133() = 0;
  virtual void Placeholder134() = 0;
  virtual void Placeholder135() = 0;
  virtual void Placeholder136() = 0;
  virtual void Placeholder137() = 0;
  virtual void Placeholder138() = 0;
  virtual void Placeholder139() = 0;
  virtual void Placeholder140() = 0;
  virtual void Placeholder141() = 0;
  virtual void Placeholder142() = 0;
  virtual void Placeholder143() = 0;
  virtual void Placeholder144() = 0;
  virtual void Placeholder145() = 0;
  virtual void Placeholder146() = 0;
  virtual void Placeholder147() = 0;
  virtual void Placeholder148() = 0;
  virtual void Placeholder149() = 0;
  virtual void Placeholder150() = 0;
  virtual void Placeholder151() = 0;
  virtual void Placeholder152() = 0;
  virtual void Placeholder153() = 0;
  virtual void Placeholder154() = 0;
  virtual void Placeholder155() = 0;
  virtual void Placeholder156() = 0;
  virtual void Placeholder157() = 0;
  virtual void Placeholder158() = 0;
  virtual void Placeholder159() = 0;
  virtual void Placeholder160() = 0;
  virtual void Placeholder161() = 0;
  virtual void Placeholder162() = 0;
  virtual void Placeholder163() = 0;
  virtual void Placeholder164() = 0;
  virtual void Placeholder165() = 0;
  virtual void Placeholder166() = 0;
  // 167: adds a text argument for the next call.
  virtual void PushText(const char16_t* text, uint32_t flags) = 0;
};

// The host function of family 8 that converts a page's base address.
inline constexpr uint32_t kVmAddressFamily = 8;
inline constexpr uint32_t kVmAddressFunction = 297;

}  // namespace vl::hostabi
