// Making and killing objects must stay in proportion to their number, in whatever order they go.

#include <random>

#include "bench/ratios.h"
#include "core/scene/material_mgr.h"
#include "core/scene/object.h"

namespace {

void make_and_kill_objects(benchmark::State& state) {
  std::minstd_rand random;
  tvc::MaterialMgr* materials = tvc::MaterialMgr::get();
  for ([[maybe_unused]] auto _ : state) {
    tvc::Object parent;
    for (int i = 0; i < state.range(0); ++i) {
      auto* object = new tvc::Object;
      object->add_material(materials->create_material(nullptr));
      parent.add_child(object);
    }
    while (const std::size_t count = parent.get_num_children()) {
      auto* object = tvc::node_cast<tvc::Object>(parent.get_child(random() % count));
      tvc::Material* material = object->get_material_by_index(0);
      parent.remove_child(object);
      materials->release_resource(nullptr, material);
    }
  }
}
BENCHMARK(make_and_kill_objects)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A quadratic cost would be 16 times.
const bench::Target kGrowth("4 times the objects", "make_and_kill_objects/100000", "make_and_kill_objects/25000", 8);

}  // namespace
