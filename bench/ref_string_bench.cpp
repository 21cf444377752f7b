// Appending one character at a time to a reference-counted string: each
// append checks the count, asks for room and grows the buffer in place
// through the allocator's reallocate when the capacity runs out.
#include <benchmark/benchmark.h>

#include "foundation/host_services.h"
#include "foundation/ref_string.h"
#include "hoststub/services/stub_allocator.h"

namespace {

constexpr int kAppends = 1000000;

vl::hoststub::StubAllocator& InstalledAllocator() {
  static auto* allocator = [] {
    auto* a = new vl::hoststub::StubAllocator;
    vl::gHostAllocator.store(a);
    return a;
  }();
  return *allocator;
}

void BM_RefStringAppendOneCharacter(benchmark::State& state) {
  auto& allocator = InstalledAllocator();
  allocator.SetGrowth(state.range(0) ? vl::hoststub::AllocatorGrowth::Geometric
                                     : vl::hoststub::AllocatorGrowth::Exact);
  for (auto _ : state) {
    vl::CRefString s;
    for (int i = 0; i < kAppends; ++i) {
      char16_t c = static_cast<char16_t>(u'a' + (i & 15));
      if (s.Append(&c, 1) != 0) state.SkipWithError("append failed");
    }
    benchmark::DoNotOptimize(s.data);
  }
  state.SetItemsProcessed(state.iterations() * kAppends);
  state.SetLabel(state.range(0) ? "geometric growth" : "exact growth");
}
BENCHMARK(BM_RefStringAppendOneCharacter)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
