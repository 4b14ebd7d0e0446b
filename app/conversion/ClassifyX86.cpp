// The SSE2 and AVX2 paths of Classify; the AVX2 one classifies each block as the scan compiled
// for AVX2 does (ClassifyX86.h).
#include "app/conversion/Classify.h"

#include "app/conversion/ClassifyX86.h"

#if defined(GLEANER_HAVE_X86_VECTORS)

namespace gleaner::conversion {

namespace {

// Bit i set where byte i is a letter: folded to lower case, a letter is 0 to 25 above 'a'.
inline unsigned LetterBits16(__m128i v) {
  const __m128i offset = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  return unsigned(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(25)), offset)));
}

inline unsigned EqualBits16(__m128i v, char c) {
  return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
}

}  // namespace

void ClassifySse2(const Byte* p, std::size_t blocks, BlockMasks* out) {
  for (std::size_t b = 0; b < blocks; ++b, p += kBlockBytes) {
    BlockMasks masks{0, 0, 0, 0};
    for (unsigned i = 0; i < 4; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      masks.letters |= std::uint64_t(LetterBits16(v)) << (16 * i);
      masks.opens |= std::uint64_t(EqualBits16(v, '<')) << (16 * i);
      masks.closes |= std::uint64_t(EqualBits16(v, '>')) << (16 * i);
      masks.amps |= std::uint64_t(EqualBits16(v, '&')) << (16 * i);
    }
    out[b] = masks;
  }
}

[[gnu::target("avx2")]] void ClassifyAvx2(const Byte* p, std::size_t blocks, BlockMasks* out) {
  for (std::size_t b = 0; b < blocks; ++b, p += kBlockBytes) out[b] = x86::ClassifyBlockAvx2(p);
}

}  // namespace gleaner::conversion

#endif
