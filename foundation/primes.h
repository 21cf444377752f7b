// The prime bucket counts shared by the component's hash tables. A table
// keeps an index into the list and moves to the next entry when it holds
// more than the entry capacity of its prime (prime / 2).
#pragma once
#include <cstddef>
#include <cstdint>

namespace vl {

inline constexpr uint32_t kBucketPrimes[] = {
    17,        53,        97,        193,       389,       769,        1543,       3079,
    6151,      12289,     24593,     49157,     98317,     196613,     393241,     786433,
    1572869,   3145739,   6291469,   12582917,  25165843,  50331653,   100663319,  201326611,
    402653189, 805306457, 1610612741, 3221225473u, 4294967291u};

inline constexpr size_t kBucketPrimeCount = sizeof(kBucketPrimes) / sizeof(kBucketPrimes[0]);
static_assert(kBucketPrimeCount == 29);

// How many entries a table may hold with the prime at index.
constexpr uint32_t BucketPrimeCapacity(size_t index) { return kBucketPrimes[index] / 2; }

// Index of the first prime at or above size; the last index when none is.
constexpr size_t BucketPrimeIndexFor(uint32_t size) {
  size_t i = 0;
  while (i + 1 < kBucketPrimeCount && kBucketPrimes[i] < size) ++i;
  return i;
}

}  // namespace vl
