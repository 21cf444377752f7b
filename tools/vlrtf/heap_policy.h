// How the C heap of the front end's process serves a conversion.
#pragma once

namespace vl::vlrtf {

// Fixes the allocator's policy for the rest of the process: blocks of
// 128 KiB and more get mappings of their own, so their memory goes back
// as soon as they are freed, and the top of the heap keeps up to 4 MiB
// free rather than being given back and taken again with every free at
// its end. Left to itself the allocator raises the first size to that of
// the largest such block freed so far (the input's bytes once they are
// handed over, a buffer that grew), after which blocks up to it stay on
// the heap when freed; and it keeps no room at the top until then.
void UseConversionHeapPolicy();

}  // namespace vl::vlrtf
