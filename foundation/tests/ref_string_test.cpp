/*
 * Exercises CRefString, a holder of one reference to a counted buffer that the host's allocator
 * provides. The same buffer carries UTF-16 text, byte text or raw bytes, and a change to a shared
 * buffer must first move the changing holder onto its own copy. A stub allocator stands behind the
 * holders: it counts calls and live buffers, records the last hint and fails on request, so tests
 * can check both results and the way to them. Several tests compare absolute counts and therefore
 * need a fresh allocator state at their start.
 */
#include "foundation/ref_string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/win_types.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

using hoststub::AllocatorGrowth;
using hoststub::StubAllocator;
using test::Allocator;
using test::CapacityOf;
using test::FlagsOf;
using test::LengthOf;
using test::LiveBuffers;
using test::RefCountOf;

constexpr uint32_t kInjected = 4242;  // an allocator error of our choosing

// Copies by length, so zeros inside the text are compared too and the result outlives a later
// change of the buffer.
std::u16string Str(const CRefString& s) { return std::u16string(s.View()); }
std::string Bytes(const CRefString& s) { return std::string(s.ByteView()); }

CRefString Text(const char16_t* t) {
  CRefString s;
  // EXPECT is used because an ASSERT returns without a value, which this function cannot do.
  EXPECT_EQ(s.Assign(t), 0u);
  return s;
}

CRefString ByteText(const char* b) { return CRefString::FromCString(b); }

// The two zero bytes after the data of text and byte text.
void ExpectTerminated(const CRefString& s) {
  // The data pointer is read next. A failed ASSERT leaves only this helper, and the calling test
  // goes on.
  ASSERT_FALSE(s.IsNull());
  // Byte text can have an odd length, so the terminator is read as two bytes and not as one 16-bit
  // unit.
  const auto* bytes = static_cast<const uint8_t*>(s.data);
  EXPECT_EQ(bytes[s.ByteLength()], 0);
  EXPECT_EQ(bytes[s.ByteLength() + 1], 0);
}

// The expected text, or for null an empty holder.
void ExpectText(const CRefString& s, const char16_t* expected) {
  if (expected == nullptr) {
    EXPECT_TRUE(s.IsNull());
    return;
  }
  EXPECT_EQ(Str(s), expected);
  ExpectTerminated(s);
}

// ---- Holders, sharing, release --------------------------------------------------

TEST(RefStringHolder, CopiesShareOneBufferAndTheLastReleaseFreesIt) {
  CRefString a = Text(u"abc");
  EXPECT_EQ(RefCountOf(a), 1u);
  {
    // Copying and assigning each add a reference, 1 to 3, and the end of the scope takes both away
    // again.
    CRefString b(a);
    CRefString c;
    c = b;
    EXPECT_EQ(b.data, a.data);
    EXPECT_EQ(c.data, a.data);
    EXPECT_EQ(RefCountOf(a), 3u);
    EXPECT_TRUE(a.IsShared());
  }
  EXPECT_EQ(RefCountOf(a), 1u);
  EXPECT_EQ(LiveBuffers(), 1);
  // A move hands the reference over and leaves the source null, so one release is enough to free
  // the buffer.
  CRefString moved(std::move(a));
  EXPECT_TRUE(a.IsNull());
  EXPECT_EQ(Str(moved), u"abc");
  moved.Release();
  EXPECT_TRUE(moved.IsNull());
  EXPECT_EQ(LiveBuffers(), 0);
  moved.Release();  // a null holder: nothing
}

TEST(RefStringHolder, ShareOntoItselfOrTheSameBufferKeepsTheCount) {
  CRefString a = Text(u"abc");
  CRefString b(a);
  // Sharing has to cope with source and target being the same: dropping the old reference first
  // could free the buffer that is about to be shared.
  a.Share(a);
  EXPECT_EQ(RefCountOf(a), 2u);
  a.Share(b);
  EXPECT_EQ(RefCountOf(a), 2u);
  CRefString empty;
  // Sharing a null string gives up the holder's own reference, so the count of a falls to 1.
  b.Share(empty);
  EXPECT_TRUE(b.IsNull());
  EXPECT_EQ(RefCountOf(a), 1u);
}

TEST(RefStringHolder, AdoptAndDetachHandOneReferenceOver) {
  CRefString a = Text(u"xy");
  // Detach does not lower the count and Adopt does not raise it, so the one reference travels
  // through raw and b ends up with a count of 1.
  void* raw = a.Detach();
  EXPECT_TRUE(a.IsNull());
  CRefString b = CRefString::Adopt(raw);
  EXPECT_EQ(RefCountOf(b), 1u);
  EXPECT_EQ(Str(b), u"xy");
}

TEST(RefStringHolder, WritingToASharedBufferLeavesTheOtherHolderAlone) {
  CRefString a = Text(u"abc");
  a.SetFlags(0x31);
  CRefString b(a);
  // With two owners the append has to build a copy for b and give up its reference to the old
  // buffer. That leaves a with a count of 1 and its 6 bytes, three characters.
  ASSERT_EQ(b.Append(u"d", 1), 0u);
  EXPECT_EQ(Str(a), u"abc");
  EXPECT_EQ(LengthOf(a), 6u);
  EXPECT_EQ(FlagsOf(a), 0x31u);
  EXPECT_EQ(RefCountOf(a), 1u);
  EXPECT_EQ(Str(b), u"abcd");
  EXPECT_EQ(FlagsOf(b), 0x30u);  // the copy took the flags word, the append cleared bit 0
  EXPECT_EQ(RefCountOf(b), 1u);
  ExpectTerminated(a);
  ExpectTerminated(b);
}

// ---- Allocation --------------------------------------------------------------------

TEST(RefStringAlloc, ZeroLeavesTheHolderUntouched) {
  CRefString s;
  EXPECT_EQ(s.Alloc(0), 0u);
  EXPECT_TRUE(s.IsNull());
  CRefString t = Text(u"keep");
  void* before = t.data;
  // A count of 0 wins over the source: nothing is copied or released. Assign with a count of 0
  // empties the string instead.
  EXPECT_EQ(t.Alloc(0, u"zz", 2), 0u);
  EXPECT_EQ(t.data, before);
  EXPECT_EQ(Str(t), u"keep");
  // Entries 1 and 4 are the plain and the hinted allocation, so the sum holds for either allocator
  // version.
  EXPECT_EQ(Allocator().Calls(1) + Allocator().Calls(4), 1u);  // only the Assign
}

TEST(RefStringAlloc, CountLimit) {
  struct Case {
    int32_t n;
    uint32_t answer;
  };
  // 0x7FFFFEFF passes the count check and reaches the allocator, which
  // refuses a buffer that large.
  for (auto [n, answer] : {Case{0x7FFFFF00, kRefStringBadCount}, Case{-1, kRefStringBadCount},
                           Case{INT32_MIN, kRefStringBadCount},
                           Case{0x7FFFFEFF, StubAllocator::kOutOfMemory}}) {
    SCOPED_TRACE(n);
    CRefString s;
    EXPECT_EQ(s.Alloc(n), answer);
    EXPECT_EQ(s.AllocBytes(n), answer);
    EXPECT_EQ(s.AllocRaw(n), answer);
    EXPECT_TRUE(s.IsNull());
  }
  // Only 0x7FFFFEFF gets as far as the allocator, once for each of the three functions; the
  // refused counts make no call.
  EXPECT_EQ(Allocator().Calls(4), 3u);
}

TEST(RefStringAlloc, CopiesTheSourceAndSetsTheLength) {
  CRefString s;
  // The first count sizes the buffer, the last one sets the length: room for 10 characters is 20
  // bytes, and the text is hel.
  ASSERT_EQ(s.Alloc(10, u"hello", 3), 0u);
  EXPECT_EQ(Str(s), u"hel");
  EXPECT_GE(CapacityOf(s), 20u);
  ExpectTerminated(s);
  // A copy count beyond the buffer is cut to it.
  ASSERT_EQ(s.Alloc(2, u"hello", 5), 0u);
  EXPECT_EQ(Str(s), u"he");
  EXPECT_EQ(LiveBuffers(), 1);  // the earlier buffer was let go
}

TEST(RefStringAlloc, AllocatorErrorIsAnsweredAndTheHolderKept) {
  CRefString s = Text(u"old");
  Allocator().FailNthCall(1, kInjected);
  // The old buffer may be released only once the new one exists; otherwise old would be lost here.
  EXPECT_EQ(s.Alloc(5, u"new", 3), kInjected);
  EXPECT_EQ(Str(s), u"old");
}

TEST(RefStringAlloc, RawLengthIsTheCountWithoutTerminator) {
  CRefString s;
  // Without a source the length is still set to 5, and the caller has to fill the bytes.
  ASSERT_EQ(s.AllocRaw(8, nullptr, 5), 0u);
  EXPECT_EQ(s.ByteLength(), 5u);
  ASSERT_EQ(s.AllocRaw(8, "abc", 3), 0u);
  EXPECT_EQ(Bytes(s), "abc");
  // The stub's fill byte is still behind the data, which shows that a raw buffer gets no
  // terminator.
  EXPECT_EQ(static_cast<uint8_t>(s.Bytes()[3]), StubAllocator::kFillByte);
}

// Both allocator versions: plain operations below 2, hinted ones from 2 on,
// the version asked afresh before every allocation, the hint handed through.
class RefStringAllocatorVersion : public testing::TestWithParam<uint32_t> {
 protected:
  void SetUp() override {
    Allocator().SetVersion(GetParam());
    // Exact growth leaves no spare room, so capacities can be compared to the byte and a larger
    // request has to reach the allocator.
    Allocator().SetGrowth(AllocatorGrowth::Exact);
  }
  bool Hinted() const { return GetParam() >= 2; }
  // Calls is indexed by allocator entry: 1 and 2 allocate and reallocate plainly, 4 and 5 do the
  // same with a hint.
  uint64_t Allocations() const { return Allocator().Calls(Hinted() ? 4 : 1); }
  uint64_t Reallocations() const { return Allocator().Calls(Hinted() ? 5 : 2); }
  void ExpectHint(uintptr_t hint) const {
    if (Hinted()) {
      EXPECT_EQ(Allocator().LastHint(), hint);
    }
  }
  // Runs after each test of the suite. The entries of the other family must be unused, and entry
  // 0, the version query, must have been called once for each allocation or reallocation; a
  // remembered version would break that sum.
  void TearDown() override {
    const StubAllocator& a = Allocator();
    EXPECT_EQ(a.Calls(Hinted() ? 1 : 4), 0u);
    EXPECT_EQ(a.Calls(Hinted() ? 2 : 5), 0u);
    EXPECT_EQ(a.Calls(0), a.Calls(1) + a.Calls(2) + a.Calls(4) + a.Calls(5));
  }
};

TEST_P(RefStringAllocatorVersion, AllocationsTakeTheCallersHint) {
  CRefString s;
  ASSERT_EQ(s.Alloc(4, u"ab", 2, 0x11), 0u);
  ExpectHint(0x11);
  ASSERT_EQ(s.AllocBytes(4, "ab", 2, 0x12), 0u);
  ExpectHint(0x12);
  ASSERT_EQ(s.AllocRaw(4, "ab", 2, 0x13), 0u);
  ExpectHint(0x13);
  // Each of the three calls makes a new buffer, though s already had one.
  EXPECT_EQ(Allocations(), 3u);
  CRefString t;
  ASSERT_EQ(t.AssignRaw("xyz", 3, 0x14), 0u);  // null holder: the hint as given
  ExpectHint(0x14);
}

TEST_P(RefStringAllocatorVersion, ReservesTakeTheCallersHint) {
  CRefString s = Text(u"ab");
  // Each request exceeds the capacity before it, 80 bytes, then 100, then 200, so each one
  // reallocates and passes its hint on.
  ASSERT_EQ(s.Reserve(40, 0x21), 0u);
  ExpectHint(0x21);
  ASSERT_EQ(s.ReserveBytes(100, 0x22), 0u);
  ExpectHint(0x22);
  ASSERT_EQ(s.ReserveRaw(200, 0x23), 0u);
  ExpectHint(0x23);
  EXPECT_EQ(Reallocations(), 3u);
  EXPECT_EQ(CapacityOf(s), 200u);
  EXPECT_EQ(Str(s), u"ab");
  ASSERT_EQ(s.AssignRaw("q", 1, 0x24), 0u);
  EXPECT_EQ(Reallocations(), 3u);  // room enough: no call
  // 300 bytes do not fit into 200, so this assignment does grow the buffer and its hint is used.
  ASSERT_EQ(s.AssignRaw(std::string(300, 'q').data(), 300, 0x25), 0u);
  ExpectHint(0x25);
  // A shared buffer is copied into a new one with the hint.
  CRefString other(s);
  ASSERT_EQ(s.Reserve(400, 0x26), 0u);
  ExpectHint(0x26);
  // The reserve moved s to a new buffer and left the old one to other alone.
  EXPECT_EQ(RefCountOf(other), 1u);
}

TEST_P(RefStringAllocatorVersion, TheOtherOperationsPassNoHint) {
  CRefString s = Text(u"ab");
  ExpectHint(0);
  ASSERT_EQ(s.Reserve(2, 0x77), 0u);  // no call: room enough
  // Two characters plus six exceed the exact capacity, so the append must allocate, and it passes
  // 0 instead of an earlier hint.
  ASSERT_EQ(s.Append(u"cdefgh", 6), 0u);
  ExpectHint(0);
  ASSERT_EQ(s.Assign(std::u16string(50, u'x').c_str()), 0u);
  ExpectHint(0);
  CRefString shared(s);
  ASSERT_EQ(s.AssignRaw("abc", 3, 0x55), 0u);  // shared: hint 0
  ExpectHint(0);
  ASSERT_EQ(s.Assign(u"abc"), 0u);
  // The result is one character longer than abc, and the memory for it is asked for without a
  // hint.
  s.ReplaceAll(u"b", u"BB");
  ExpectHint(0);
  EXPECT_EQ(Str(s), u"aBBc");
}

// Version 1 lies below the limit, 2 is the first with hints, and 3 shows that later versions keep
// them.
INSTANTIATE_TEST_SUITE_P(Versions, RefStringAllocatorVersion, testing::Values(1u, 2u, 3u));

// ---- Reserve --------------------------------------------------------------------------

TEST(RefStringReserve, OwnBufferGrowsWithoutChangingTheText) {
  Allocator().SetGrowth(AllocatorGrowth::Exact);
  CRefString s = Text(u"abc");
  s.SetFlags(0x41);
  // The text already fills three characters, so nothing grows and the capacity stays at 6 bytes.
  ASSERT_EQ(s.Reserve(3), 0u);
  EXPECT_EQ(CapacityOf(s), 6u);
  ASSERT_EQ(s.Reserve(50), 0u);
  EXPECT_EQ(CapacityOf(s), 100u);
  EXPECT_EQ(Str(s), u"abc");
  EXPECT_EQ(FlagsOf(s), 0x41u);
  // This count is in bytes, so the capacity becomes 150, whereas Reserve(50) gave 100.
  ASSERT_EQ(s.ReserveBytes(150), 0u);
  EXPECT_EQ(CapacityOf(s), 150u);
}

TEST(RefStringReserve, CountErrors) {
  CRefString s = Text(u"abc");
  // The value 0x7FFFFF00 is the lowest positive count that is refused; the largest int and a
  // negative count fail in the same way.
  for (int32_t n : {-1, 0x7FFFFF00, INT32_MAX}) {
    EXPECT_EQ(s.Reserve(n), kRefStringBadCount);
    EXPECT_EQ(s.ReserveBytes(n), kRefStringBadCount);
    EXPECT_EQ(s.ReserveRaw(n), kRefStringBadCount);
  }
  EXPECT_EQ(Str(s), u"abc");
}

TEST(RefStringReserve, SharedCopyKeepsTheFlagsWordExceptForRawBytes) {
  CRefString a = Text(u"abcdef");
  a.SetFlags(0x1234);
  CRefString b(a);
  ASSERT_EQ(b.Reserve(10), 0u);
  EXPECT_NE(b.data, a.data);
  EXPECT_EQ(FlagsOf(b), 0x1234u);
  EXPECT_EQ(Str(b), u"abcdef");
  ExpectTerminated(b);

  // New buffers now start with flags 8, so a copied flags word can be told from one the allocator
  // set.
  Allocator().SetInitialFlags(0x8);
  CRefString c(a);
  ASSERT_EQ(c.ReserveRaw(4), 0u);
  EXPECT_EQ(FlagsOf(c), 0x8u);  // what the allocator put there
  // Four raw bytes hold two UTF-16 characters, low byte first, so the cut falls behind the b.
  EXPECT_EQ(Bytes(c), std::string("a\0b\0", 4));
}

TEST(RefStringReserve, SharedCopyBelowTheLengthKeepsWhatFits) {
  CRefString a = Text(u"abcdef");
  CRefString b(a);
  // The copy gets only the room asked for, so two of six characters survive. A count of 0 leaves
  // no buffer at all.
  ASSERT_EQ(b.Reserve(2), 0u);
  EXPECT_EQ(Str(b), u"ab");
  CRefString c(a);
  ASSERT_EQ(c.Reserve(0), 0u);
  EXPECT_TRUE(c.IsNull());
  EXPECT_EQ(Str(a), u"abcdef");
}

TEST(RefStringReserve, FailureOnASharedBufferKeepsTheText) {
  struct Op {
    const char* name;
    void (*run)(CRefString&);
  };
  // Truncate and ReplaceRange return nothing, so a failure shows only in the unchanged text. The
  // lambdas capture nothing and can therefore be plain function pointers.
  const Op ops[] = {
      {"Reserve", [](CRefString& s) { EXPECT_EQ(s.Reserve(20), kInjected); }},
      {"ReserveBytes", [](CRefString& s) { EXPECT_EQ(s.ReserveBytes(20), kInjected); }},
      {"ReserveRaw", [](CRefString& s) { EXPECT_EQ(s.ReserveRaw(20), kInjected); }},
      {"Truncate", [](CRefString& s) { s.Truncate(1); }},
      {"Append", [](CRefString& s) { EXPECT_EQ(s.Append(u"x", 1), kInjected); }},
      {"AppendByte", [](CRefString& s) { EXPECT_EQ(s.AppendByte('x'), kInjected); }},
      {"ReplaceRange", [](CRefString& s) { s.ReplaceRange(0, 1, "xyz", 3); }},
  };
  for (const Op& op : ops) {
    SCOPED_TRACE(op.name);
    CRefString a = Text(u"abc");
    CRefString b(a);
    // The string is shared, so the first thing each operation needs is memory for a copy. The
    // reference to the old buffer may go only after that worked, hence the same pointer and a
    // count of 2 below.
    Allocator().FailNthCall(1, kInjected);
    op.run(b);
    EXPECT_EQ(b.data, a.data);
    EXPECT_EQ(RefCountOf(a), 2u);
    EXPECT_EQ(Str(b), u"abc");
  }
}

TEST(RefStringReserve, NullHolderGetsAnEmptyBuffer) {
  CRefString s;
  ASSERT_EQ(s.Reserve(8), 0u);
  // A string can be empty without being null: a reserve makes a terminated buffer of length 0.
  ASSERT_FALSE(s.IsNull());
  EXPECT_EQ(s.Length(), 0);
  EXPECT_GE(CapacityOf(s), 16u);
  ExpectTerminated(s);
  CRefString t;
  EXPECT_EQ(t.Reserve(0), 0u);
  EXPECT_TRUE(t.IsNull());
}

// ---- Assign and append ------------------------------------------------------------------

TEST(RefStringAssign, NothingToAssignEmptiesTheString) {
  struct Case {
    const char16_t* source;
    int32_t n;
  };
  // A count of -1 means up to the terminator. With nothing to copy, the string gives up its buffer
  // instead of keeping one of length 0.
  for (auto [source, n] : {Case{u"abc", 0}, Case{nullptr, 3}, Case{u"", -1}, Case{nullptr, -1}}) {
    CRefString s = Text(u"old");
    EXPECT_EQ(s.Assign(source, n), 0u);
    EXPECT_TRUE(s.IsNull());
  }
  EXPECT_EQ(LiveBuffers(), 0);
}

TEST(RefStringAssign, CountErrorsLeaveTheStringAlone) {
  CRefString s = Text(u"old");
  EXPECT_EQ(s.Assign(u"abc", 0x7FFFFF00), kRefStringBadCount);
  EXPECT_EQ(s.Assign(u"abc", -2), kRefStringBadCount);
  EXPECT_EQ(s.AssignBytes("abc", 0x7FFFFF00), kRefStringBadCount);
  // Raw bytes have no terminator to search for, so -1 is an error here although Assign accepts it.
  EXPECT_EQ(s.AssignRaw("abc", -1), kRefStringBadCount);
  EXPECT_EQ(s.AssignRaw("abc", 0x7FFFFF00), kRefStringBadCount);
  EXPECT_EQ(Str(s), u"old");
}

TEST(RefStringAssign, OwnBufferIsReusedOrGrown) {
  Allocator().SetGrowth(AllocatorGrowth::Exact);
  CRefString s = Text(u"abcdef");
  s.SetFlags(0x11);
  void* before = s.data;
  // Two characters fit into the buffer of six, so it is kept and only gets a new length and
  // terminator.
  ASSERT_EQ(s.Assign(u"xy"), 0u);
  EXPECT_EQ(s.data, before);
  EXPECT_EQ(Str(s), u"xy");
  EXPECT_EQ(FlagsOf(s), 0x11u);  // left as it stands
  ExpectTerminated(s);
  // Ten characters need 20 bytes, more than the 12 there, and the flags word has to survive the
  // growth.
  ASSERT_EQ(s.Assign(u"0123456789"), 0u);
  EXPECT_EQ(Str(s), u"0123456789");
  EXPECT_EQ(CapacityOf(s), 20u);
  EXPECT_EQ(FlagsOf(s), 0x11u);
}

TEST(RefStringAssign, AllocatorErrorLeavesTheStringAsItWas) {
  CRefString own = Text(u"ab");
  CRefString shared = Text(u"cd");
  CRefString other(shared);
  // The first string fails while growing its own buffer, the second while leaving a shared one.
  for (CRefString* s : {&own, &shared}) {
    std::u16string before = Str(*s);
    Allocator().FailNthCall(1, kInjected);
    EXPECT_EQ(s->Assign(u"a much longer text"), kInjected);
    EXPECT_EQ(Str(*s), before);
  }
  EXPECT_EQ(RefCountOf(other), 2u);
}

TEST(RefStringAppend, GrowsAndClearsTheMark) {
  CRefString s;
  ASSERT_EQ(s.Append(u"ab", 2), 0u);
  s.SetFlags(0x3);
  ASSERT_EQ(s.AppendZ(u"cd"), 0u);
  EXPECT_EQ(Str(s), u"abcd");
  // Append clears bit 0 of the flags and leaves the others: 3 becomes 2. Assign leaves the word
  // alone.
  EXPECT_EQ(FlagsOf(s), 0x2u);
  ExpectTerminated(s);
  // Append takes -1 as nothing to add, not as up to the terminator.
  for (int32_t n : {0, -1, -7}) EXPECT_EQ(s.Append(u"zz", n), 0u);
  EXPECT_EQ(s.Append(nullptr, 3), 0u);
  EXPECT_EQ(s.AppendZ(u""), 0u);
  EXPECT_EQ(Str(s), u"abcd");
  // The limit applies to the whole length: 4 + (0x7FFFFF00 - 4) is refused, while one less passes
  // the check and fails in the allocator.
  EXPECT_EQ(s.Append(u"x", 0x7FFFFF00 - 4), kRefStringBadCount);
  EXPECT_EQ(s.Append(u"x", 0x7FFFFF00 - 5), StubAllocator::kOutOfMemory);
  EXPECT_EQ(Str(s), u"abcd");
}

TEST(RefStringAppend, AllocatorErrorLeavesTheStringAsItWas) {
  // Without spare room the append has to call the allocator, where the injected error waits.
  Allocator().SetGrowth(AllocatorGrowth::Exact);
  CRefString s = Text(u"ab");
  s.SetFlags(1);
  Allocator().FailNthCall(1, kInjected);
  EXPECT_EQ(s.Append(u"cd", 2), kInjected);
  EXPECT_EQ(Str(s), u"ab");
  // Bit 0 may be cleared only once the append has succeeded.
  EXPECT_EQ(FlagsOf(s), 1u);
}

// A source inside the string's own buffer is read before the buffer moves.
TEST(RefStringOverlap, SourceInsideTheOwnBuffer) {
  Allocator().SetGrowth(AllocatorGrowth::Exact);  // every growth moves the buffer under ASan
  CRefString s = Text(u"abcdef");
  ASSERT_EQ(s.Append(s.Text(), s.Length()), 0u);
  EXPECT_EQ(Str(s), u"abcdefabcdef");
  ASSERT_EQ(s.Append(s.Text() + 10, 2), 0u);
  EXPECT_EQ(Str(s), u"abcdefabcdefef");
  // Source and target overlap in one buffer, characters 3 to 6 going to 0 to 3, so the copy must
  // allow for overlap.
  ASSERT_EQ(s.Assign(s.Text() + 3, 4), 0u);
  EXPECT_EQ(Str(s), u"defa");
  ExpectTerminated(s);

  CRefString b = ByteText("wxyz");
  ASSERT_EQ(b.AppendBytes(b.Bytes(), 4), 0u);
  // The source ends at the terminator that the append overwrites, so its length must be fixed
  // before the first byte is written.
  ASSERT_EQ(b.AppendCString(b.Bytes()), 0u);
  EXPECT_EQ(Bytes(b), "wxyzwxyzwxyzwxyz");
  // The y at index 2 goes and the first eight bytes come in: wx, then wxyzwxyz, then the 13 bytes
  // from index 3 on.
  b.ReplaceRange(2, 1, b.Bytes(), 8);
  EXPECT_EQ(Bytes(b), "wxwxyzwxyzzwxyzwxyzwxyz");
  ASSERT_EQ(b.AssignBytes(b.Bytes() + 1, 3), 0u);
  EXPECT_EQ(Bytes(b), "xwx");
  ASSERT_EQ(b.AssignRaw(b.Bytes() + 1, 2), 0u);
  EXPECT_EQ(Bytes(b), "wx");

  CRefString t = Text(u"ab");
  // The four bytes of the UTF-16 text are taken as code page 1252, so each zero byte becomes a
  // character of its own.
  ASSERT_EQ(t.AssignMultiByte(reinterpret_cast<const char*>(t.data), 4, 1252), 0u);
  EXPECT_EQ(Str(t), std::u16string(u"a\0b\0", 4));
  CRefString w = Text(u"hé");
  // The conversion reads the buffer it is about to replace, so the old text has to last until the
  // bytes are made.
  ASSERT_EQ(w.AssignFromWide(w.Text(), -1, 0, 1252), 0u);
  EXPECT_EQ(Bytes(w), "h\xE9");
}

TEST(RefStringOverlap, SourceInsideABufferSharedWithAnotherHolder) {
  CRefString a = Text(u"abc");
  CRefString b(a);
  // The source is also the buffer that b gives up; it has to be read before b's reference is
  // dropped for good.
  ASSERT_EQ(b.Append(a.Text(), 3), 0u);
  EXPECT_EQ(Str(b), u"abcabc");
  a.Release();  // b's copy does not depend on a
  EXPECT_EQ(Str(b), u"abcabc");
  CRefString c(b);
  ASSERT_EQ(c.Assign(b.Text() + 1, 2), 0u);
  EXPECT_EQ(Str(c), u"bc");
  EXPECT_EQ(Str(b), u"abcabc");
}

// ---- Truncate and trims --------------------------------------------------------------------

TEST(RefStringTruncate, OwnBufferInPlace) {
  CRefString s = Text(u"abcdef");
  s.SetFlags(0x5);
  void* before = s.data;
  // A count at or above the length changes nothing, and neither does a negative one, so bit 0 of
  // the flags stays set.
  for (int32_t n : {6, 7, -1}) {
    s.Truncate(n);
    EXPECT_EQ(Str(s), u"abcdef");
  }
  EXPECT_EQ(FlagsOf(s), 0x5u);
  // A real cut writes a terminator into the same buffer and clears bit 0: 5 becomes 4.
  s.Truncate(2);
  EXPECT_EQ(s.data, before);
  EXPECT_EQ(Str(s), u"ab");
  EXPECT_EQ(FlagsOf(s), 0x4u);
  ExpectTerminated(s);
  // Cutting to nothing releases the buffer, so the result is null and not an empty text.
  s.Truncate(0);
  EXPECT_TRUE(s.IsNull());
  s.Truncate(0);  // null: nothing
}

TEST(RefStringTruncate, SharedBufferGetsAFreshCopy) {
  CRefString a = Text(u"abcdef");
  CRefString b(a);
  // A terminator written into the shared buffer would shorten a as well.
  b.Truncate(3);
  EXPECT_EQ(Str(a), u"abcdef");
  EXPECT_EQ(Str(b), u"abc");
  EXPECT_EQ(RefCountOf(a), 1u);
  ExpectTerminated(b);
  CRefString c(a);
  c.Truncate(0);
  EXPECT_TRUE(c.IsNull());
  EXPECT_EQ(RefCountOf(a), 1u);
}

TEST(RefStringTrim, Table) {
  struct Case {
    const char16_t* text;
    // When true, U+00A0 counts as text: it stays and also stops the trim, so anything behind it
    // stays too.
    bool keepNbsp;
    const char16_t* expected;  // null: the string is released
  };
  const Case cases[] = {
      {u" \u00A0x ", true, u"\u00A0x"},
      {u" \u00A0x ", false, u"x"},
      {u"x\u00A0\t", true, u"x\u00A0"},
      {u"\r\n a b\u3000", false, u"a b"},
      {u"ab", false, u"ab"},
      {u" \t\u2028 ", false, nullptr},
      {u"\u00A0", true, u"\u00A0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
    CRefString s = Text(c.text);
    s.TrimWhitespace(c.keepNbsp);
    ExpectText(s, c.expected);
  }
}

TEST(RefStringTrim, TrimCharAndSharedBuffers) {
  CRefString a = Text(u"--a-b--");
  CRefString b(a);
  // Only the ends are trimmed, so the dash between a and b remains, and a keeps its text because b
  // moves to a copy.
  b.TrimChar(u'-');
  EXPECT_EQ(Str(b), u"a-b");
  EXPECT_EQ(Str(a), u"--a-b--");
  a.TrimChar(u'x');
  EXPECT_EQ(Str(a), u"--a-b--");
  CRefString c = Text(u"---");
  c.TrimChar(u'-');
  EXPECT_TRUE(c.IsNull());
}

TEST(RefStringTrim, NoMemoryLeavesTheStringUnchanged) {
  CRefString s = Text(u"  ab  ");
  // The trim asks for memory although s is the only owner. It returns nothing, so the caller sees
  // the failure only in the unchanged text.
  Allocator().FailNthCall(1, kInjected);
  s.TrimWhitespace(false);
  EXPECT_EQ(Str(s), u"  ab  ");
}

// ---- Mid ------------------------------------------------------------------------------------

TEST(RefStringMid, Table) {
  struct Case {
    int32_t start, count;
    const char16_t* expected;  // null: an empty holder
  };
  // A count of -1 means up to the end, but -2 gives null. A start at or behind the end gives null.
  // The rows with INT32_MAX need a range check that does not overflow: 4 plus that count no longer
  // fits into 32 bits.
  const Case cases[] = {
      {2, 10, u"cde"}, {2, -1, u"cde"}, {5, 1, nullptr}, {0, 5, u"abcde"}, {1, 2, u"bc"},
      {2, -2, nullptr}, {-1, 2, nullptr}, {1, 0, nullptr}, {INT32_MAX, 1, nullptr},
      {4, INT32_MAX, u"e"},
  };
  CRefString s = Text(u"abcde");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "," << c.count);
    CRefString m = s.Mid(c.start, c.count);
    ExpectText(m, c.expected);
  }
  EXPECT_TRUE(CRefString().Mid(0, 1).IsNull());
}

// ---- Replacing ---------------------------------------------------------------------------

TEST(RefStringReplaceAll, Table) {
  struct Case {
    const char16_t* text;
    const char16_t* needle;
    const char16_t* replacement;
    int32_t start;
    const char16_t* expected;  // null: the string is released
  };
  // Matches are taken from left to right without overlap, and inserted text is not searched: aa
  // with a replaced by aa gives aaaa. With start 2 the match at 1 is passed over, so abcabc
  // becomes abcaX.
  const Case cases[] = {
      {u"aaaa", u"aa", u"b", 0, u"bb"},
      {u"abab", u"ab", u"", 0, nullptr},
      {u"abab", u"ab", nullptr, 0, nullptr},
      {u"aa", u"a", u"aa", 0, u"aaaa"},
      {u"abcabc", u"bc", u"X", 2, u"abcaX"},
      {u"abcabc", u"bc", u"X", 6, u"abcabc"},
      {u"abcabc", u"bc", u"X", -1, u"abcabc"},
      {u"abc", u"", u"X", 0, u"abc"},
      {u"abc", u"abcd", u"X", 0, u"abc"},
      {u"x.y.z", u".", u"::", 0, u"x::y::z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
    CRefString s = Text(c.text);
    s.ReplaceAll(c.needle, c.replacement, c.start);
    ExpectText(s, c.expected);
  }
}

TEST(RefStringReplaceAll, SharedBufferAndFailure) {
  CRefString a = Text(u"a-b-c");
  CRefString b(a);
  b.ReplaceAll(u"-", u"+");
  EXPECT_EQ(Str(a), u"a-b-c");
  EXPECT_EQ(Str(b), u"a+b+c");
  // The longer result needs a new buffer, and without it b keeps its text.
  Allocator().FailNthCall(1, kInjected);
  b.ReplaceAll(u"+", u"--");
  EXPECT_EQ(Str(b), u"a+b+c");
  // Needle and replacement may be parts of the string itself.
  CRefString c = Text(u"xyxy");
  // Both arguments point into the text being replaced, so they must stay readable until the result
  // is complete. Two matches of three characters each give six.
  c.ReplaceAll(c.Text() + 2, c.Text() + 1);  // "xy" -> "yxy"
  EXPECT_EQ(Str(c), u"yxyyxy");
}

TEST(RefStringReplaceAllBytes, ByteTwin) {
  CRefString s = ByteText("a\0b\0c");
  s.ReplaceAllBytes("", 0, "X", 1);
  EXPECT_EQ(Bytes(s), "a");  // FromCString stops at the first zero
  CRefString t;
  ASSERT_EQ(t.AssignBytes("a\0b\0c", 5), 0u);
  // The needle has its own length, so a zero byte can be searched for.
  t.ReplaceAllBytes("\0", 1, "--", 2);
  EXPECT_EQ(Bytes(t), "a--b--c");
  // The start of 3 passes over the dashes at 1 and removes those at 4.
  t.ReplaceAllBytes("--", 2, nullptr, 0, 3);
  EXPECT_EQ(Bytes(t), "a--bc");
  t.ReplaceAllBytes("x", 1, "y", -1);
  EXPECT_EQ(Bytes(t), "a--bc");
  t.ReplaceAllBytes("a--bc", 5, "", 0);
  EXPECT_TRUE(t.IsNull());
}

TEST(RefStringReplaceRange, Table) {
  struct Case {
    int32_t start, count;
    const char* source;
    int32_t sourceLength;
    const char* expected;  // null: the string is released
  };
  // The source length -1 means up to the terminator, and -2 changes nothing. A count past the end
  // is cut, but a start equal to the length is refused, so this function cannot append. A null
  // source inserts nothing whatever its length: removing three from 1 leaves ae.
  const Case cases[] = {
      {1, 2, "XYZ", -1, "aXYZde"},   {0, 0, ">", 1, ">abcde"},  {5, 0, "<", 1, "abcde"},
      {2, 100, "", 0, "ab"},         {1, 3, nullptr, 5, "ae"},  {0, 5, "", 0, nullptr},
      {0, 5, nullptr, -1, nullptr},  {-1, 1, "X", 1, "abcde"},  {1, -1, "X", 1, "abcde"},
      {1, 1, "X", -2, "abcde"},      {4, 1, "xyz", 2, "abcdxy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "," << c.count);
    CRefString s = ByteText("abcde");
    s.SetFlags(1);
    s.ReplaceRange(c.start, c.count, c.source, c.sourceLength);
    if (c.expected == nullptr) {
      EXPECT_TRUE(s.IsNull());
    } else {
      EXPECT_EQ(Bytes(s), c.expected);
      // Replacing a range keeps bit 0, unlike the appends, which clear it.
      EXPECT_EQ(FlagsOf(s), 1u);
      ExpectTerminated(s);
    }
  }
  CRefString empty;
  // A null string stays null even when something is inserted at 0.
  empty.ReplaceRange(0, 0, "x", 1);
  EXPECT_TRUE(empty.IsNull());
}

// ---- Byte text ----------------------------------------------------------------------------

TEST(RefStringBytes, BuildingByteText) {
  EXPECT_TRUE(CRefString::FromCString(nullptr).IsNull());
  EXPECT_TRUE(CRefString::FromCString("").IsNull());
  CRefString s = ByteText("ab");
  ExpectTerminated(s);
  s.SetFlags(1);
  ASSERT_EQ(s.AppendByte('c'), 0u);
  EXPECT_EQ(FlagsOf(s), 0u);
  // The mark is set again because AppendByte has just cleared it, and AppendBytes is to be checked
  // by itself.
  s.SetFlags(1);
  ASSERT_EQ(s.AppendBytes("de", 2), 0u);
  EXPECT_EQ(FlagsOf(s), 0u);
  ASSERT_EQ(s.AppendCString(nullptr), 0u);
  ASSERT_EQ(s.AppendCString("f"), 0u);
  EXPECT_EQ(Bytes(s), "abcdef");
  ExpectTerminated(s);
  CRefString t;
  // A zero byte is data like another and makes a string of length 1.
  ASSERT_EQ(t.AppendByte(0), 0u);
  EXPECT_EQ(t.ByteLength(), 1u);
  CRefString u;
  ASSERT_EQ(u.AppendBytes("xy", 2), 0u);
  EXPECT_EQ(Bytes(u), "xy");
}

TEST(RefStringBytes, AppendByteString) {
  CRefString other = ByteText("xy");
  other.SetFlags(1);
  CRefString s;
  ASSERT_EQ(s.AppendByteString(other), 0u);  // a null string shares the other
  EXPECT_EQ(s.data, other.data);
  EXPECT_EQ(RefCountOf(other), 2u);

  CRefString t = ByteText("ab");
  ASSERT_EQ(t.AppendByteString(other), 0u);
  EXPECT_EQ(Bytes(t), "abxy");
  // Here the mark follows the appended string: that of other comes over to t, and the unmarked
  // plain takes it away again.
  EXPECT_EQ(FlagsOf(t), 1u);
  CRefString plain = ByteText("z");
  ASSERT_EQ(t.AppendByteString(plain), 0u);
  EXPECT_EQ(FlagsOf(t), 0u);
  ASSERT_EQ(t.AppendByteString(CRefString()), 0u);
  // Source and target are one holder, so the length must be read before it grows; abxyz appears
  // twice, not more.
  ASSERT_EQ(t.AppendByteString(t), 0u);  // onto itself
  EXPECT_EQ(Bytes(t), "abxyzabxyz");
  // The append must first give s a buffer of its own, or other would grow with it.
  ASSERT_EQ(s.AppendByteString(other), 0u);  // s shares other's buffer
  EXPECT_EQ(Bytes(s), "xyxy");
  EXPECT_EQ(Bytes(other), "xy");
  ExpectTerminated(s);
}

TEST(RefStringBytes, AssignRawWritesNothingAfterTheData) {
  CRefString s;
  ASSERT_EQ(s.AllocRaw(16), 0u);
  // Three bytes fit into the 16, so the buffer is reused and the fill byte at index 3 shows where
  // writing stopped.
  ASSERT_EQ(s.AssignRaw("abc", 3), 0u);
  EXPECT_EQ(Bytes(s), "abc");
  EXPECT_EQ(static_cast<uint8_t>(s.Bytes()[3]), StubAllocator::kFillByte);
  EXPECT_EQ(s.AssignRaw("abc", 0), 0u);
  EXPECT_TRUE(s.IsNull());
}

// ---- Code pages ----------------------------------------------------------------------------

struct ConversionCase {
  const char* bytes;
  // The count of bytes to read; -1 reads up to the terminator.
  int32_t n;
  uint32_t codePage;
  const char16_t* expected;
};

TEST(RefStringConvert, MultiByteToText) {
  using Case = ConversionCase;
  // Bytes and characters need not match in number: two bytes of code page 932 give one character,
  // and byte 0x81, unassigned in 1252, comes through as U+0081.
  const Case cases[] = {
      {"\x80", 1, 1252, u"\u20AC"},
      {"\x80\x81\x9F", -1, 1252, u"\u20AC\u0081\u0178"},
      {"h\xC3\xA9", -1, CP_UTF8, u"h\u00E9"},
      {"\x82\xA0", 2, 932, u"\u3042"},
      {"abc", 2, 1252, u"ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    CRefString s = Text(u"old");
    ASSERT_EQ(s.AssignMultiByte(c.bytes, c.n, c.codePage), 0u);
    EXPECT_EQ(Str(s), c.expected);
    ExpectTerminated(s);
  }
  CRefString s;
  // The last argument asks for spare characters beyond the converted text.
  ASSERT_EQ(s.AssignMultiByte("ab", 2, 1252, 0, 5), 0u);
  EXPECT_GE(CapacityOf(s), 16u);  // 2 + 5 + 1 characters
  ASSERT_EQ(s.AssignMultiByte("ab", 0, 1252), 0u);
  EXPECT_TRUE(s.IsNull());
}

TEST(RefStringConvert, FailedConversionLeavesNoBuffer) {
  CRefString s = Text(u"old");
  // The flag turns the invalid byte FF into an error; without it the conversion would go on. The
  // old text is lost on failure, unlike with Assign.
  EXPECT_EQ(s.AssignMultiByte("a\xFF", 2, CP_UTF8, MB_ERR_INVALID_CHARS), kRefStringConversionFailed);
  EXPECT_TRUE(s.IsNull());
  s = Text(u"old");
  EXPECT_EQ(s.AssignMultiByte("abc", 3, 12345), kRefStringConversionFailed);
  EXPECT_TRUE(s.IsNull());
  // The size query succeeds, the conversion itself fails: the buffer made
  // for it does not stay behind.
  s = Text(u"old");
  // WideCharToMultiByte accepts no default character for UTF-8, which is what makes the second
  // step fail.
  EXPECT_EQ(s.AssignFromWide(u"abc", -1, 0, CP_UTF8, 0, "?"), kRefStringConversionFailed);
  EXPECT_TRUE(s.IsNull());
  // Three allocations made the old texts and one the buffer for the last conversion. The first two
  // conversions failed before asking for memory.
  EXPECT_EQ(Allocator().Calls(4), 4u);
  EXPECT_EQ(LiveBuffers(), 0);
  EXPECT_TRUE(CRefString::FromMultiByte("abc", 12345).IsNull());
  EXPECT_TRUE(CRefString::FromWide(u"abc", 12345).IsNull());
}

TEST(RefStringConvert, AllocatorErrorEmptiesTheString) {
  CRefString s = Text(u"old");
  Allocator().FailNthCall(1, kInjected);
  // An allocator error empties the string here, whereas Assign and Append keep the old text.
  EXPECT_EQ(s.AssignMultiByte("abc", 3, 1252), kInjected);
  EXPECT_TRUE(s.IsNull());
  s = Text(u"old");
  Allocator().FailNthCall(1, kInjected);
  EXPECT_EQ(s.AssignFromWide(u"abc", 3, 0, 1252), kInjected);
  EXPECT_TRUE(s.IsNull());
  EXPECT_EQ(s.AssignMultiByte("abc", -2, 1252), kRefStringBadCount);
  // The third argument is the spare room, and a negative one is refused like a bad count.
  EXPECT_EQ(s.AssignFromWide(u"abc", 3, -1, 1252), kRefStringBadCount);
}

TEST(RefStringConvert, TextToBytes) {
  CRefString s;
  // Code page 1252 has no U+4E00, so a question mark stands in for it; the next call names its own
  // substitute.
  ASSERT_EQ(s.AssignFromWide(u"h\u00E9\u4E00", -1, 0, 1252), 0u);
  EXPECT_EQ(Bytes(s), "h\xE9?");
  ExpectTerminated(s);
  ASSERT_EQ(s.AssignFromWide(u"h\u4E00", 2, 0, 1252, 0, "#"), 0u);
  EXPECT_EQ(Bytes(s), "h#");
  ASSERT_EQ(s.AssignFromWide(u"\u00E9", 1, 4, CP_UTF8), 0u);
  EXPECT_EQ(Bytes(s), "\xC3\xA9");
  // One character became two bytes; with 4 spare bytes and one more for the terminator that makes
  // 7.
  EXPECT_GE(CapacityOf(s), 7u);
  ASSERT_EQ(s.AssignFromWide(u"abc", 0, 0, 1252), 0u);
  EXPECT_TRUE(s.IsNull());
}

TEST(RefStringConvert, Constructors) {
  EXPECT_EQ(Str(CRefString::FromUtf8("h\xC3\xA9")), u"h\u00E9");
  EXPECT_TRUE(CRefString::FromUtf8("").IsNull());
  EXPECT_TRUE(CRefString::FromUtf8(nullptr).IsNull());
  EXPECT_EQ(Bytes(CRefString::FromWide(u"\u20ACx", 1252)), "\x80x");
  EXPECT_EQ(Bytes(CRefString::FromWide(u"abc", 1252, 2)), "ab");
  EXPECT_EQ(Str(CRefString::FromMultiByte("\x80", 1252)), u"\u20AC");
  EXPECT_TRUE(CRefString::FromWide(nullptr, 1252).IsNull());
  EXPECT_TRUE(CRefString::FromMultiByte(nullptr, 1252).IsNull());
}

TEST(RefStringConvert, ConstructorsFollowTheHostsCurrentCodePage) {
  EXPECT_EQ(Str(CRefString::FromMultiByte("\x80", kRefStringCurrentCodePage)), u"\u20AC");
  // The page is looked up at each conversion, so the change takes effect for the strings built
  // next, in both directions.
  test::StringService().SetCodePage(932);
  EXPECT_EQ(Str(CRefString::FromMultiByte("\x82\xA0", kRefStringCurrentCodePage)), u"\u3042");
  EXPECT_EQ(Bytes(CRefString::FromWide(u"\u3042", kRefStringCurrentCodePage)), "\x82\xA0");
}

TEST(RefStringConvert, ConstructorsGiveNullWhenMemoryRunsOut) {
  // The third argument keeps later calls failing too; a single failure would reach only the first
  // constructor.
  Allocator().FailNthCall(1, kInjected, true);
  EXPECT_TRUE(CRefString::FromCString("abc").IsNull());
  EXPECT_TRUE(CRefString::FromUtf8("abc").IsNull());
  EXPECT_TRUE(CRefString::FromWide(u"abc", 1252).IsNull());
  EXPECT_TRUE(CRefString::FromMultiByte("abc", 1252).IsNull());
  CRefString s;
  EXPECT_TRUE(s.Mid(0, 1).IsNull());
}

TEST(RefStringConvert, MultiByteToWideMalloc) {
  using Case = ConversionCase;
  const Case cases[] = {
      {"h\xC3\xA9", -1, CP_UTF8, u"h\u00E9"}, {"\x80z", 2, 1252, u"\u20ACz"},
      {"abc", 1, 1252, u"a"},                 {"", -1, 1252, u""},
      {nullptr, 5, 1252, u""},                {"abc", -3, 1252, u""},
      {"abc", 3, 12345, u""},
  };
  for (const Case& c : cases) {
    // Bad input, such as null, a count of -3 or an unknown code page, gives an allocated empty
    // text and not null. The caller owns the result in each case and frees it with std::free.
    char16_t* out = MultiByteToWideMalloc(c.bytes, c.n, c.codePage);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::u16string(out), c.expected);
    std::free(out);
  }
  // The memory came from malloc, so the host's allocator has nothing live.
  EXPECT_EQ(LiveBuffers(), 0);
}

// ---- Threads ---------------------------------------------------------------------------------

TEST(RefStringThread, FourThreadsShareAndReleaseOneBuffer) {
  CRefString source = Text(u"shared");
  constexpr int kThreads = 4;
  constexpr int kRounds = 1000000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread has its own holder, so the reference count is the only thing written by more
    // than one thread. Four million pairs of share and release would leave a wrong count, or free
    // the buffer too early, if one update were lost.
    threads.emplace_back([&source] {
      CRefString local;
      for (int i = 0; i < kRounds; ++i) {
        local.Share(source);
        local.Release();
      }
    });
  }
  // The threads use source by reference, so they must end before it is checked and released.
  for (auto& t : threads) t.join();
  EXPECT_EQ(RefCountOf(source), 1u);
  EXPECT_EQ(LiveBuffers(), 1);
  source.Release();
  EXPECT_EQ(LiveBuffers(), 0);
}

TEST(RefStringThread, WritersOnSharedCopiesNeverTouchTheSharedText) {
  CRefString source = Text(u"base");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The number t is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&source, t] {
      for (int i = 0; i < 2000; ++i) {
        CRefString mine(source);
        // The reference in source lasts throughout, so mine is always shared at this point and has
        // to copy before it adds its digit.
        ASSERT_EQ(mine.Append(u"0123" + t, 1), 0u);
        ASSERT_EQ(mine.Length(), 5);
        ASSERT_EQ(mine.Text()[4], u'0' + t);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(Str(source), u"base");
  EXPECT_EQ(RefCountOf(source), 1u);
}

}  // namespace
}  // namespace vl
