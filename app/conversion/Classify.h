// Classify: the bytes of a text as bit masks, 64 bytes at a time. The scan finds words and markup
// in the masks, with bit operations, instead of looking at every byte.
//
// The classification runs on the widest vector code the processor has, chosen once at start-up;
// every path gives the same masks, and tests run each of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "app/conversion/ByteClass.h"

namespace gleaner::conversion {

constexpr std::size_t kBlockBytes = 64;

// Bit i of a mask stands for byte i of the block.
struct BlockMasks {
  std::uint64_t letters;  // a to z, A to Z
  std::uint64_t opens;    // '<'
  std::uint64_t closes;   // '>'
  std::uint64_t amps;     // '&', where a character reference may start
};

// Masks for `blocks` whole blocks from p.
void ClassifyBlocks(const Byte* p, std::size_t blocks, BlockMasks* out);

// Masks for the last `size` bytes of a text (fewer than 64); the bits past them are clear.
BlockMasks ClassifyPartialBlock(const Byte* p, std::size_t size);

enum class VectorCode : unsigned char { Portable, Sse2, Avx2 };

// The paths this build and processor can run, the portable one first and the widest last.
std::span<const VectorCode> SupportedVectorCodes();
VectorCode ActiveVectorCode();
// Makes the scans use another supported path (tests and benchmarks compare them); not meant to
// be called while a scan runs.
void UseVectorCode(VectorCode code);
const char* VectorCodeName(VectorCode code);

// The paths, for the dispatch above.
void ClassifyPortable(const Byte* p, std::size_t blocks, BlockMasks* out);
#if defined(__SSE2__) && !defined(GLEANER_PORTABLE)
#define GLEANER_HAVE_X86_VECTORS 1
void ClassifySse2(const Byte* p, std::size_t blocks, BlockMasks* out);
void ClassifyAvx2(const Byte* p, std::size_t blocks, BlockMasks* out);
#endif

}  // namespace gleaner::conversion
