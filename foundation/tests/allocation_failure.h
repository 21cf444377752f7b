// Lets a test program see allocation failures instead of aborting under
// AddressSanitizer: huge requests then answer null as they do without it.
// Include it in exactly one source file of the test program.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VL_TEST_UNDER_ASAN 1
// Visible to the sanitizer runtime, which looks the function up by name.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}
#else
#define VL_TEST_UNDER_ASAN 0
#endif
