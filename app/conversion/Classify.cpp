#include "app/conversion/Classify.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <vector>

namespace gleaner::conversion {

namespace {

// The portable path works on eight bytes at a time in a 64-bit word: each test leaves the high
// bit of a byte set where the byte passes, and the eight high bits are then gathered into a byte.
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kLowBits = 0x7f7f7f7f7f7f7f7full;

std::uint64_t LoadLittleEndian(const Byte* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// High bit set in each byte equal to `value`.
constexpr std::uint64_t BytesEqual(std::uint64_t x, Byte value) {
  const std::uint64_t z = x ^ (kOnes * value);
  return ~(((z & kLowBits) + kLowBits) | z) & kHighBits;
}

// High bit set in each byte that is a letter.
constexpr std::uint64_t LetterBytes(std::uint64_t x) {
  const std::uint64_t folded = x | (kOnes * 0x20);
  const std::uint64_t low = folded & kLowBits;
  const std::uint64_t atLeastA = low + kOnes * (0x80 - 'a');
  const std::uint64_t pastZ = low + kOnes * (0x80 - 'z' - 1);
  return atLeastA & ~pastZ & ~folded & kHighBits;
}

constexpr std::uint64_t GatherHighBits(std::uint64_t flags) {
  return ((flags >> 7) * 0x0102040810204080ull) >> 56;
}

struct Path {
  VectorCode code;
  void (*classify)(const Byte*, std::size_t, BlockMasks*);
};

std::vector<Path> MakePaths() {
  std::vector<Path> paths{{VectorCode::Portable, ClassifyPortable}};
#if defined(GLEANER_HAVE_X86_VECTORS)
  paths.push_back({VectorCode::Sse2, ClassifySse2});
  __builtin_cpu_init();
  // The scan that goes with the AVX2 path uses the bit instructions of the processors that have
  // it (Scanner.h).
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt"))
    paths.push_back({VectorCode::Avx2, ClassifyAvx2});
#endif
  return paths;
}

const std::vector<Path>& Paths() {
  static const std::vector<Path> paths = MakePaths();
  return paths;
}

std::vector<VectorCode> MakeCodes() {
  std::vector<VectorCode> codes;
  for (const Path& path : Paths()) codes.push_back(path.code);
  return codes;
}

std::atomic<std::size_t> active{Paths().size() - 1};

}  // namespace

void ClassifyPortable(const Byte* p, std::size_t blocks, BlockMasks* out) {
  for (std::size_t b = 0; b < blocks; ++b, p += kBlockBytes) {
    BlockMasks masks{0, 0, 0, 0};
    for (unsigned i = 0; i < 8; ++i) {
      const std::uint64_t x = LoadLittleEndian(p + 8 * i);
      masks.letters |= GatherHighBits(LetterBytes(x)) << (8 * i);
      masks.opens |= GatherHighBits(BytesEqual(x, '<')) << (8 * i);
      masks.closes |= GatherHighBits(BytesEqual(x, '>')) << (8 * i);
      masks.amps |= GatherHighBits(BytesEqual(x, '&')) << (8 * i);
    }
    out[b] = masks;
  }
}

void ClassifyBlocks(const Byte* p, std::size_t blocks, BlockMasks* out) {
  Paths()[active.load(std::memory_order_relaxed)].classify(p, blocks, out);
}

BlockMasks ClassifyPartialBlock(const Byte* p, std::size_t size) {
  // Zero bytes are separators, so the bits past the text stay clear.
  Byte block[kBlockBytes] = {};
  std::memcpy(block, p, size);
  BlockMasks masks;
  ClassifyBlocks(block, 1, &masks);
  return masks;
}

std::span<const VectorCode> SupportedVectorCodes() {
  static const std::vector<VectorCode> codes = MakeCodes();
  return codes;
}

VectorCode ActiveVectorCode() { return Paths()[active.load(std::memory_order_relaxed)].code; }

void UseVectorCode(VectorCode code) {
  const std::vector<Path>& paths = Paths();
  for (std::size_t i = 0; i < paths.size(); ++i)
    if (paths[i].code == code) active.store(i, std::memory_order_relaxed);
}

const char* VectorCodeName(VectorCode code) {
  switch (code) {
    case VectorCode::Portable:
      return "portable";
    case VectorCode::Sse2:
      return "SSE2";
    case VectorCode::Avx2:
      return "AVX2";
  }
  return "?";
}

}  // namespace gleaner::conversion
