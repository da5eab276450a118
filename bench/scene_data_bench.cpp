// What scripts pay for finding, creating and killing objects must not grow with the size of the scene.

#include <string>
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

/// As many look-ups by name as there are nodes, each node with a name of its own, and as many that find nothing.
void look_up_names(benchmark::State& state) {
  tve::SceneData scene;
  std::vector<std::string> names;
  for (int i = 0; i < state.range(0); ++i) {
    names.push_back("node " + std::to_string(i));
    scene.create_node<tve::SceneNodeObject>(new tvc::Node)->set_name(names.back().c_str());
  }
  for (auto _ : state) {
    for (const std::string& name : names) {
      if (!scene.get_node(name.c_str())) state.SkipWithError("not found");
      benchmark::DoNotOptimize(scene.get_node((name + '?').c_str()));
    }
  }
}
BENCHMARK(look_up_names)->Arg(40'000)->Arg(160'000)->Unit(benchmark::kMillisecond);

const bench::Target kLookUp("an id among 100,000 against one among 10", "look_up/100000", "look_up/10", 1.5);
// A walk of every node for each look-up would be 16 times. Both sizes are well past the caches, whose end would
// otherwise count as much as the walk.
const bench::Target kNames("160,000 look-ups by name among 160,000 nodes, against 40,000 among 40,000",
                           "look_up_names/160000", "look_up_names/40000", 8);
const bench::Target kCreateAndKill("100,000 nodes at once against 1,000 at a time", "create_and_kill/100000",
                                   "create_and_kill/1000", 3);

}  // namespace
