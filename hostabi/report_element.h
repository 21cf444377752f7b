// The host's report element interface (125 slots) and the element property
// block behind it.
//
// The host's report engine hands every element of a page to the export
// driver through this interface; the component's element and document
// descriptions implement it too, so that an element can be copied slot by
// slot. Slots 6 to 119 are set/get pairs on the fields of the property
// block (a set stores the value as it is, a get answers it); the pairs are
// listed with the block's fields below.
//
// Reference conventions:
//   - Slot 0 adds a reference, slot 1 drops one (the object deletes itself
//     at zero).
//   - Pointer slots (texts, parent, format holders, RTF data, drawing) store
//     and answer the pointer as it is: no reference is taken or dropped and
//     no text is copied. What they point to stays the host's.
//   - Slot 124 TAKES OVER the caller's reference to the interface it is
//     given: the element does not add a reference of its own. The interface
//     held before is released (its slot 1), and the interface held last is
//     released when the element is destroyed (so handing over the interface
//     already held keeps exactly the caller's reference). Slot 123 answers
//     the held interface without adding a reference.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostabi/report_drawing.h"
#include "hostabi/report_host_objects.h"

namespace vl::hostabi {

struct IDocumentSettings;  // hostabi/document_settings.h

// The size and version words of the element block, as the host checks them.
inline constexpr uint32_t kElementBlockSize = 264;
inline constexpr uint32_t kElementBlockVersion = 110;
// Slot 2 of the element interface.
inline constexpr int32_t kElementInterfaceVersion = 3;
// The drawing of slot 81 is read from block version 5 up, the parent's
// style colours above 50.
inline constexpr uint32_t kElementVersionWithDrawing = 5;
inline constexpr uint32_t kElementVersionWithStyle = 51;

// Element types.
inline constexpr int32_t kElementText = 0;        // 0 to 3 are texts
inline constexpr int32_t kElementLastText = 3;
inline constexpr int32_t kElementPicture = 21;
inline constexpr int32_t kElementHorizontalLine = 25;
inline constexpr int32_t kElementVerticalLine = 26;
inline constexpr int32_t kElementRectangle = 28;
inline constexpr int32_t kElementRichText = 30;

// The element property block. Lengths are micrometres. Fields named by
// their slots only are the host's properties: copied and kept, not
// interpreted. Pointer-carrying words are pointer-sized on this build, so
// the offsets are those of this struct; the size word still says 264.
struct ElementPropertyBlock {
  uint32_t size;                      // kElementBlockSize
  uint32_t version;                   // kElementBlockVersion
  int32_t type;                       // 6 / 7
  const char16_t* text;               // 54 / 55
  int32_t x;                          // 10 / 11
  int32_t y;                          // 12 / 13
  int32_t right;                      // 16 / 17: a right edge candidate
  int32_t bottom;                     // 18 / 19: a bottom edge candidate
  int32_t width;                      // 58 / 59: a width candidate
  int32_t height;                     // 60 / 61: a height candidate
  int32_t minimumSize;                // 20 / 21
  uint32_t unused44;                  // no slot
  int32_t prop32;                     // 32 / 33
  int32_t prop34;                     // 34 / 35
  int32_t prop36;                     // 36 / 37
  int32_t prop38;                     // 38 / 39
  int32_t parentOffsetX;              // 88 / 89
  int32_t parentOffsetY;              // 90 / 91
  int32_t prop84;                     // 84 / 85
  int32_t prop86;                     // 86 / 87
  int32_t prop22;                     // 22 / 23
  int32_t prop66;                     // 66 / 67
  int32_t prop14;                     // 14 / 15
  const char16_t* secondText;         // 82 / 83
  int32_t borderWidth;                // 46 / 47
  int32_t prop48;                     // 48 / 49
  int32_t prop24;                     // 24 / 25
  int32_t prop56;                     // 56 / 57
  int32_t prop68;                     // 68 / 69
  void* rtfData;                      // 94 / 95 (slot 96: 1 when not null)
  uint32_t unused120;                 // no slot
  uint32_t rtfDataSize;               // get 116, no set slot
  int32_t rangeStart;                 // 97 / 98
  int32_t rangeLimited;               // set 99, no get slot
  int32_t rangeLength;                // set 117, get 100 and 115; -1 for the rest
  int32_t prop92;                     // 92 / 93
  int32_t prop76;                     // 76 / 77
  int32_t prop78;                     // 78 / 79
  int32_t prop50;                     // 50 / 51
  int32_t prop62;                     // 62 / 63
  IHostDrawing* drawing;              // 80 / 81, read from version 5 up
  int32_t prop105;                    // 105 / 106
  int32_t prop107;                    // 107 / 108
  int32_t prop30;                     // 30 / 31
  int32_t prop101;                    // 101 / 102
  int32_t prop26;                     // 26 / 27
  int32_t prop28;                     // 28 / 29
  int32_t prop70;                     // 70 / 71
  int32_t inTableFirst;               // 72 / 73
  int32_t inTableSecond;              // 74 / 75
  int32_t prop111;                    // 111 / 112
  int32_t prop109;                    // 109 / 110
  uint32_t unused208;                 // no slot
  IHostFormatHolder* formatHolder;    // 40 / 41
  IHostFormatHolder* alternateHolder; // 42 / 43
  uint32_t unused220[4];              // no slot
  IHostParentObject* parent;          // 8 / 9
  int32_t prop118;                    // 118 / 119
  int32_t prop52;                     // 52 / 53
  int32_t prop103;                    // 103 / 104
  int32_t prop44;                     // 44 / 45
  int32_t prop64;                     // 64 / 65
  int32_t prop113;                    // 113 / 114
};

static_assert(sizeof(void*) != 8 || sizeof(ElementPropertyBlock) == 304);
static_assert(offsetof(ElementPropertyBlock, type) == 8);
static_assert(offsetof(ElementPropertyBlock, text) % alignof(void*) == 0);
static_assert(offsetof(ElementPropertyBlock, prop113) + 4 == sizeof(ElementPropertyBlock));

// The report element interface. Value slots carry 32-bit words (signed;
// the host's unsigned words pass unchanged).
struct IReportElement {
  virtual uint32_t AddRef() = 0;                                  // 0
  virtual uint32_t Release() = 0;                                 // 1: deletes at zero
  virtual int32_t GetInterfaceVersion() = 0;                      // 2: kElementInterfaceVersion
  virtual ElementPropertyBlock* GetPropertyBlock() = 0;           // 3: null for a document description
  virtual void* GetObject() = 0;                                  // 4: the implementing object, or null
  virtual IDocumentSettings* GetSettings() = 0;                   // 5: null, or one more reference
  virtual void SetType(int32_t v) = 0;                            // 6
  virtual int32_t GetType() = 0;                                  // 7
  virtual void SetParent(IHostParentObject* v) = 0;               // 8
  virtual IHostParentObject* GetParent() = 0;                     // 9
  virtual void SetX(int32_t v) = 0;                               // 10
  virtual int32_t GetX() = 0;                                     // 11
  virtual void SetY(int32_t v) = 0;                               // 12
  virtual int32_t GetY() = 0;                                     // 13
  virtual void SetProp14(int32_t v) = 0;                          // 14
  virtual int32_t GetProp14() = 0;                                // 15
  virtual void SetRight(int32_t v) = 0;                           // 16
  virtual int32_t GetRight() = 0;                                 // 17
  virtual void SetBottom(int32_t v) = 0;                          // 18
  virtual int32_t GetBottom() = 0;                                // 19
  virtual void SetMinimumSize(int32_t v) = 0;                     // 20
  virtual int32_t GetMinimumSize() = 0;                           // 21
  virtual void SetProp22(int32_t v) = 0;                          // 22
  virtual int32_t GetProp22() = 0;                                // 23
  virtual void SetProp24(int32_t v) = 0;                          // 24
  virtual int32_t GetProp24() = 0;                                // 25
  virtual void SetProp26(int32_t v) = 0;                          // 26
  virtual int32_t GetProp26() = 0;                                // 27
  virtual void SetProp28(int32_t v) = 0;                          // 28
  virtual int32_t GetProp28() = 0;                                // 29
  virtual void SetProp30(int32_t v) = 0;                          // 30
  virtual int32_t GetProp30() = 0;                                // 31
  virtual void SetProp32(int32_t v) = 0;                          // 32
  virtual int32_t GetProp32() = 0;                                // 33
  virtual void SetProp34(int32_t v) = 0;                          // 34
  virtual int32_t GetProp34() = 0;                                // 35
  virtual void SetProp36(int32_t v) = 0;                          // 36
  virtual int32_t GetProp36() = 0;                                // 37
  virtual void SetProp38(int32_t v) = 0;                          // 38
  virtual int32_t GetProp38() = 0;                                // 39
  virtual void SetFormatHolder(IHostFormatHolder* v) = 0;         // 40
  virtual IHostFormatHolder* GetFormatHolder() = 0;               // 41
  virtual void SetAlternateHolder(IHostFormatHolder* v) = 0;      // 42
  virtual IHostFormatHolder* GetAlternateHolder() = 0;            // 43
  virtual void SetProp44(int32_t v) = 0;                          // 44
  virtual int32_t GetProp44() = 0;                                // 45
  virtual void SetBorderWidth(int32_t v) = 0;                     // 46
  virtual int32_t GetBorderWidth() = 0;                           // 47
  virtual void SetProp48(int32_t v) = 0;                          // 48
  virtual int32_t GetProp48() = 0;                                // 49
  virtual void SetProp50(int32_t v) = 0;                          // 50
  virtual int32_t GetProp50() = 0;                                // 51
  virtual void SetProp52(int32_t v) = 0;                          // 52
  virtual int32_t GetProp52() = 0;                                // 53
  virtual void SetText(const char16_t* v) = 0;                    // 54
  virtual const char16_t* GetText() = 0;                          // 55
  virtual void SetProp56(int32_t v) = 0;                          // 56
  virtual int32_t GetProp56() = 0;                                // 57
  virtual void SetWidth(int32_t v) = 0;                           // 58
  virtual int32_t GetWidth() = 0;                                 // 59
  virtual void SetHeight(int32_t v) = 0;                          // 60
  virtual int32_t GetHeight() = 0;                                // 61
  virtual void SetProp62(int32_t v) = 0;                          // 62
  virtual int32_t GetProp62() = 0;                                // 63
  virtual void SetProp64(int32_t v) = 0;                          // 64
  virtual int32_t GetProp64() = 0;                                // 65
  virtual void SetProp66(int32_t v) = 0;                          // 66
  virtual int32_t GetProp66() = 0;                                // 67
  virtual void SetProp68(int32_t v) = 0;                          // 68
  virtual int32_t GetProp68() = 0;                                // 69
  virtual void SetProp70(int32_t v) = 0;                          // 70
  virtual int32_t GetProp70() = 0;                                // 71
  virtual void SetInTableFirst(int32_t v) = 0;                    // 72
  virtual int32_t GetInTableFirst() = 0;                          // 73
  virtual void SetInTableSecond(int32_t v) = 0;                   // 74
  virtual int32_t GetInTableSecond() = 0;                         // 75
  virtual void SetProp76(int32_t v) = 0;                          // 76
  virtual int32_t GetProp76() = 0;                                // 77
  virtual void SetProp78(int32_t v) = 0;                          // 78
  virtual int32_t GetProp78() = 0;                                // 79
  virtual void SetDrawing(IHostDrawing* v) = 0;                   // 80
  virtual IHostDrawing* GetDrawing() = 0;                         // 81
  virtual void SetSecondText(const char16_t* v) = 0;              // 82
  virtual const char16_t* GetSecondText() = 0;                    // 83
  virtual void SetProp84(int32_t v) = 0;                          // 84
  virtual int32_t GetProp84() = 0;                                // 85
  virtual void SetProp86(int32_t v) = 0;                          // 86
  virtual int32_t GetProp86() = 0;                                // 87
  virtual void SetParentOffsetX(int32_t v) = 0;                   // 88
  virtual int32_t GetParentOffsetX() = 0;                         // 89
  virtual void SetParentOffsetY(int32_t v) = 0;                   // 90
  virtual int32_t GetParentOffsetY() = 0;                         // 91
  virtual void SetProp92(int32_t v) = 0;                          // 92
  virtual int32_t GetProp92() = 0;                                // 93
  // 94/95: the RTF data: a buffer object (hostabi/buffer_object.h) when
  // slot 96 answers non-zero, else GetRtfDataSize() plain bytes.
  virtual void SetRtfData(void* v) = 0;                           // 94
  virtual void* GetRtfData() = 0;                                 // 95
  virtual int32_t IsRtfDataBuffer() = 0;                          // 96
  virtual void SetRangeStart(int32_t v) = 0;                      // 97
  virtual int32_t GetRangeStart() = 0;                            // 98
  // 99/100: non-zero when the range has a length (a description answers
  // its range length in slot 100).
  virtual void SetRangeLimited(int32_t v) = 0;                    // 99
  virtual int32_t GetRangeLimited() = 0;                          // 100
  virtual void SetProp101(int32_t v) = 0;                         // 101
  virtual int32_t GetProp101() = 0;                               // 102
  virtual void SetProp103(int32_t v) = 0;                         // 103
  virtual int32_t GetProp103() = 0;                               // 104
  virtual void SetProp105(int32_t v) = 0;                         // 105
  virtual int32_t GetProp105() = 0;                               // 106
  virtual void SetProp107(int32_t v) = 0;                         // 107
  virtual int32_t GetProp107() = 0;                               // 108
  virtual void SetProp109(int32_t v) = 0;                         // 109
  virtual int32_t GetProp109() = 0;                               // 110
  virtual void SetProp111(int32_t v) = 0;                         // 111
  virtual int32_t GetProp111() = 0;                               // 112
  virtual void SetProp113(int32_t v) = 0;                         // 113
  virtual int32_t GetProp113() = 0;                               // 114
  virtual int32_t GetRangeLength() = 0;                           // 115: -1 for the rest
  virtual uint32_t GetRtfDataSize() = 0;                          // 116
  virtual void SetRangeLength(int32_t v) = 0;                     // 117
  virtual void SetProp118(int32_t v) = 0;                         // 118
  virtual int32_t GetProp118() = 0;                               // 119
  virtual int32_t Reserved120() = 0;                              // 120: answers 0
  virtual uint32_t GetExtraWord() = 0;                            // 121
  virtual void SetExtraWord(uint32_t v) = 0;                      // 122
  virtual IHostCounted* GetHeldInterface() = 0;                   // 123
  virtual void SetHeldInterface(IHostCounted* v) = 0;             // 124: takes over the reference
};

}  // namespace vl::hostabi
