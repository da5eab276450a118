// usage: fuzzer [TARGET [libFuzzer's arguments]]
// Without a target, it lists them. Its search starts from the target's inputs.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/ui/new_version.h"
#include "tests/fuzz/targets.h"

namespace {

const fuzz::Target* chosen;

const fuzz::Target* find(std::string_view name) {
  const auto found = std::ranges::find(fuzz::targets(), name, &fuzz::Target::name);
  return found == fuzz::targets().end() ? nullptr : &*found;
}

}  // namespace

// An engine core calls this when it stops. The user interface is left out, as clang 14 cannot compile it.
void tvc::imgui::set_new_version_window_data(bool, const char*, const char*, const char*) {}

extern "C" int LLVMFuzzerInitialize(int* count, char*** arguments) {
  // libFuzzer runs itself again, with the arguments below, to shrink an input (-minimize_crash) or to fork. The
  // target comes with the environment then.
  constexpr const char* kTargetVariable = "TARVON_FUZZ_TARGET";
  const std::string_view name = *count > 1 ? (*arguments)[1] : "";
  const char* inherited = std::getenv(kTargetVariable);
  if (!find(name) && inherited && (chosen = find(inherited))) return 0;

  chosen = find(name);
  if (!chosen) {
    for (const fuzz::Target& target : fuzz::targets()) std::puts(target.name);
    std::exit(name.empty() ? EXIT_SUCCESS : EXIT_FAILURE);
  }
  setenv(kTargetVariable, chosen->name, 1);

  // libFuzzer gets this in place of the name.
  static std::string seeds = "-seed_inputs=";
  for (const std::string& path : chosen->inputs()) seeds += path + ',';
  seeds.pop_back();
  (*arguments)[1] = seeds.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  chosen->read({data, size});
  return 0;
}
