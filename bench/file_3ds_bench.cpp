// Reading a 3DS file of many objects must take time in proportion to their number.

#include <cstdint>
#include <map>
#include <string>

#include "bench/ratios.h"
#include "core/assets/file_3ds.h"
#include "core/assets/loaders.h"
#include "core/drawables/model.h"
#include "core/runtime/text.h"
#include "core/scene/material_mgr.h"
#include "tests/support/paths.h"

namespace {

template <typename T>
std::string raw(std::initializer_list<T> values) {
  return {reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(T)};
}

std::string chunk(std::uint16_t id, const std::string& body) {
  return raw<std::uint16_t>({id}) + raw<std::uint32_t>({static_cast<std::uint32_t>(body.size() + 6)}) + body;
}

/// `count` objects of one triangle each, in the order of their names, and with `instances` an instance of each.
const char* file_of(int count, bool instances) {
  static const test::TempDir dir;
  static std::map<std::pair<int, bool>, std::string> paths;
  std::string& path = paths[{count, instances}];
  if (!path.empty()) return path.c_str();
  const std::string triangle =
      chunk(0x4100, chunk(0x4110, raw<std::uint16_t>({3}) + raw<float>({0, 0, 0, 1, 0, 0, 0, 1, 0})) +
                        chunk(0x4120, raw<std::uint16_t>({1, 0, 1, 2, 0})));
  const std::string one_key = raw<std::uint16_t>({0, 0, 0, 0, 0, 1, 0, 0, 0, 0});
  std::string objects, nodes;
  for (int i = 0; i < count; ++i) {
    const std::string name = tvc::utils::format("object%06d", i) + '\0';
    objects += chunk(0x4000, name + triangle);
    if (instances) {
      nodes += chunk(0xB002, chunk(0xB030, raw<std::uint16_t>({static_cast<std::uint16_t>(i)})) +
                                 chunk(0xB010, name + raw<std::uint16_t>({0, 0, 0xFFFF})) +
                                 chunk(0xB020, one_key + raw<float>({1, 0, 0})) +
                                 chunk(0xB021, one_key + raw<float>({0, 0, 0, 1})) +
                                 chunk(0xB022, one_key + raw<float>({1, 1, 1})));
    }
  }
  std::string file = chunk(0x3D3D, objects);
  if (instances) file += chunk(0xB000, nodes);
  path = dir.write(tvc::utils::format("objects_%d_%d.3ds", count, instances), chunk(0x4D4D, file));
  return path.c_str();
}

void load(benchmark::State& state, bool instances) {
  const auto count = static_cast<int>(state.range(0));
  const char* path = file_of(count, instances);
  for (auto _ : state) {
    {
      const auto model = tvc::make_ref<tvc::Model>();
      if (!tvc::Loader3D_Lib3ds().load_from_file(model.get(), path) || model->get_num_children() != std::size_t(count))
        state.SkipWithError("not loaded");
    }
    tvc::MaterialMgr::get()->release_all_resources(nullptr);
  }
}

void load_objects(benchmark::State& state) { load(state, false); }
BENCHMARK(load_objects)->Arg(16'000)->Arg(64'000)->Unit(benchmark::kMillisecond);

void load_instances(benchmark::State& state) { load(state, true); }
BENCHMARK(load_instances)->Arg(tvc::kMax3dsNodes / 4)->Arg(tvc::kMax3dsNodes)->Unit(benchmark::kMillisecond);

// Inserting each object where its name sorts, by a walk of those before, would be 16 times.
const bench::Target kObjects("Reading a 3DS file of 64,000 objects, against one of 16,000", "load_objects/64000",
                             "load_objects/16000", 6);
const bench::Target kInstances("A 3DS file with as many keyframer nodes as it may have, against a quarter of them",
                               "load_instances/8192", "load_instances/2048", 16);

}  // namespace
