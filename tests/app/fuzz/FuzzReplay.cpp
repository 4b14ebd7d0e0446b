// Runs the fuzz target without a fuzzing engine: on every file of the seed corpus, then on
// random inputs from a fixed seed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Run(const std::string& bytes) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t files = 0;
  for (int i = 1; i < argc; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
      std::ifstream in(entry.path(), std::ios::binary);
      Run(std::string(std::istreambuf_iterator<char>(in), {}));
      ++files;
    }
  }
  if (argc > 1 && files == 0) {
    std::fprintf(stderr, "no seed files\n");
    return 1;
  }

  // Bytes drawn mostly from those the scan treats specially, so that tags, references and
  // line breaks meet the cuts often.
  static const char kAlphabet[] = "abcxyzAEX<<>>&&#;;0129 \n\r\t'-\x80\xe9";
  std::mt19937 random(1);
  constexpr int kInputs = 3000;
  for (int n = 0; n < kInputs; ++n) {
    std::string bytes(3 + random() % 400, '\0');
    for (char& c : bytes)
      c = n % 4 == 0 ? char(random()) : kAlphabet[random() % (sizeof kAlphabet - 1)];
    Run(bytes);
  }
  std::printf("%zu seed files and %d random inputs: all scans agree\n", files, kInputs);
  return 0;
}
