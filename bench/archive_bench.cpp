// Reading a demo's files out of its archive must cost the same for each file however many the archive holds.

#include <string>
#include <vector>

#include "bench/ratios.h"
#include "core/runtime/text.h"
#include "engine/core/demo_files.h"
#include "tests/support/paths.h"
#include "tests/support/zip_archive.h"

namespace {

/// An archive of `count` small entries, as a demo of many textures has.
const std::string& archive_of(int count) {
  static const test::TempDir dir;
  static std::vector<std::pair<int, std::string>> made;
  for (const auto& [size, path] : made) {
    if (size == count) return path;
  }
  test::ZipEntries entries;
  for (int i = 0; i < count; ++i) entries.emplace(tvc::utils::format("textures/t%d.png", i), "tiny");
  return made.emplace_back(count, test::write_zip(dir.path(tvc::utils::format("demo_%d.zip", count)), entries)).second;
}

/// Opens the demo and reads a tenth of its entries, some by a name in other letter case, and looks for some that are
/// not there.
void read_entries(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const std::string& path = archive_of(count);
  for (auto _ : state) {
    tve::DemoFiles files;
    files.set_main_scene_zip_filename(path.c_str());
    for (int i = 0; i < count; i += 10) {
      const std::string name = tvc::utils::format(i % 20 ? "textures/t%d.png" : "Textures/T%d.PNG", i);
      if (!files.get_buffer_from_main_scene_zip_data("::zip::", name.c_str())) state.SkipWithError("not read");
      benchmark::DoNotOptimize(files.get_buffer_from_main_scene_zip_data("::zip::", (name + "~").c_str()));
    }
  }
}
BENCHMARK(read_entries)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

// A walk of the entries for each read would be 16 times.
const bench::Target kReads("Reading 4,000 of 40,000 entries, against 1,000 of 10,000", "read_entries/40000",
                           "read_entries/10000", 6);

}  // namespace
