// CBorderFormat: one border of a text format (colour, width as a box
// measure, style), reached by the host through its own small interface.
// The four borders live inside their format with a count of 1; Release
// never frees them.
#pragma once
#include <cstdint>

#include "richtext/element_ref.h"
#include "richtext/measure.h"

namespace vl {

struct IBorderFormat {
  virtual int32_t AddRef() = 0;                 // slot 0
  virtual int32_t Release() = 0;                // slot 1
  virtual int32_t ReleaseAgain() = 0;           // slot 2
  virtual int32_t Reserved3() = 0;              // slot 3: answers 0
  virtual CElementRef* GetColorRef() = 0;       // slot 4
  virtual CMeasure* GetWidth() = 0;             // slot 5
  virtual int32_t GetStyle() = 0;               // slot 6
  virtual int32_t IsUndefined() = 0;            // slot 7
};

class CBorderFormat : public IBorderFormat {
 public:
  CBorderFormat() = default;
  CBorderFormat(const CBorderFormat&) = delete;
  CBorderFormat& operator=(const CBorderFormat&) = delete;

  int32_t AddRef() override { return ++m_refs; }
  int32_t Release() override { return m_refs > 0 ? --m_refs : 0; }
  int32_t ReleaseAgain() override { return Release(); }
  int32_t Reserved3() override { return 0; }
  CElementRef* GetColorRef() override { return &m_color; }
  CMeasure* GetWidth() override { return &m_width; }
  int32_t GetStyle() override { return m_style; }
  int32_t IsUndefined() override {
    return m_style == 0 && !m_color.IsDefined() && m_width.unit == 0 ? 1 : 0;
  }

  void SetStyle(int32_t style) { m_style = style; }
  const CElementRef& Color() const { return m_color; }
  const CMeasure& Width() const { return m_width; }
  int32_t Style() const { return m_style; }

  // Width, style and colour copied from any border.
  void CopyFrom(IBorderFormat* other);
  // Width 0.0 unit 0, style 0, container released, colour undefined.
  void Reset();
  // Width by the box-measure rule, style and colour reference.
  bool Equals(IBorderFormat* other);

 private:
  int32_t m_refs = 1;
  CElementRef m_color;
  CMeasure m_width;
  int32_t m_style = 0;
};

}  // namespace vl
