// The AVX2 classification of one block, inline, for the scan compiled for AVX2 (Scanner.h) and
// for ClassifyAvx2. Each function is compiled for that instruction set alone (a target
// attribute), and runs only where the processor has it.
#pragma once

#include "app/conversion/Classify.h"

#if defined(GLEANER_HAVE_X86_VECTORS)

#include <immintrin.h>

namespace gleaner::conversion::x86 {

// Bit i set where byte i is a letter: folded to lower case, a letter is 0 to 25 above 'a'.
[[gnu::target("avx2")]] inline std::uint64_t LetterBits32(__m256i v) {
  const __m256i offset =
      _mm256_sub_epi8(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
  return std::uint32_t(_mm256_movemask_epi8(
      _mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8(25)), offset)));
}

[[gnu::target("avx2")]] inline std::uint64_t EqualBits32(__m256i v, char c) {
  return std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(c))));
}

[[gnu::target("avx2")]] inline BlockMasks ClassifyBlockAvx2(const Byte* p) {
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  return {LetterBits32(low) | LetterBits32(high) << 32,
          EqualBits32(low, '<') | EqualBits32(high, '<') << 32,
          EqualBits32(low, '>') | EqualBits32(high, '>') << 32,
          EqualBits32(low, '&') | EqualBits32(high, '&') << 32};
}

}  // namespace gleaner::conversion::x86

#endif
