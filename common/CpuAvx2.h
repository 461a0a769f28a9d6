#pragma once

// The one switch for the AVX2 paths of the pixel and hash loops. Where the
// compiler can build code for AVX2 (x86-64 with GCC or Clang),
// KQ_HAVE_AVX2_PATH is 1, KQ_AVX2 marks a function compiled for AVX2, and
// CpuHasAvx2() says whether this processor may run it; elsewhere the path is
// compiled out and the portable loop runs.

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#define KQ_HAVE_AVX2_PATH 1
#define KQ_AVX2 __attribute__((target("avx2")))

namespace common {
// Asked of the processor once.
[[nodiscard]] inline bool CpuHasAvx2() noexcept
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
} // namespace common
#else
#define KQ_HAVE_AVX2_PATH 0

namespace common {
[[nodiscard]] constexpr bool CpuHasAvx2() noexcept { return false; }
} // namespace common
#endif
