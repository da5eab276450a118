// What scripts pay for finding, creating and killing objects must not grow with the size of the scene.

#include <vector>

#include "bench/ratios.h"
#include "core/node/node.h"
#include "engine/core/scene_data.h"

namespace {

constexpr int kNodesPerRun = 100'000;

std::vector<int> fill(tve::SceneData& scene, tve::SceneData& view, int count) {
  std::vector<int> ids;
  for (int i = 0; i < count; ++i) {
    tve::SceneNode* node = scene.create_node<tve::SceneNodeObject>(new tvc::Node);
    view.add_node(node);
    ids.push_back(node->getid());
  }
  return ids;
}

void look_up(benchmark::State& state) {
  tve::SceneData scene, view;
  const std::vector<int> ids = fill(scene, view, state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(view.get_TVC_node(ids.back()));
    benchmark::DoNotOptimize(view.get_TVC_node(-1));
  }
}
BENCHMARK(look_up)->Arg(10)->Arg(kNodesPerRun);

/// The same number of nodes in every run, in scenes of the given size.
void create_and_kill(benchmark::State& state) {
  tve::SceneData scene, view;
  view.set_view_mode(true);
  for (auto _ : state) {
    for (int done = 0; done < kNodesPerRun; done += state.range(0)) {
      for (const int id : fill(scene, view, state.range(0))) scene.kill_node(view.get_node(id), nullptr, 0);
    }
  }
}
BENCHMARK(create_and_kill)->Arg(1000)->Arg(kNodesPerRun)->Unit(benchmark::kMillisecond);

const bench::Target kLookUp("an id among 100,000 against one among 10", "look_up/100000", "look_up/10", 1.5);
const bench::Target kCreateAndKill("100,000 nodes at once against 1,000 at a time", "create_and_kill/100000",
                                   "create_and_kill/1000", 3);

}  // namespace
