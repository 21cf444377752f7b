// Appending to the growable array and inserting into / looking up in the
// hash map, at the sizes the component meets in large documents.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "foundation/dyn_array.h"
#include "foundation/hash_map.h"
#include "foundation/primes.h"

namespace {

constexpr int64_t kAppends = 10'000'000;
constexpr uint32_t kEntries = 1'000'000;

// Appends 10^7 elements of 8 bytes one by one (grow-by 1: steps of 20 once
// the array holds more than 100).
void BM_DynArrayAppendGrowByOne(benchmark::State& state) {
  for (auto _ : state) {
    vl::CDynArrayOf<uint64_t> array(1);
    for (int64_t i = 0; i < kAppends; ++i) array.Append(static_cast<uint64_t>(i));
    benchmark::DoNotOptimize(array.Data());
  }
  state.SetItemsProcessed(state.iterations() * kAppends);
}
BENCHMARK(BM_DynArrayAppendGrowByOne)->Unit(benchmark::kMillisecond);

// The same with a large grow-by, as owners of big arrays set it.
void BM_DynArrayAppendGrowBy4096(benchmark::State& state) {
  for (auto _ : state) {
    vl::CDynArrayOf<uint64_t> array(4096);
    for (int64_t i = 0; i < kAppends; ++i) array.Append(static_cast<uint64_t>(i));
    benchmark::DoNotOptimize(array.Data());
  }
  state.SetItemsProcessed(state.iterations() * kAppends);
}
BENCHMARK(BM_DynArrayAppendGrowBy4096)->Unit(benchmark::kMillisecond);

// The same after one ReserveMore for all of them.
void BM_DynArrayAppendReserved(benchmark::State& state) {
  for (auto _ : state) {
    vl::CDynArrayOf<uint64_t> array(1);
    array.ReserveMore(static_cast<int32_t>(kAppends));
    for (int64_t i = 0; i < kAppends; ++i) array.Append(static_cast<uint64_t>(i));
    benchmark::DoNotOptimize(array.Data());
  }
  state.SetItemsProcessed(state.iterations() * kAppends);
}
BENCHMARK(BM_DynArrayAppendReserved)->Unit(benchmark::kMillisecond);

class NumberMap : public vl::CHashMap {
 public:
  explicit NumberMap(uint32_t buckets) : CHashMap(buckets) {}
  uint32_t Hash(uintptr_t key) const override {
    return static_cast<uint32_t>(key * 2654435761u);
  }
  bool Equals(uintptr_t a, uintptr_t b) const override { return a == b; }
};

uint32_t BucketsFor(uint32_t entries) {
  return vl::kBucketPrimes[vl::BucketPrimeIndexFor(entries)];
}

// 10^6 inserts into a map with a bucket count from the shared primes.
void BM_HashMapInsert(benchmark::State& state) {
  for (auto _ : state) {
    NumberMap map(BucketsFor(kEntries));
    for (uint32_t k = 0; k < kEntries; ++k) map.Insert(k, k);
    benchmark::DoNotOptimize(map.Count());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_HashMapInsert)->Unit(benchmark::kMillisecond);

// 10^6 lookups (all found) in that map.
void BM_HashMapLookup(benchmark::State& state) {
  NumberMap map(BucketsFor(kEntries));
  for (uint32_t k = 0; k < kEntries; ++k) map.Insert(k, k);
  for (auto _ : state) {
    uintptr_t sum = 0;
    for (uint32_t k = 0; k < kEntries; ++k) {
      uintptr_t value = 0;
      map.Lookup(k, &value);
      sum += value;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_HashMapLookup)->Unit(benchmark::kMillisecond);

// 10^6 lookups in a map of 31 buckets holding 10^4 entries (the layout's
// font cache shape, with long bucket lists).
void BM_HashMapLookupLongBuckets(benchmark::State& state) {
  constexpr uint32_t kSmall = 10'000;
  NumberMap map(31);
  for (uint32_t k = 0; k < kSmall; ++k) map.Insert(k, k);
  for (auto _ : state) {
    uintptr_t sum = 0;
    for (uint32_t i = 0; i < kEntries; ++i) {
      uintptr_t value = 0;
      map.Lookup(i % kSmall, &value);
      sum += value;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_HashMapLookupLongBuckets)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
