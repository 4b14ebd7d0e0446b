// Fuzz target: whatever the bytes, the scans of whole buffers and of blocks, on any number of
// threads, agree with the line-by-line conversion.
#include "ScanCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const unsigned threads = 1 + data[0] % 8;
  const std::size_t chunk = 1 + data[1] % 64;
  const std::size_t block = 1 + data[1] % 97;
  const std::int32_t minimum = data[2] % 6 - 1;
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  std::vector<std::string_view> inputs{text};
  if (data[0] & 0x80) inputs = {text.substr(0, text.size() / 2), text.substr(text.size() / 2)};
  const std::string difference = scancheck::Check(inputs, minimum, threads, chunk, block);
  if (!difference.empty()) {
    std::fprintf(stderr, "differs: %s (threads %u, chunk %zu, minimum %d)\n", difference.c_str(),
                 threads, chunk, minimum);
    std::abort();
  }
  return 0;
}
