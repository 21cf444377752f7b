/*
 * Checks an element description on its own and against a stub host, largely by slot number through
 * the operation table. GetSlots lists the slots that read a value and RawGet brings their answers
 * to one integer type, so one loop can cover the fresh state and another the copy from a host. The
 * remaining tests deal with storage and ownership: text pointers are stored as they are, a held
 * interface passes to the description, and a counted description deletes itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "hoststub/report/report_elements.h"
#include "hoststub/services/raw_slot_call.h"
#include "rtfexport/element_description.h"

namespace vl::test {
namespace {

using hoststub::CallSlot;
using hoststub::StubCounted;
using hoststub::StubReportElement;

// The get slots of the element interface and whether they answer a pointer.
struct GetSlot {
  int slot;
  bool pointer;
};

std::vector<GetSlot> GetSlots() {
  const std::set<int> pointerSlots = {9, 41, 43, 55, 81, 83, 95, 123};
  std::vector<GetSlot> slots;
  // Get slots are the odd ones up to 95. From 98 to 114 they are the even ones, and the rest
  // follow no step, which makes 61 in all.
  for (int s = 7; s <= 95; s += 2) slots.push_back({s, pointerSlots.count(s) != 0});
  slots.push_back({96, false});
  for (int s = 98; s <= 114; s += 2) slots.push_back({s, false});
  for (int s : {115, 116, 119, 120, 121}) slots.push_back({s, false});
  slots.push_back({123, true});
  return slots;
}

// What a get slot answers, read through the raw operation table.
uintptr_t RawGet(void* object, GetSlot g) {
  if (g.pointer) return reinterpret_cast<uintptr_t>(CallSlot<void*>(object, g.slot));
  // Through uint32_t a negative answer is not sign-extended: -1 becomes 0xFFFFFFFF on the host's
  // side and on the description's alike.
  return static_cast<uint32_t>(CallSlot<int32_t>(object, g.slot));
}

TEST(ElementDescription, FreshDescriptionHasItsSizeAndVersionAndNothingElse) {
  CElementDescription d;
  const hostabi::ElementPropertyBlock* block = CallSlot<hostabi::ElementPropertyBlock*>(&d, 3);
  ASSERT_EQ(block, &d.Block());
  EXPECT_EQ(block->size, 264u);
  EXPECT_EQ(block->version, 110u);
  EXPECT_EQ(CallSlot<int32_t>(&d, 2), 3);
  EXPECT_EQ(CallSlot<void*>(&d, 4), static_cast<void*>(&d));
  EXPECT_EQ(CallSlot<void*>(&d, 5), nullptr);
  for (GetSlot g : GetSlots()) EXPECT_EQ(RawGet(&d, g), 0u) << "slot " << g.slot;
}

TEST(ElementDescription, CopyFromTakesEveryGetSlotOfTheHostButTheMappedOnes) {
  auto* host = new StubReportElement;
  // A different value for each slot, such as 1007 for slot 7, shows up any two slots that are
  // mixed up. The pointers are made-up numbers, so the copy must store them without following
  // them.
  for (GetSlot g : GetSlots()) host->SetAnswer(g.slot, g.pointer ? 0x10000u + g.slot : 1000u + g.slot);
  StubCounted hostHeld(1);
  host->SetHeldInterface(&hostHeld);
  host->SetExtraWord(1121);
  CElementDescription d;
  d.CopyFrom(host);

  for (GetSlot g : GetSlots()) {
    uintptr_t expected = RawGet(host, g);
    switch (g.slot) {
      case 96: expected = 1; break;                         // RTF data is set
      // The host answers 1100 in slot 100 and 1115 in slot 115. The description reads its range
      // length in both slots, so both must give 1115.
      case 100: expected = RawGet(host, {115, false}); break;  // the range length
      case 116: case 120: case 121: expected = 0; break;    // not copied / constant
      case 123: expected = 0; break;                        // no interface held
      default: break;
    }
    EXPECT_EQ(RawGet(&d, g), expected) << "slot " << g.slot;
  }
  // The host's range flag went to slot 99, which has no get slot.
  EXPECT_EQ(d.Block().rangeLimited, 1100);
  // CopyFrom only reads the host.
  EXPECT_TRUE(host->SetCalls().empty());
  // Reaching 0 shows that the description kept no reference to the host.
  EXPECT_EQ(host->Release(), 0u);
}

TEST(ElementDescription, CopyFromANullHostCopiesNothing) {
  CElementDescription d;
  d.CopyFrom(nullptr);
  EXPECT_EQ(d.GetType(), 0);
  EXPECT_EQ(d.Block().size, 264u);
}

TEST(ElementDescription, SetSlotsStoreInTheBlockFieldsOfTheirPairs) {
  CElementDescription d;
  CallSlot<void, int32_t>(&d, 6, 30);
  CallSlot<void, int32_t>(&d, 10, -5);
  CallSlot<void, int32_t>(&d, 12, 7);
  CallSlot<void, int32_t>(&d, 58, 100);
  CallSlot<void, int32_t>(&d, 72, 1);
  CallSlot<void, int32_t>(&d, 97, 4);
  CallSlot<void, int32_t>(&d, 99, 1);
  CallSlot<void, int32_t>(&d, 117, 9);
  // A literal outlives the description. Other callers must likewise keep their text alive for as
  // long as the description is read.
  const char16_t* text = u"text";
  CallSlot<void, const char16_t*>(&d, 54, text);
  const hostabi::ElementPropertyBlock& b = d.Block();
  EXPECT_EQ(b.type, 30);
  EXPECT_EQ(b.x, -5);
  EXPECT_EQ(b.y, 7);
  EXPECT_EQ(b.width, 100);
  EXPECT_EQ(b.inTableFirst, 1);
  EXPECT_EQ(b.rangeStart, 4);
  EXPECT_EQ(b.rangeLimited, 1);
  EXPECT_EQ(b.rangeLength, 9);
  EXPECT_EQ(b.text, text);  // stored as it is, not copied
  // Slot 117 set this one length, and two slots read it.
  EXPECT_EQ(CallSlot<int32_t>(&d, 100), 9);
  EXPECT_EQ(CallSlot<int32_t>(&d, 115), 9);
  EXPECT_EQ(CallSlot<int32_t>(&d, 96), 0);
  CallSlot<void, uint32_t>(&d, 122, 77u);
  EXPECT_EQ(CallSlot<uint32_t>(&d, 121), 77u);
  EXPECT_EQ(CallSlot<int32_t>(&d, 120), 0);
}

TEST(ElementDescription, HeldInterfaceTakesOverTheCallersReference) {
  StubCounted first(1);
  StubCounted second(1);
  {
    CElementDescription d;
    CallSlot<void, hostabi::IHostCounted*>(&d, 124, &first);
    EXPECT_EQ(first.RefCount(), 1u);  // no reference added
    EXPECT_EQ(CallSlot<hostabi::IHostCounted*>(&d, 123), &first);
    EXPECT_EQ(first.RefCount(), 1u);
    d.SetHeldInterface(&second);
    EXPECT_EQ(first.RefCount(), 0u);  // the old one is released
    EXPECT_EQ(second.RefCount(), 1u);
    // Handing over the same interface again: the caller's new reference is
    // kept, the one held before is dropped.
    second.AddRef();
    // The count goes in as 2 and must come out as 1. An early return for an unchanged pointer
    // would leave it at 2 and leak one.
    d.SetHeldInterface(&second);
    EXPECT_EQ(second.RefCount(), 1u);
  }
  EXPECT_EQ(second.RefCount(), 0u);  // released with the description
}

TEST(ElementDescription, CopyFromLeavesTheHeldInterfaceAndTheExtraWord) {
  auto* host = new StubReportElement;
  StubCounted hostHeld(1);
  host->SetHeldInterface(&hostHeld);
  host->SetExtraWord(5);
  host->SetAnswer(116, 99);
  {
    CElementDescription d;
    d.CopyFrom(host);
    EXPECT_EQ(d.GetHeldInterface(), nullptr);
    EXPECT_EQ(d.GetExtraWord(), 0u);
    EXPECT_EQ(d.GetRtfDataSize(), 0u);
    EXPECT_EQ(hostHeld.RefCount(), 1u);
  }
  // The description is gone and the stub still counts 1, so it is the host's own release that
  // brings it to 0.
  host->Release();
  EXPECT_EQ(hostHeld.RefCount(), 0u);
}

TEST(ElementDescription, CountedDescriptionDeletesItselfAtZero) {
  // Made with new because the last Release deletes the object. The other tests keep theirs on the
  // stack and so must not release it.
  auto* d = new CElementDescription;
  EXPECT_EQ(CallSlot<uint32_t>(d, 0), 2u);
  EXPECT_EQ(CallSlot<uint32_t>(d, 1), 1u);
  EXPECT_EQ(d->Release(), 0u);  // freed; the sanitizer checks the rest
}

}  // namespace
}  // namespace vl::test
