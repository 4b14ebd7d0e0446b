// Micro-benchmarks of the scan and of the sort, on made-up text.
#include "app/Conversion.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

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

void Scan(benchmark::State& state) {
  const std::string text = Text(std::size_t{64} << 20, 50000);
  const std::string_view input = text;
  for (auto _ : state) {
    gleaner::WordCollector collector(3, {unsigned(state.range(0))});
    collector.ScanInputs(std::span(&input, 1));
    benchmark::DoNotOptimize(collector.Finish());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}
BENCHMARK(Scan)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two million distinct words: the sort dominates.
void Sort(benchmark::State& state) {
  const std::string text = Text(std::size_t{24} << 20, 4000000);
  const std::string_view input = text;
  for (auto _ : state) {
    state.PauseTiming();
    gleaner::WordCollector collector(1, {1});
    collector.ScanInputs(std::span(&input, 1));
    state.ResumeTiming();
    benchmark::DoNotOptimize(collector.Finish());
  }
}
BENCHMARK(Sort)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
