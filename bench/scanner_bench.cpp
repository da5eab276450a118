// A sound GPU only ever gives equal frames, so comparing those must run at the speed of memory.

#include <climits>
#include <cstring>
#include <vector>

#include "bench/ratios.h"
#include "plugins/artifact_scanner/comparison.h"

namespace {

const std::vector<std::uint8_t> kReference(1920 * 1080 * tvc::scanner::kPixelSize, 7), kFrame = kReference;

void scan_equal_frames(benchmark::State& state) {
  for ([[maybe_unused]] auto _ : state) {
    benchmark::DoNotOptimize(tvc::scanner::find_differences({kReference, kFrame}, INT_MAX).count);
  }
}
BENCHMARK(scan_equal_frames)->Unit(benchmark::kMicrosecond);

void memcmp_equal_frames(benchmark::State& state) {
  for ([[maybe_unused]] auto _ : state) {
    benchmark::DoNotOptimize(std::memcmp(kReference.data(), kFrame.data(), kFrame.size()));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(memcmp_equal_frames)->Unit(benchmark::kMicrosecond);

const bench::Target kScan("two equal 1920 x 1080 frames", "scan_equal_frames", "memcmp_equal_frames", 2);

}  // namespace
