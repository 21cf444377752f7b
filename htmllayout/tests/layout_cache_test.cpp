// The layout-result cache: its keys, the string map under it, entries per
// device, handles that find their entry after others moved, removal of
// empty keys, and use from several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "host/module_globals.h"
#include "htmllayout/layout_cache.h"
#include "htmllayout/string_hash_map.h"
#include "platform/critical_section.h"

namespace vl::test {
namespace {

using hostabi::IGraphicsContext;
using hostabi::ILayoutElement;

// Release only counts down and deletes nothing, so a test can keep the object on the stack and
// read refs afterwards. The count starts at 1 for the test itself; a final 1 means that each
// reference taken was given back. It is atomic because the thread test shares one context between
// four threads.
class FakeContext final : public IGraphicsContext {
 public:
  explicit FakeContext(int32_t dpi) : dpi_(dpi) {}
  std::atomic<uint32_t> refs{1};
  int32_t GetVersion() override { return 2; }
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  hostabi::IUnitConverter* GetUnits() override { return nullptr; }
  // Two contexts are the same device when their resolutions match: 96 and 96 share an entry, 96
  // and 192 do not. A null context matches nothing.
  int32_t IsSameDevice(IGraphicsContext* other) override {
    return other != nullptr && other->GetResolution() == dpi_ ? 1 : 0;
  }
  int32_t TwipsToDevice(int32_t value, int32_t) override { return value; }
  int32_t DeviceToTwips(int32_t value, int32_t) override { return value; }
  int32_t GetResolution() override { return dpi_; }
  hostabi::IHostPainter* GetPainter() override { return nullptr; }
  hostabi::IFontAdjuster* GetFontAdjuster() override { return nullptr; }

 private:
  int32_t dpi_;
};

// Counted like FakeContext: it never frees itself, and refs shows who still holds it.
class FakeElement final : public ILayoutElement {
 public:
  std::atomic<uint32_t> refs{1};
  int32_t GetVersion() override { return 3; }
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  void GetRect(RECT* rect) override { *rect = RECT{0, 0, 1, 1}; }
  hostabi::ILayoutText* AsText() override { return nullptr; }
  hostabi::ILayoutPicture* AsPicture() override { return nullptr; }
  hostabi::ILayoutBox* AsBox() override { return nullptr; }
  hostabi::ILayoutTabFill* AsKind7() override { return nullptr; }
  hostabi::ILayoutPolygon* AsPolygon() override { return nullptr; }
  int32_t IsLineBreak() override { return 0; }
  void SetRect(const RECT*) override {}
  ILayoutElement* Clone() override { return nullptr; }
};

// Both numbers become part of the key. Their prefix {300,10000000} is 14 characters long, which
// the length check on the big key relies on.
constexpr SIZE kSize{300, 10000000};

class LayoutCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The global points into the fixture, so TearDown must clear it before lock_ is destroyed. The
    // cache goes first there, while the lock is still published.
    gLayoutCacheLock.store(&lock_);
    cache_ = LayoutCacheMadeOnce();
    ASSERT_NE(cache_, nullptr);
  }
  void TearDown() override {
    // This also runs after the test that has already destroyed the cache, so a second call must be
    // harmless.
    DestroyLayoutCache();
    gLayoutCacheLock.store(nullptr);
  }
  // Stores one element for `source` on `context`; the handle is the caller's.
  CLayoutCacheHandle* Stored(const std::u16string& source, IGraphicsContext* context, FakeElement* element,
                             int32_t firstLine = 16) {
    CLayoutElementList list;
    // Append takes over a reference instead of adding one. Without this AddRef the list would use
    // up the test's own reference.
    element->AddRef();
    list.Append(element);
    CLayoutElementList out;
    CLayoutCacheResult result;
    // Store empties the list it is given and hands the elements back through out. When out leaves
    // scope its reference goes too, leaving the test's and the cache's.
    EXPECT_TRUE(cache_->Store(&list, firstLine, source, kSize, context, &out, &result));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(out.Count(), 1);
    return result.handle;
  }
  // A hit adds a reference to the handle, which the caller must release, and fills out with
  // references of its own. A miss gives null.
  CLayoutCacheHandle* Found(const std::u16string& source, IGraphicsContext* context, CLayoutElementList* out) {
    CLayoutCacheResult result;
    return cache_->Lookup(source, kSize, context, out, &result) ? result.handle : nullptr;
  }

  CriticalSection lock_;
  CLayoutCache* cache_ = nullptr;
};

TEST(LayoutCacheKeyTest, KeysAndBuckets) {
  EXPECT_EQ(CLayoutCache::KeyOf(u"<p>x</p>", kSize).View(), u"{300,10000000}<p>x</p>");
  // A zero inside the source is kept, as U+FFFD, with what follows it.
  const char16_t zero[] = u"a\0b";
  EXPECT_EQ(CLayoutCache::KeyOf(std::u16string_view(zero, 3), SIZE{1, 2}).View(), u"{1,2}a\uFFFDb");
  const char16_t other[] = u"a\0c";
  EXPECT_NE(CLayoutCache::KeyOf(std::u16string_view(zero, 3), SIZE{1, 2}).View(),
            CLayoutCache::KeyOf(std::u16string_view(other, 3), SIZE{1, 2}).View());
  // No length limit: a 2 MB source gives a key of its length and more.
  const std::u16string big(1024 * 1024, u'x');
  // 1048576 characters of source plus the 14 of the prefix make 1048590.
  EXPECT_EQ(CLayoutCache::KeyOf(big, kSize).Length(), int32_t(big.size() + 14));
  CStringHashMap<int> map;
  ASSERT_TRUE(map.Init(7));
  EXPECT_EQ(map.BucketCount(), 17u);
  // The node count is half the bucket count, rounded down: 17 gives 8, and 53 later gives 26.
  EXPECT_EQ(map.NodeCapacity(), 8u);
  EXPECT_EQ(map.BucketOf(u""), 9u);
  EXPECT_EQ(map.BucketOf(u"a"), 3u);
}

// Gives a different key for each n: the remainder picks the letter and the quotient the number of
// z's. Key(0) is keyA, Key(28) is keyCz.
CRefString Key(int n) {
  CRefString key;
  const std::u16string text = u"key" + std::u16string(1, char16_t(u'A' + n % 26)) + std::u16string(n / 26, u'z');
  key.Assign(text.c_str(), static_cast<int32_t>(text.size()));
  return key;
}

TEST(StringHashMapTest, GrowsToTheNextPrimeAndFindsEveryKey) {
  CStringHashMap<int> map;
  ASSERT_TRUE(map.Init(7));
  // Eight keys use up the eight nodes without growth; the ninth is the one that forces the larger
  // table.
  for (int n = 0; n < 8; ++n) ASSERT_NE(map.Insert(Key(n), n), nullptr);
  EXPECT_EQ(map.BucketCount(), 17u);
  ASSERT_NE(map.Insert(Key(8), 8), nullptr);
  EXPECT_EQ(map.BucketCount(), 53u);
  EXPECT_EQ(map.NodeCapacity(), 26u);
  // Keys inserted before the growth must still be found, with their values, among the new buckets.
  for (int n = 0; n < 9; ++n) {
    ASSERT_NE(map.Find(Key(n).View()), nullptr) << n;
    EXPECT_EQ(*map.Find(Key(n).View()), n);
  }
  EXPECT_EQ(map.Find(u"absent"), nullptr);
}

TEST(StringHashMapTest, RemovedKeysAreSkippedByRehashAndTheirNodesReused) {
  CStringHashMap<int> map;
  ASSERT_TRUE(map.Init(7));
  for (int n = 0; n < 9; ++n) map.Insert(Key(n), n);
  map.Remove(Key(1).View());
  map.Remove(Key(4).View());
  map.Rehash();
  for (int n = 0; n < 9; ++n) EXPECT_EQ(map.Find(Key(n).View()) != nullptr, n != 1 && n != 4) << n;
  // Seven kept keys and twenty new ones are 27, one more than the 26 nodes that go with 53
  // buckets, hence 97 buckets below.
  for (int n = 9; n < 29; ++n) ASSERT_NE(map.Insert(Key(n), n), nullptr);
  EXPECT_EQ(map.BucketCount(), 97u);
  int live = 0;
  for (int n = 0; n < 29; ++n) live += map.Find(Key(n).View()) != nullptr;
  EXPECT_EQ(live, 27);
}

TEST_F(LayoutCacheTest, TheSameTextWidthAndDeviceShareOneEntryAndHandle) {
  FakeContext context(96);
  FakeElement element;
  CLayoutCacheHandle* first = Stored(u"<p>x</p>", &context, &element);
  ASSERT_NE(first, nullptr);
  CLayoutElementList out;
  CLayoutCacheHandle* second = Found(u"<p>x</p>", &context, &out);
  EXPECT_EQ(second, first);
  // Both calls returned the same handle, but each return counts, so it takes two releases to end
  // the entry.
  EXPECT_EQ(first->RefCount(), 2u);
  EXPECT_EQ(out.Count(), 1);
  // The lookup hands out the stored element itself, not a clone.
  EXPECT_EQ(out.Element(0), &element);
  // Another width misses.
  CLayoutCacheResult result;
  EXPECT_FALSE(cache_->Lookup(u"<p>x</p>", SIZE{200, 10000000}, &context, &out, &result));
  // Takes the element from three references to two. Releasing the first handle then changes
  // nothing, because the second still keeps the entry.
  out.ReleaseAll();
  first->Release();
  EXPECT_EQ(element.refs, 2u);  // the test's own and the cache's
  second->Release();
  // The last handle removed the entry: its elements and context went back,
  // and the key went too.
  EXPECT_EQ(element.refs, 1u);
  EXPECT_EQ(context.refs, 1u);
  EXPECT_EQ(Found(u"<p>x</p>", &context, &out), nullptr);
  EXPECT_EQ(cache_->ListOf(CLayoutCache::KeyOf(u"<p>x</p>", kSize)), nullptr);
}

TEST_F(LayoutCacheTest, TwoDevicesGiveTwoEntriesAndTheSecondMovesDown) {
  FakeContext screen(96);
  FakeContext printer(192);
  FakeElement a;
  FakeElement b;
  CLayoutCacheHandle* first = Stored(u"t", &screen, &a);
  CLayoutCacheHandle* second = Stored(u"t", &printer, &b);
  const CRefString key = CLayoutCache::KeyOf(u"t", kSize);
  ASSERT_EQ(cache_->ListOf(key)->entries.size(), 2u);
  // The handle records the position of its entry in the list. Removing entry 0 shifts the
  // printer's entry from 1 to 0, and the handle must follow or it would point past the end.
  EXPECT_EQ(second->Index(), 1);
  first->Release();
  ASSERT_EQ(cache_->ListOf(key)->entries.size(), 1u);
  EXPECT_EQ(second->Index(), 0);
  CLayoutElementList out;
  CLayoutCacheHandle* again = Found(u"t", &printer, &out);
  EXPECT_EQ(again, second);
  again->Release();
  out.ReleaseAll();
  second->Release();
  EXPECT_EQ(b.refs, 1u);
  EXPECT_EQ(cache_->ListOf(key), nullptr);
}

TEST_F(LayoutCacheTest, AHandleReleasedAfterTheCacheWentDoesNothing) {
  FakeContext context(96);
  FakeElement element;
  CLayoutCacheHandle* handle = Stored(u"x", &context, &element);
  // The cache gives its element reference back here although a handle is still out. The handle
  // itself stays valid until its own release.
  DestroyLayoutCache();
  EXPECT_EQ(gLayoutCache.load(), nullptr);
  EXPECT_EQ(element.refs, 1u);
  EXPECT_EQ(handle->Release(), 0u);
}

TEST_F(LayoutCacheTest, ThreadsStoringLookingUpAndReleasing) {
  FakeContext context(96);
  FakeElement element;
  const std::u16string sources[] = {u"one", u"two", u"three"};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        // Adding t staggers the threads, so at any moment they tend to work on different keys yet
        // keep meeting on the same three.
        const std::u16string& source = sources[(i + t) % 3];
        CLayoutElementList out;
        CLayoutCacheHandle* handle = Found(source, &context, &out);
        // Lookup and Store are separate calls, so another thread may store the same key between
        // them. The final counts must balance in that case too.
        if (handle == nullptr) {
          CLayoutElementList list;
          element.AddRef();
          list.Append(&element);
          CLayoutCacheResult result;
          if (cache_->Store(&list, 1, source, kSize, &context, &out, &result)) handle = result.handle;
        }
        out.ReleaseAll();
        // Dropping the handle in each round lets entries disappear and be stored again while other
        // threads look them up.
        if (handle != nullptr) handle->Release();
      }
    });
  }
  // The counts are read only after the join, when no thread can still hold a reference.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(element.refs, 1u);
  EXPECT_EQ(context.refs, 1u);
}

}  // namespace
}  // namespace vl::test
