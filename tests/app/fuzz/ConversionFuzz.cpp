// Fuzz target: whatever the bytes, every way the engine scans them, on any number of threads and
// on every vector code, agrees with the reference conversion.
#include "ScanCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// For the replay of the ordinary tests: random inputs drawn mostly from the bytes that the scan
// treats specially, so that tags, references and line breaks meet the cuts often.
extern "C" const char* const FuzzReplayAlphabet = "abcxyzAEX<<>>&&#;;0129 \n\r\t'-\x80\xe9";

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const unsigned threads = 1 + data[0] % 8;
  const std::size_t chunk = 1 + data[1] % 64;
  const std::size_t block = 1 + data[1] % 97;
  const std::int32_t minimum = data[2] % 6 - 1;
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  std::vector<std::string_view> inputs{text};
  if (data[0] & 0x80) inputs = {text.substr(0, text.size() / 2), text.substr(text.size() / 2)};
  // Each input runs on one of the vector codes, so that all of them meet every kind of input.
  const auto codes = gleaner::conversion::SupportedVectorCodes();
  const auto code = codes.subspan(data[2] / 8 % codes.size(), 1);
  const std::string difference = scancheck::Check(inputs, minimum, threads, chunk, block, code);
  if (!difference.empty()) {
    std::fprintf(stderr, "differs: %s (threads %u, chunk %zu, block %zu, minimum %d)\n",
                 difference.c_str(), threads, chunk, block, minimum);
    std::abort();
  }
  return 0;
}
