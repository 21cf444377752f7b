// The graphics context over a device context or a painter: its slots, its
// conversions at any resolution and for any value, the same-device test,
// the painter it hands out, and what it owns, borrows and gives back.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "counting_painter.h"
#include "foundation/host_services.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/services/raw_slot_call.h"
#include "platform/gdi.h"
#include "rtflayout/gdi_context.h"

namespace vl {
namespace {

using hoststub::CallSlot;

// Exercises a graphics context that either owns a device context made after a given one or borrows
// a painter's. Before each test the fixture fixes the screen resolution, registers stub modules
// and publishes their manager through a global pointer; afterwards it deletes its device contexts,
// withdraws the manager and compares the number of live ones with the number at the start. Each
// test is therefore a leak check as well, and has to release the contexts it makes before it ends.
class GdiContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before anything else, so that every device context made during the test falls inside
    // the comparison.
    dcsBefore_ = LiveDeviceContexts();
    SetScreenResolution(96);
    modules_.RegisterOn(manager_);
    gHostModuleManager.store(&manager_);
  }
  void TearDown() override {
    // These must go before the count is compared, or the fixture's own device contexts would look
    // like leaks.
    for (HDC dc : dcs_) DeleteDC(dc);
    // The manager is a member of the fixture and dies with it, so the global pointer may not
    // outlast the test.
    gHostModuleManager.store(nullptr);
    SetScreenResolution(-1);
    EXPECT_EQ(LiveDeviceContexts(), dcsBefore_);
  }
  // A DC standing for a device of that technology and resolution, deleted
  // after the test.
  HDC DeviceDC(int32_t dpiX, int32_t dpiY, int32_t technology = DT_RASDISPLAY) {
    HDC dc = CreateDeviceMemoryDC(technology, dpiX, dpiY);
    dcs_.push_back(dc);
    return dc;
  }
  // A context over a DC of that resolution, read from the DC.
  CGdiContext* ContextAt(int32_t dpiX, int32_t dpiY) {
    return CGdiContext::FromDC(DeviceDC(dpiX, dpiY), CGdiContext::kResolutionOfDevice,
                               CGdiContext::kResolutionOfDevice, nullptr);
  }

  hoststub::StubModuleManager manager_;
  hoststub::StandardModules modules_;
  std::vector<HDC> dcs_;
  int64_t dcsBefore_ = 0;
};

// Calls go by slot number instead of by name, so a method moved or inserted in an interface fails
// here even where ordinary callers would still compile. The unequal resolutions, 96 across and 120
// down, expose a mixed-up axis.
TEST_F(GdiContextTest, EverySlotThroughTheRawTables) {
  // The first word is the block's size in bytes, itself included: three words of 4 bytes are 12.
  const uint32_t block[3] = {12, 5, 6};
  CGdiContext* context = CGdiContext::FromDC(DeviceDC(96, 120), -1, -1, block);
  void* gc = static_cast<hostabi::IGraphicsContext*>(context);
  EXPECT_EQ(CallSlot<int32_t>(gc, 0), 2);
  EXPECT_EQ(CallSlot<uint32_t>(gc, 1), 2u);
  EXPECT_EQ(CallSlot<uint32_t>(gc, 2), 1u);
  void* units = CallSlot<hostabi::IUnitConverter*>(gc, 3);
  // The cast is needed because the converter is another base of the same object, whose address can
  // differ from that of the graphics context.
  ASSERT_EQ(units, static_cast<hostabi::IUnitConverter*>(context));
  EXPECT_EQ(CallSlot<int32_t>(gc, 4, gc), 1);
  // 1440 twips are one inch. The last argument chooses the axis: 0 takes the vertical 120, while
  // the 1 in the next call takes the horizontal 96.
  EXPECT_EQ(CallSlot<int32_t>(gc, 5, 1440, 0), 120);
  EXPECT_EQ(CallSlot<int32_t>(gc, 6, 96, 1), 1440);
  EXPECT_EQ(CallSlot<int32_t>(gc, 7), 96);
  hostabi::IHostPainter* painter = CallSlot<hostabi::IHostPainter*>(gc, 8);
  EXPECT_NE(painter, nullptr);
  EXPECT_EQ(CallSlot<hostabi::IFontAdjuster*>(gc, 9), nullptr);

  EXPECT_EQ(CallSlot<hostabi::PainterDC>(units, 0), context->GetDC());
  EXPECT_NE(context->GetDC(), nullptr);
  // 1000 screen pixels at 96 to the inch cover 1000 * 120 / 96 = 1250 on the vertical axis.
  EXPECT_EQ(CallSlot<int32_t>(units, 1, 1000, 0), 1250);
  EXPECT_EQ(CallSlot<int32_t>(units, 2, 1250, 0), 1000);
  const void* copy = CallSlot<const void*>(units, 3);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy, block, sizeof block), 0);
  context->Release();
}

TEST_F(GdiContextTest, ConversionsRoundAtHalfAUnitAndNeverOverflow) {
  CGdiContext* at96 = ContextAt(96, 96);
  struct Case {
    int32_t value;
    int32_t expected;
  };
  // Half a unit is added and the result is then cut towards zero. So 7 twips, 0.47 pixels, give 0
  // and 8 twips, 0.53, give 1. For negative values this is not symmetric: -15 twips are exactly -1
  // pixel, and -1 + 0.5 cut towards zero is 0. Symmetric rounding would break these rows.
  for (const Case& c : {Case{1440, 96}, Case{7, 0}, Case{8, 1}, Case{-15, 0}, Case{2000000000, 133333333},
                        Case{INT32_MAX, 143165576}, Case{INT32_MIN, -143165576}})
    EXPECT_EQ(at96->TwipsToDevice(c.value, 1), c.expected) << c.value;
  // A pixel is 15 twips here, so the extreme values no longer fit after multiplying and must stop
  // at the 32-bit limits. The -14 is -15 + 0.5 cut towards zero.
  for (const Case& c : {Case{1, 15}, Case{96, 1440}, Case{-1, -14}, Case{INT32_MAX, INT32_MAX},
                        Case{INT32_MIN, INT32_MIN}})
    EXPECT_EQ(at96->DeviceToTwips(c.value, 1), c.expected) << c.value;
  at96->Release();

  CGdiContext* at600 = ContextAt(600, 600);
  EXPECT_EQ(at600->TwipsToDevice(1440, 1), 600);
  EXPECT_EQ(at600->ScreenToDevice(1000, 1), 6250);
  EXPECT_EQ(at600->DeviceToScreen(6250, 1), 1000);
  // The factor is 600 / 96 = 6.25, which makes 12500000000, far beyond 32 bits.
  EXPECT_EQ(at600->ScreenToDevice(2000000000, 1), INT32_MAX);
  EXPECT_EQ(at600->ScreenToDevice(INT32_MIN, 0), INT32_MIN);
  at600->Release();

  // A given 0 is kept, not replaced by the device's 96. Two of the conversions would divide by it,
  // so all four have to answer 0.
  CGdiContext* atZero = CGdiContext::FromDC(DeviceDC(96, 96), 0, 0, nullptr);
  for (int32_t horizontal : {0, 1}) {
    EXPECT_EQ(atZero->TwipsToDevice(1440, horizontal), 0);
    EXPECT_EQ(atZero->DeviceToTwips(96, horizontal), 0);
    EXPECT_EQ(atZero->ScreenToDevice(1000, horizontal), 0);
    EXPECT_EQ(atZero->DeviceToScreen(1000, horizontal), 0);
  }
  atZero->Release();
}

TEST_F(GdiContextTest, ScreenConversionsFollowTheScreenAsItIsNow) {
  CGdiContext* context = ContextAt(96, 96);
  EXPECT_EQ(context->ScreenToDevice(1000, 1), 1000);
  // Changed after the context was made, so a resolution remembered at creation would still give
  // 1000 instead of 1000 * 96 / 120 = 800.
  SetScreenResolution(120);
  EXPECT_EQ(context->ScreenToDevice(1000, 1), 800);
  EXPECT_EQ(context->DeviceToScreen(800, 0), 1000);
  SetScreenResolution(0);  // no screen at all
  EXPECT_EQ(context->ScreenToDevice(1000, 1), 0);
  EXPECT_EQ(context->DeviceToScreen(1000, 1), 0);
  context->Release();
}

TEST_F(GdiContextTest, ContextsOnSeveralThreadsConvertScreenUnitsIndependently) {
  // Nothing is shared between contexts but the screen, which is asked afresh.
  std::vector<CGdiContext*> contexts;
  // All contexts are made here on the test's own thread, since DeviceDC appends to dcs_ without a
  // lock.
  for (int32_t dpi : {96, 120, 192, 600}) contexts.push_back(ContextAt(dpi, dpi));
  std::vector<std::thread> threads;
  for (CGdiContext* context : contexts) {
    threads.emplace_back([context] {
      // The division is exact for all four resolutions: 1000, 1250, 2000 and 6250. That is why the
      // way back can be expected to give exactly 1000.
      const int32_t expected = context->GetResolution() * 1000 / 96;
      for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(context->ScreenToDevice(1000, i % 2), expected);
        EXPECT_EQ(context->DeviceToScreen(expected, i % 2), 1000);
      }
    });
  }
  // Every thread has to finish before the contexts it uses are released.
  for (std::thread& thread : threads) thread.join();
  for (CGdiContext* context : contexts) context->Release();
}

TEST_F(GdiContextTest, ResolutionMinusOneIsReadFromTheGivenDevice) {
  HDC printer = DeviceDC(600, 300, DT_RASPRINTER);
  CGdiContext* read = CGdiContext::FromDC(printer, -1, -1, nullptr);
  EXPECT_EQ(read->GetResolution(), 600);
  EXPECT_EQ(read->VerticalResolution(), 300);
  EXPECT_EQ(GetDeviceCaps(read->GetDC(), TECHNOLOGY), DT_RASPRINTER);
  read->Release();
  // -2 shows that -1 alone asks the device, not any negative value; 0 and 20000 show that given
  // resolutions are not limited to a range.
  for (int32_t given : {0, 72, -2, 20000}) {
    CGdiContext* kept = CGdiContext::FromDC(printer, given, given, nullptr);
    EXPECT_EQ(kept->GetResolution(), given);
    EXPECT_EQ(kept->VerticalResolution(), given);
    kept->Release();
  }
}

TEST_F(GdiContextTest, SameDeviceMatrix) {
  CGdiContext* a = ContextAt(96, 96);
  CGdiContext* b = ContextAt(96, 96);
  CGdiContext* wider = ContextAt(120, 96);
  CGdiContext* taller = ContextAt(96, 120);
  EXPECT_EQ(a->IsSameDevice(nullptr), 0);
  EXPECT_EQ(a->IsSameDevice(b), 1);
  EXPECT_NE(a->GetDC(), b->GetDC());
  EXPECT_EQ(a->IsSameDevice(wider), 0);
  // Comparing the horizontal resolution alone would call these two the same, although 1000 screen
  // units are 1000 vertical pixels on one and 1250 on the other.
  EXPECT_EQ(a->IsSameDevice(taller), 0);  // equal horizontal resolution, other screen units
  EXPECT_NE(a->ScreenToDevice(1000, 0), taller->ScreenToDevice(1000, 0));
  for (CGdiContext* c : {a, b, wider, taller}) c->Release();
}

TEST_F(GdiContextTest, APainterIsMadeOnceAndAskedForAgainWhenNoneCame) {
  CGdiContext* context = ContextAt(96, 96);
  modules_.ClearOperations();
  hostabi::IHostPainter* first = context->GetPainter();
  ASSERT_NE(first, nullptr);
  // Asking again must not make a second painter; the list of operations checked next would show
  // it.
  EXPECT_EQ(context->GetPainter(), first);
  EXPECT_EQ(modules_.Painter().Operations(), (std::vector<int>{7, 6}));  // one painter; the module given back
  context->Release();

  // With the module gone the first request must fail. The same context is then asked again after
  // registration, which proves that the failure was not remembered.
  hoststub::StandardModules::RemoveFrom(manager_);
  CGdiContext* without = ContextAt(96, 96);
  EXPECT_EQ(without->GetPainter(), nullptr);
  modules_.RegisterOn(manager_);
  modules_.ClearOperations();
  EXPECT_NE(without->GetPainter(), nullptr);
  EXPECT_EQ(modules_.Painter().Operations(), (std::vector<int>{7, 6}));
  without->Release();
}

TEST_F(GdiContextTest, AContextFromAPainterBorrowsItsDeviceContext) {
  HDC dc = DeviceDC(96, 96);
  test::CountingPainter painter(dc);
  modules_.ClearOperations();
  CGdiContext* context = CGdiContext::FromPainter(&painter);
  EXPECT_EQ(context->GetDC(), dc);
  EXPECT_FALSE(context->OwnsDC());
  EXPECT_EQ(painter.dcsGiven, 1);
  EXPECT_EQ(painter.dcsReturned, 1);  // handed back at once
  EXPECT_EQ(context->GetResolution(), 96);
  EXPECT_EQ(context->VerticalResolution(), 96);
  EXPECT_EQ(context->GetParameterBlock(), nullptr);
  EXPECT_EQ(context->GetPainter(), &painter);
  // Counted while the context still lives, so that a borrowed device context deleted by Release
  // would show as one fewer.
  const int64_t dcs = LiveDeviceContexts();
  context->Release();
  EXPECT_EQ(painter.dcsGiven, 1);
  EXPECT_EQ(painter.dcsReturned, 2);  // and again at the end
  EXPECT_EQ(painter.lastReturned, dc);
  EXPECT_EQ(LiveDeviceContexts(), dcs);  // never deleted
  EXPECT_EQ(painter.references, 1);      // borrowed: AddRef'ed and released once at the end
  EXPECT_EQ(painter.informationAsked, painter.informationReleased);
  EXPECT_TRUE(modules_.Painter().Operations().empty());  // never made a painter

  test::CountingPainter deviceless(dc);
  // Has to be set before FromPainter, which asks the painter for its device context while the new
  // context is being made.
  deviceless.withoutDevice = true;
  CGdiContext* without = CGdiContext::FromPainter(&deviceless);
  EXPECT_EQ(without->GetDC(), nullptr);
  without->Release();
  CGdiContext* none = CGdiContext::FromPainter(nullptr);
  EXPECT_EQ(none->GetDC(), nullptr);
  none->Release();
}

TEST_F(GdiContextTest, ContextsFromDevicesDeleteTheirOwnDeviceContexts) {
  HDC dc = DeviceDC(96, 96);
  // Taken after the source device context exists, so only those made by the loop can change the
  // count.
  const int64_t before = LiveDeviceContexts();
  for (int i = 0; i < 100; ++i) {
    CGdiContext* context = CGdiContext::FromDC(dc, 96, 96, nullptr);
    EXPECT_TRUE(context->OwnsDC());
    EXPECT_NE(context->GetDC(), dc);
    // Half of the contexts have a painter when they go and half do not, so both ways of ending are
    // covered.
    if (i % 2 == 0) context->GetPainter();  // a cached painter is released with the context
    context->Release();
  }
  EXPECT_EQ(LiveDeviceContexts(), before);
}

TEST_F(GdiContextTest, TheParameterBlockIsCopiedWholeOrNotAtAll) {
  HDC dc = DeviceDC(96, 96);
  const uint32_t block[3] = {12, 0xA, 0xB};
  CGdiContext* context = CGdiContext::FromDC(dc, 96, 96, block);
  const void* copy = context->GetParameterBlock();
  ASSERT_NE(copy, nullptr);
  // The context must hold a copy of its own, not the caller's address, so that the caller's array
  // may change or go.
  EXPECT_NE(copy, static_cast<const void*>(block));
  EXPECT_EQ(std::memcmp(copy, block, sizeof block), 0);
  context->Release();

  // None of these sizes covers even the 4-byte size word, so no block may be kept, although the
  // array behind it has two words.
  for (uint32_t shortCount : {0u, 1u, 3u}) {
    const uint32_t tooShort[2] = {shortCount, 7};
    CGdiContext* c = CGdiContext::FromDC(dc, 96, 96, tooShort);
    EXPECT_EQ(c->GetParameterBlock(), nullptr) << shortCount;
    c->Release();
  }
  CGdiContext* none = CGdiContext::FromDC(dc, 96, 96, nullptr);
  EXPECT_EQ(none->GetParameterBlock(), nullptr);
  none->Release();
}

}  // namespace
}  // namespace vl
