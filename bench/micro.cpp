// Micro-benchmarks of the scan on each vector code the processor has, and of the sort, on
// made-up text in memory.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "app/Conversion.h"
#include "app/conversion/Classify.h"

namespace {

namespace conversion = gleaner::conversion;

std::string Text(std::size_t size, std::size_t vocabulary) {
  std::mt19937 random(1);
  std::string text;
  while (text.size() < size) {
    std::uint32_t n = random() % vocabulary;
    do {
      text += char('a' + n % 26);
      n /= 26;
    } while (n != 0);
    text += random() % 10 == 0 ? "\n" : random() % 20 == 0 ? "<b> " : " ";
  }
  return text;
}

// Arguments: the vector code (its place among those supported) and the threads.
void Scan(benchmark::State& state) {
  const auto codes = conversion::SupportedVectorCodes();
  if (std::size_t(state.range(0)) >= codes.size()) {
    state.SkipWithError("this processor lacks that vector code");
    return;
  }
  const conversion::VectorCode active = conversion::ActiveVectorCode();
  conversion::UseVectorCode(codes[std::size_t(state.range(0))]);
  state.SetLabel(conversion::VectorCodeName(codes[std::size_t(state.range(0))]));
  const std::string text = Text(std::size_t{64} << 20, 50000);
  const std::string_view input = text;
  for (auto _ : state) {
    gleaner::WordCollector collector(3, {unsigned(state.range(1))});
    collector.ScanInputs(std::span(&input, 1));
    benchmark::DoNotOptimize(collector.FinishList());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
  conversion::UseVectorCode(active);
}
BENCHMARK(Scan)->ArgsProduct({{0, 1, 2}, {1, 2, 4}})->Unit(benchmark::kMillisecond)->UseRealTime();

// Two million distinct words: the sort dominates.
void Sort(benchmark::State& state) {
  const std::string text = Text(std::size_t{24} << 20, 4000000);
  const std::string_view input = text;
  for (auto _ : state) {
    state.PauseTiming();
    gleaner::WordCollector collector(1, {unsigned(state.range(0))});
    collector.ScanInputs(std::span(&input, 1));
    state.ResumeTiming();
    benchmark::DoNotOptimize(collector.FinishList());
  }
}
BENCHMARK(Sort)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
