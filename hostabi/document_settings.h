// The document description that the export driver hands to the host: its
// 1592-byte document property block and its settings interface (98 slots).
// The host fills and reads the description; the driver never reads it.
//
// The description also implements the element interface
// (hostabi/report_element.h): its slots 6 to 119 work on the element part
// at the start of the document block, slot 3 and slot 4 answer null, and
// slot 5 answers the settings interface with one reference added.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostabi/report_element.h"

namespace vl::hostabi {

inline constexpr uint32_t kDocumentBlockSize = 1592;
inline constexpr uint32_t kDocumentBlockVersion = 110;
// Slot 2 of the settings interface.
inline constexpr int32_t kDocumentSettingsVersion = 22;
// The document's own words after the element part (1328 bytes of the host).
inline constexpr size_t kDocumentWordCount = (kDocumentBlockSize - kElementBlockSize) / 4;

// The element part uses the element block's fields for the same slots; its
// size and version words say 1592 and 110.
struct DocumentPropertyBlock {
  ElementPropertyBlock element;
  uint32_t words[kDocumentWordCount];  // settings slots 6 to 51 reach words 0 to 43
};
static_assert(kDocumentWordCount == 332);

// The object a host sets with settings slot 64: slot 2 adds a reference,
// slot 3 drops one.
struct IHostSettingsObject {
  virtual void Placeholder0() = 0;
  virtual void Placeholder1() = 0;
  virtual uint32_t AddRef() = 0;   // 2
  virtual uint32_t Release() = 0;  // 3
};

// The settings interface. Slots 0 and 1 count references of the
// description itself. Slot 4 takes a reference on the object it is given
// (its slot 0) and keeps it until the description is destroyed; it answers
// the number of objects kept. Slots 6 to 9 set and get document words 0 and
// 1, slots 10 to 51 get words 2 to 43. Words A to E are kept beside the
// block. GetString answers the text kept for an id (null for none; it stays
// the description's); SetString keeps a copy. SetInterface releases the
// object held (its slot 3) and takes a reference on the new one (its slot
// 2). Slots 66, 67, 79 and 95 answer the addresses of four words F to I of
// the description. Every other slot does nothing and answers 0.
struct IDocumentSettings {
  virtual uint32_t AddRef() = 0;                                  // 0
  virtual uint32_t Release() = 0;                                 // 1
  virtual int32_t GetInterfaceVersion() = 0;                      // 2
  virtual DocumentPropertyBlock* GetDocumentBlock() = 0;          // 3
  virtual int32_t AddInterface(IHostCounted* object) = 0;         // 4
  virtual IReportElement* GetDescription() = 0;                   // 5
  virtual void SetDocumentWord0(uint32_t v) = 0;                  // 6
  virtual uint32_t GetDocumentWord0() = 0;                        // 7
  virtual void SetDocumentWord1(uint32_t v) = 0;                  // 8
  virtual uint32_t GetDocumentWord1() = 0;                        // 9
  virtual uint32_t GetDocumentWord2() = 0;                        // 10
  virtual uint32_t GetDocumentWord3() = 0;                        // 11
  virtual uint32_t GetDocumentWord4() = 0;                        // 12
  virtual uint32_t GetDocumentWord5() = 0;                        // 13
  virtual uint32_t GetDocumentWord6() = 0;                        // 14
  virtual uint32_t GetDocumentWord7() = 0;                        // 15
  virtual uint32_t GetDocumentWord8() = 0;                        // 16
  virtual uint32_t GetDocumentWord9() = 0;                        // 17
  virtual uint32_t GetDocumentWord10() = 0;                       // 18
  virtual uint32_t GetDocumentWord11() = 0;                       // 19
  virtual uint32_t GetDocumentWord12() = 0;                       // 20
  virtual uint32_t GetDocumentWord13() = 0;                       // 21
  virtual uint32_t GetDocumentWord14() = 0;                       // 22
  virtual uint32_t GetDocumentWord15() = 0;                       // 23
  virtual uint32_t GetDocumentWord16() = 0;                       // 24
  virtual uint32_t GetDocumentWord17() = 0;                       // 25
  virtual uint32_t GetDocumentWord18() = 0;                       // 26
  virtual uint32_t GetDocumentWord19() = 0;                       // 27
  virtual uint32_t GetDocumentWord20() = 0;                       // 28
  virtual uint32_t GetDocumentWord21() = 0;                       // 29
  virtual uint32_t GetDocumentWord22() = 0;                       // 30
  virtual uint32_t GetDocumentWord23() = 0;                       // 31
  virtual uint32_t GetDocumentWord24() = 0;                       // 32
  virtual uint32_t GetDocumentWord25() = 0;                       // 33
  virtual uint32_t GetDocumentWord26() = 0;                       // 34
  virtual uint32_t GetDocumentWord27() = 0;                       // 35
  virtual uint32_t GetDocumentWord28() = 0;                       // 36
  virtual uint32_t GetDocumentWord29() = 0;                       // 37
  virtual uint32_t GetDocumentWord30() = 0;                       // 38
  virtual uint32_t GetDocumentWord31() = 0;                       // 39
  virtual uint32_t GetDocumentWord32() = 0;                       // 40
  virtual uint32_t GetDocumentWord33() = 0;                       // 41
  virtual uint32_t GetDocumentWord34() = 0;                       // 42
  virtual uint32_t GetDocumentWord35() = 0;                       // 43
  virtual uint32_t GetDocumentWord36() = 0;                       // 44
  virtual uint32_t GetDocumentWord37() = 0;                       // 45
  virtual uint32_t GetDocumentWord38() = 0;                       // 46
  virtual uint32_t GetDocumentWord39() = 0;                       // 47
  virtual uint32_t GetDocumentWord40() = 0;                       // 48
  virtual uint32_t GetDocumentWord41() = 0;                       // 49
  virtual uint32_t GetDocumentWord42() = 0;                       // 50
  virtual uint32_t GetDocumentWord43() = 0;                       // 51
  virtual void SetWordA(uint32_t v) = 0;                          // 52
  virtual uint32_t GetWordA() = 0;                                // 53
  virtual void SetWordB(uint32_t v) = 0;                          // 54
  virtual uint32_t GetWordB() = 0;                                // 55
  virtual const char16_t* GetString(uint32_t id) = 0;             // 56
  virtual void SetString(uint32_t id, const char16_t* text) = 0;  // 57
  virtual void SetWordC(uint32_t v) = 0;                          // 58
  virtual uint32_t GetWordC() = 0;                                // 59
  virtual void SetWordD(uint32_t v) = 0;                          // 60
  virtual uint32_t GetWordD() = 0;                                // 61
  virtual void SetWordE(uint32_t v) = 0;                          // 62
  virtual uint32_t GetWordE() = 0;                                // 63
  virtual void SetInterface(IHostSettingsObject* object) = 0;     // 64
  virtual IHostSettingsObject* GetInterface() = 0;                // 65
  virtual uint32_t* GetFieldF() = 0;                              // 66
  virtual uint32_t* GetFieldG() = 0;                              // 67
  virtual intptr_t Reserved68() = 0;                              // 68
  virtual intptr_t Reserved69() = 0;                              // 69
  virtual intptr_t Reserved70() = 0;                              // 70
  virtual intptr_t Reserved71() = 0;                              // 71
  virtual intptr_t Reserved72() = 0;                              // 72
  virtual intptr_t Reserved73() = 0;                              // 73
  virtual intptr_t Reserved74() = 0;                              // 74
  virtual intptr_t Reserved75() = 0;                              // 75
  virtual intptr_t Reserved76() = 0;                              // 76
  virtual intptr_t Reserved77() = 0;                              // 77
  virtual intptr_t Reserved78() = 0;                              // 78
  virtual uint32_t* GetFieldH() = 0;                              // 79
  virtual intptr_t Reserved80() = 0;                              // 80
  virtual intptr_t Reserved81() = 0;                              // 81
  virtual intptr_t Reserved82() = 0;                              // 82
  virtual intptr_t Reserved83() = 0;                              // 83
  virtual intptr_t Reserved84() = 0;                              // 84
  virtual intptr_t Reserved85() = 0;                              // 85
  virtual intptr_t Reserved86() = 0;                              // 86
  virtual intptr_t Reserved87() = 0;                              // 87
  virtual intptr_t Reserved88() = 0;                              // 88
  virtual intptr_t Reserved89() = 0;                              // 89
  virtual intptr_t Reserved90() = 0;                              // 90
  virtual intptr_t Reserved91() = 0;                              // 91
  virtual intptr_t Reserved92() = 0;                              // 92
  virtual intptr_t Reserved93() = 0;                              // 93
  virtual intptr_t Reserved94() = 0;                              // 94
  virtual uint32_t* GetFieldI() = 0;                              // 95
  virtual intptr_t Reserved96() = 0;                              // 96
  virtual intptr_t Reserved97() = 0;                              // 97
};

}  // namespace vl::hostabi
