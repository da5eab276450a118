// Generating a mesh and averaging its normals must grow in proportion to the vertices. Each benchmark runs at two
// sizes, of which the second has 16 times the vertices.

#include <malloc.h>

#include <climits>

#include "bench/ratios.h"
#include "core/mesh/generators/box.h"
#include "core/mesh/generators/sphere.h"
#include "core/mesh/generators/torus.h"

namespace {

constexpr double kLimit = 24;

// The C library recycles small blocks but takes large ones fresh from the kernel, whose page faults would then be
// charged to the larger size alone. Have it recycle both.
const bool kRecyclesAllBlocks = mallopt(M_MMAP_MAX, 0) && mallopt(M_TRIM_THRESHOLD, INT_MAX);

void rebuild(benchmark::State& state, tvc::Mesh& mesh) {
  for (auto _ : state) {
    mesh.update_build_state(true);
    if (!mesh.build()) state.SkipWithError("the build failed");
  }
}

void build_sphere(benchmark::State& state) {
  tvc::MeshSphere mesh;
  mesh.set_build_params(1, state.range(0), state.range(0));
  rebuild(state, mesh);
}
BENCHMARK(build_sphere)->Arg(128)->Arg(512);
const bench::Target kSphere("sphere, 16 times the vertices", "build_sphere/512", "build_sphere/128", kLimit);

void build_icosphere(benchmark::State& state) {
  tvc::MeshIcoSphere mesh;
  mesh.set_build_params(1, state.range(0));
  rebuild(state, mesh);
}
BENCHMARK(build_icosphere)->Arg(4)->Arg(6);
const bench::Target kIcosphere("icosphere, 16 times the vertices", "build_icosphere/6", "build_icosphere/4", kLimit);

void build_knot(benchmark::State& state) {
  tvc::MeshPQTorus mesh;
  mesh.set_build_params(state.range(0), state.range(0) / 4, 1.6f, 0.2f, 12, 6, 0.5f, 4, 64, 2, 5);
  rebuild(state, mesh);
}
BENCHMARK(build_knot)->Arg(512)->Arg(2048);
const bench::Target kKnot("torus knot, 16 times the vertices", "build_knot/2048", "build_knot/512", kLimit);

// Like a loaded model, the box shares no vertex between its triangles.
void average_normals(benchmark::State& state) {
  tvc::MeshBox mesh;
  const int segments = state.range(0);
  mesh.set_build_params(2, 2, 2, segments, segments, segments);
  mesh.build();
  for (auto _ : state) mesh.average_vertices_normal(0.001f);
}
BENCHMARK(average_normals)->Arg(24)->Arg(96);
const bench::Target kAverage("averaging normals, 16 times the vertices", "average_normals/96", "average_normals/24",
                             kLimit);

}  // namespace
