// CElementRef: a colour that is either a direct value or a reference into a
// colour container of the host (by two ids). Colour values below 0x1000000
// are COLORREFs (red in the low byte); kColorUndefined is undefined and
// kColorExplicitUndefined marks a colour removed on purpose.
#pragma once
#include <cstdint>

namespace vl {

inline constexpr uint32_t kColorUndefined = 0xFFFFFFFFu;          // -1
inline constexpr uint32_t kColorExplicitUndefined = 0xFFFFFFFDu;  // -3

// A colour counts as defined when it is a COLORREF or the explicit marker.
inline bool IsColorDefined(uint32_t color) { return color < 0x1000000u || color == kColorExplicitUndefined; }

// One element of a colour container.
struct IColorElement {
  virtual void Reserved0() = 0;              // slot 0
  virtual int32_t AddRef() = 0;              // slot 1
  virtual int32_t Release() = 0;             // slot 2
  virtual void Reserved3() = 0;              // slot 3
  virtual uint32_t ColorByPointer() = 0;     // slot 4: the colour, as the pointer reading asks
  virtual uint32_t ColorValue() = 0;         // slot 5: the colour, as the value reading asks
};

// The host's colour container.
struct IColorContainer {
  virtual void Reserved0() = 0;              // slot 0
  virtual int32_t AddRef() = 0;              // slot 1
  virtual int32_t Release() = 0;             // slot 2
  // slot 3: the element with ids a and b (one reference for the caller), or null.
  virtual IColorElement* GetElement(int32_t a, int32_t b) = 0;
};

class CElementRef {
 public:
  CElementRef() = default;
  CElementRef(const CElementRef&) = delete;
  CElementRef& operator=(const CElementRef&) = delete;
  ~CElementRef() { SetContainer(nullptr); }

  // The colour: from the container when ids are set, else the stored value.
  // A container that has no such element gives kColorUndefined.
  uint32_t ColorByPointer() const { return Read(true); }
  uint32_t ColorValue() const { return Read(false); }
  bool IsDefined() const { return IsColorDefined(ColorValue()); }

  // A direct value: the ids and the fourth word become -1, the container stays.
  void SetValue(uint32_t color) {
    m_value = color;
    m_idA = m_idB = m_word4 = -1;
  }
  // Value -1, ids -1, fourth word -1; the container stays.
  void Reset() { SetValue(kColorUndefined); }
  // As Reset, and the fifth word back to 100.
  void ResetAll() {
    Reset();
    m_word5 = 100;
  }
  // Takes a counted reference on the new container and releases the old one.
  void SetContainer(IColorContainer* container);
  // Takes the other's container (counted) and its five words.
  void AssignFrom(const CElementRef& other);
  bool Equals(const CElementRef& other) const;
  void SetIds(int32_t a, int32_t b) {
    m_idA = a;
    m_idB = b;
  }

  IColorContainer* Container() const { return m_container; }
  uint32_t StoredValue() const { return m_value; }
  int32_t IdA() const { return m_idA; }
  int32_t IdB() const { return m_idB; }
  bool HasIds() const { return !(m_idA == -1 && m_idB == -1); }

 private:
  uint32_t Read(bool byPointer) const;

  IColorContainer* m_container = nullptr;
  uint32_t m_value = kColorUndefined;
  int32_t m_idA = -1;
  int32_t m_idB = -1;
  int32_t m_word4 = -1;
  int32_t m_word5 = 100;
};

}  // namespace vl
