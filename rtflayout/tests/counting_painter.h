// A painter for tests that must see what the component asks of the device
// behind a painter: every painter slot does nothing and answers 0, except
// its reference count, its device information and its device, which count
// the device contexts handed out and handed back.
#pragma once
#include <cstdint>

#include "hostabi/host_painter.h"

namespace vl::test {

// Stands in for a host painter by keeping books: AddRef and Release only move a plain counter and
// delete nothing, so a test can hold the painter as a local variable and read its balance
// afterwards. DeviceInformation hands out a new heap object that deletes itself at its last
// Release and notes this in the painter. That object leads to one device embedded in the painter,
// whose references are the painter's own and which lends out a single fixed device context.
// Information objects and device keep a bare pointer to the painter, so it must outlive them.
class CountingPainter final : public hostabi::IHostPainter {
 public:
  // The device stores this painter's address, so a memberwise copy of the painter would have a
  // device that still counts in the original.
  explicit CountingPainter(hostabi::PainterDC dc, int32_t technology = 1) : device_(this, dc, technology) {}

  // Starts at 1 for the test's own reference. After balanced use it reads 1 again; a higher value
  // is a reference still held, a lower one a release too many.
  int32_t references = 1;
  int32_t informationAsked = 0;
  // Counts information objects destroyed, not calls of Release, so equality with informationAsked
  // means that none is still alive.
  int32_t informationReleased = 0;
  int32_t dcsGiven = 0;
  int32_t dcsReturned = 0;
  // Counts the requests; no font ever comes of them.
  int32_t fontsMade = 0;
  hostabi::PainterDC lastReturned = nullptr;
  // Read at each call of Device, so it takes effect even on information objects handed out
  // earlier.
  bool withoutDevice = false;  // the information object then leads to no device

  // IHostPainter
  uint32_t AddRef() override { return static_cast<uint32_t>(++references); }
  // Reaching 0 frees nothing. One release beyond that makes the counter -1, which the caller sees
  // as 4294967295.
  uint32_t Release() override { return static_cast<uint32_t>(--references); }
  // The new object starts with a count of 1 that belongs to the caller, who has to release it or
  // it leaks.
  hostabi::IHostDeviceInformation* DeviceInformation() override {
    ++informationAsked;
    return new Information(this);
  }
  hostabi::IHostFont* CreateFont() override {
    ++fontsMade;
    return nullptr;
  }
  uint32_t Query2(uintptr_t) override { return {}; }
  void Line(const hostabi::PenRecord*, POINT, POINT) override {}
  void Placeholder4(uintptr_t, uintptr_t, uintptr_t) override {}
  void RectangleOutline(const hostabi::PenRecord*, const hostabi::PainterRect*) override {}
  void FillRectangle(const hostabi::BrushRecord*, const hostabi::PenRecord*, const hostabi::PainterRect*) override {}
  void Placeholder7(uintptr_t, uintptr_t) override {}
  void Polyline(const hostabi::PenRecord*, const POINT*, int32_t) override {}
  void Polygon(const hostabi::BrushRecord*, const hostabi::PenRecord*, const POINT*, int32_t) override {}
  void Placeholder10(uintptr_t, uintptr_t, uintptr_t) override {}
  void EllipseOutline(const hostabi::PenRecord*, const hostabi::PainterRect*) override {}
  void FillEllipse(const hostabi::BrushRecord*, const hostabi::PenRecord*, const hostabi::PainterRect*) override {}
  void Placeholder13(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  // The SIZE is left as it was, so a caller that reads it after the 0 answer sees its own earlier
  // contents.
  uint32_t TextExtent(hostabi::IHostFont*, const char16_t*, int32_t, SIZE*) override { return {}; }
  void Placeholder15(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  uint32_t DrawTextRecord(hostabi::IHostFont*, const char16_t*, int32_t, const hostabi::TextDrawRecord*) override { return {}; }
  void Placeholder17(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  uint32_t DrawImageAt(hostabi::IHostImage*, int32_t, int32_t, int32_t, int32_t) override { return {}; }
  void Clip(const hostabi::PainterRect*, uint32_t) override {}
  void Placeholder20(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder21(uintptr_t, uintptr_t) override {}
  void Save() override {}
  void Restore() override {}
  void Placeholder24(uintptr_t, uintptr_t, uintptr_t) override {}
  void* Query27() override { return {}; }
  void Placeholder28(uintptr_t, uintptr_t) override {}
  void Placeholder29(uintptr_t, uintptr_t) override {}
  void Placeholder30(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder31(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder32(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder33(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void DrawImage(hostabi::IHostImage*, const void*, const hostabi::PainterRect*, const hostabi::PainterRect*) override {}
  void Placeholder35(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder36(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder37(uintptr_t) override {}
  void Placeholder38(uintptr_t) override {}
  void StrokePath(const hostabi::PenRecord*, const hostabi::PathData*) override {}
  void FillPath(const hostabi::PathFillRecord*, const hostabi::PathData*) override {}
  void Transform(const CMatrix*) override {}
  void Placeholder42(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  uint32_t Query43(uintptr_t) override { return {}; }
  void Placeholder44(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder45(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder46(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder47(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder48(uintptr_t, uintptr_t, uintptr_t) override {}
  // The answer is 0, which is black as a COLORREF, whatever colour is passed in.
  COLORREF ResolveColor(const COLORREF*) override { return {}; }
  const char16_t* Query50() override { return {}; }
  uint8_t Query51(uintptr_t) override { return {}; }
  const char16_t* Query52() override { return {}; }
  void Placeholder53(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder54(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  double Query55(uintptr_t) override { return {}; }
  void Placeholder56(uintptr_t) override {}
  void Placeholder57(uintptr_t, uintptr_t, uintptr_t) override {}
  uint32_t Query58(uintptr_t, uintptr_t) override { return {}; }
  void Placeholder59(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder60(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder61(uintptr_t) override {}
  void ApplyPath(const hostabi::PathData*, uint32_t) override {}
  void DrawTextRun(hostabi::IHostFont*, const hostabi::TextRunRecord*, POINT, uint32_t) override {}
  void Placeholder64(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder65(uintptr_t, uintptr_t) override {}

 private:
  // Each answer of slot 25 is an information object of its own.
  class Information final : public hostabi::IHostDeviceInformation {
   public:
    explicit Information(CountingPainter* owner) : owner_(owner) {}
    uint32_t AddRef() override { return ++count_; }
    // The count is copied to a local first because count_ is gone once the object has deleted
    // itself; the owner's counter is raised before the delete for the same reason, as owner_ lives
    // in this object too.
    uint32_t Release() override {
      const uint32_t count = --count_;
      if (count == 0) {
        ++owner_->informationReleased;
        delete this;
      }
      return count;
    }
    // No reference is added for the caller. Releasing the device without an AddRef before it would
    // take one away from the painter's count.
    hostabi::IHostDevice* Device() override { return owner_->withoutDevice ? nullptr : &owner_->device_; }

   private:
    CountingPainter* owner_;
    uint32_t count_ = 1;
  };

  class Device final : public hostabi::IHostDevice {
   public:
    Device(CountingPainter* owner, hostabi::PainterDC dc, int32_t technology)
        : owner_(owner), dc_(dc), technology_(technology) {}
    // The device is a member of the painter and cannot live longer than it, so a reference to
    // either is counted in the same place.
    uint32_t AddRef() override { return owner_->AddRef(); }
    uint32_t Release() override { return owner_->Release(); }
    int32_t Technology() override { return technology_; }
    void Placeholder3() override {}
    void Placeholder4() override {}
    // Every call gives the same handle, so two loans can only be told apart by dcsGiven.
    hostabi::PainterDC GetDC() override {
      ++owner_->dcsGiven;
      return dc_;
    }
    // Takes any handle without comparing it with dc_, and also one that was returned before: one
    // loan given back twice reads as dcsGiven 1 and dcsReturned 2.
    void ReleaseDC(hostabi::PainterDC dc) override {
      ++owner_->dcsReturned;
      owner_->lastReturned = dc;
    }

   private:
    CountingPainter* owner_;
    hostabi::PainterDC dc_;
    int32_t technology_;
  };

  // Declared after the counters, so they hold their starting values before the device receives the
  // painter's address.
  Device device_;
};

}  // namespace vl::test
