// Runs a fuzz target without a fuzzing engine, as an ordinary test: on every file of the seed
// corpora named on the command line, then, when the target gives an alphabet
// (FuzzReplayAlphabet), on random inputs of its bytes from a fixed seed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
// Bytes that random inputs are drawn from, mostly; a target without one replays its corpus only.
extern "C" const char* const FuzzReplayAlphabet __attribute__((weak));

namespace {

void Run(const std::string& bytes) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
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
  int inputs = 0;
  if (&FuzzReplayAlphabet != nullptr) {
    const std::string alphabet = FuzzReplayAlphabet;
    std::mt19937 random(1);
    for (; inputs < 3000; ++inputs) {
      std::string bytes(3 + random() % 400, '\0');
      for (char& c : bytes)
        c = inputs % 4 == 0 ? char(random()) : alphabet[random() % alphabet.size()];
      Run(bytes);
    }
  }
  std::printf("%zu seed files and %d random inputs: no failure\n", files, inputs);
  return 0;
}
