// What loading a SPIR-V module costs before its driver sees it: the check and the reading of its entry point, as both
// renderers do them. Their work should grow with the module's size, however its functions call each other and however
// deep its control flow nests.

#include <cstdint>
#include <string>
#include <vector>

#include "bench/ratios.h"
#include "core/render/shader_check/shader_check.h"
#include "tests/support/spirv_modules.h"

namespace {

/// Checks the module and, when it passes, reads its entry point.
void load(const std::vector<std::uint32_t>& module) {
  if (!tvc::spirv_module_fault(test::bytes_of(module))) {
    benchmark::DoNotOptimize(tvc::spirv::read_entry_point(module, tvc::GPU_SHADER_COMPUTE, "main"));
  }
}

// Functions that each call the next twice: the calls reach the last one 2^(depth - 1) times.
void doubling_chain(benchmark::State& state) {
  const auto depth = static_cast<std::uint32_t>(state.range(0));
  const std::vector<std::uint32_t> shorter = test::call_chain(depth, 2), longer = test::call_chain(4 * depth, 2);
  bench::in_turn(
      state, [&] { load(longer); }, [&] { load(shorter); });
}
BENCHMARK(doubling_chain)->Arg(5)->Unit(benchmark::kMillisecond);

// A main function that calls a helper many times, which loads.
void helper_calls(benchmark::State& state) {
  const auto calls = static_cast<std::uint32_t>(state.range(0));
  const std::vector<std::uint32_t> fewer = test::call_chain(2, calls), more = test::call_chain(2, 4 * calls);
  bench::in_turn(
      state, [&] { load(more); }, [&] { load(fewer); });
}
BENCHMARK(helper_calls)->Arg(2500)->Unit(benchmark::kMillisecond);

// Selections that each nest inside the one before: the validator's work grows with the cube of their depth, and the
// deeper module is refused before it sees it. From 32 to 128 deep both are taken, and the validator's growth shows.
void nested_selections(benchmark::State& state) {
  const auto depth = static_cast<std::uint32_t>(state.range(0));
  const std::vector<std::uint32_t> shallower = test::nested_selections(depth),
                                   deeper = test::nested_selections(4 * depth);
  bench::in_turn(
      state, [&] { load(deeper); }, [&] { load(shallower); });
}
BENCHMARK(nested_selections)->Arg(100)->Arg(32)->Unit(benchmark::kMillisecond);

// Selections one after another in one function: the validator's work grows with the square of their number. At the
// most that are taken and at a quarter of it, both validated.
void sequential_selections(benchmark::State& state) {
  const auto count = static_cast<std::uint32_t>(state.range(0));
  const std::vector<std::uint32_t> fewer = test::nested_selections(1, count),
                                   more = test::nested_selections(1, 4 * count);
  bench::in_turn(
      state, [&] { load(more); }, [&] { load(fewer); });
}
BENCHMARK(sequential_selections)->Arg(1024)->Unit(benchmark::kMillisecond);

/// A compute module of `count` specialisation constants, each of the default 1.
std::vector<std::uint32_t> spec_constants(std::uint32_t count) {
  std::string declarations;
  for (std::uint32_t i = 0; i < count; ++i) declarations += "%c" + std::to_string(i) + " = OpSpecConstant %int 1\n";
  return test::compute_module({.declarations = "%int = OpTypeInt 32 1\n" + declarations});
}

// Specialisation constants of one default, which the check folds to constants of one value before it validates the
// module again: the validator names such constants one by one, trying each name that those before took.
void spec_constants_alike(benchmark::State& state) {
  const auto count = static_cast<std::uint32_t>(state.range(0));
  const std::vector<std::uint32_t> fewer = spec_constants(count), more = spec_constants(4 * count);
  bench::in_turn(
      state, [&] { load(more); }, [&] { load(fewer); });
}
BENCHMARK(spec_constants_alike)->Arg(2500)->Unit(benchmark::kMillisecond);

const bench::InTurnTarget kDoubling("Loading a chain of doubling calls 4 times as long", "doubling_chain/5", 8.0);
const bench::InTurnTarget kNesting("Loading a module of control flow nested 4 times as deep", "nested_selections/100",
                                   8.0);
const bench::InTurnYardstick kNestingTaken("Loading a module nested 4 times as deep, up to the deepest taken",
                                           "nested_selections/32");
const bench::InTurnTarget kSequential("Loading 4 times as many selections one after another, up to the most taken",
                                      "sequential_selections/1024", 24.0);
const bench::InTurnTarget kAlike("Loading 4 times as many specialisation constants of one default",
                                 "spec_constants_alike/2500", 8.0);
const bench::InTurnTarget kHelper("Loading a module of 4 times as many calls of a helper", "helper_calls/2500", 8.0);

}  // namespace
