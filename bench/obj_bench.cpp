// The engine's own OBJ loader, meshes and all, against tinyobjloader's parsing alone; and its time for a file of many
// materials, which should grow with their number.

#include <tiny_obj_loader.h>

#include <map>
#include <string>

#include "bench/ratios.h"
#include "core/assets/loaders.h"
#include "core/drawables/model.h"
#include "core/scene/material_mgr.h"
#include "tests/support/paths.h"

namespace {

/// A wavy grid of a million triangles with texture coordinates and normals.
std::string make_obj_text() {
  constexpr int kColumns = 1000, kRows = 500;
  std::string text;
  for (int y = 0; y <= kRows; ++y) {
    for (int x = 0; x <= kColumns; ++x) {
      const double u = 1.0 * x / kColumns, v = 1.0 * y / kRows, slope = 40 * u * v;
      text += tvc::utils::format("v %f %f %f\nvt %f %f\nvn %f %f 0.000000\n", u, std::sin(slope), v, u, v,
                                 std::sin(slope), std::cos(slope));
    }
  }
  const auto corner = [](int index) { return tvc::utils::format(" %d/%d/%d", index, index, index); };
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      const int first = y * (kColumns + 1) + x + 1, below = first + kColumns + 1;
      text += 'f' + corner(first) + corner(below) + corner(first + 1) + "\nf" + corner(first + 1) + corner(below) +
              corner(below + 1) + '\n';
    }
  }
  return text;
}

const char* obj_path() {
  static const test::TempDir dir;
  static const std::string path = dir.write("grid.obj", make_obj_text());
  return path.c_str();
}

void load_obj(benchmark::State& state) {
  const char* path = obj_path();
  for (auto _ : state) {
    const auto model = tvc::make_ref<tvc::Model>();
    if (!tvc::Loader3D_OBJ().load_from_file(model.get(), path) || model->get_num_children() != 1)
      state.SkipWithError("not loaded");
  }
}
BENCHMARK(load_obj)->Unit(benchmark::kMillisecond);

void tinyobjloader_parse(benchmark::State& state) {
  const char* path = obj_path();
  for (auto _ : state) {
    if (!tinyobj::ObjReader().ParseFromFile(path)) state.SkipWithError("not parsed");
  }
}
BENCHMARK(tinyobjloader_parse)->Unit(benchmark::kMillisecond);

/// A triangle with a material of its own, named by a "usemtl" line, for each of `count` faces.
const char* materials_path(int count) {
  static const test::TempDir dir;
  static std::map<int, std::string> paths;
  std::string& path = paths[count];
  if (path.empty()) {
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int i = 0; i < count; ++i) text += tvc::utils::format("usemtl m%d\nf 1 2 3\n", i);
    path = dir.write(tvc::utils::format("materials_%d.obj", count), text);
  }
  return path.c_str();
}

void load_materials(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const char* path = materials_path(count);
  for (auto _ : state) {
    {
      const auto model = tvc::make_ref<tvc::Model>();
      if (!tvc::Loader3D_OBJ().load_from_file(model.get(), path) || model->get_num_materials() != std::size_t(count))
        state.SkipWithError("not loaded");
    }
    // So that each load creates its materials.
    tvc::MaterialMgr::get()->release_all_resources(nullptr);
  }
}
BENCHMARK(load_materials)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

const bench::Target kMaterials("Loading an OBJ file of 40,000 materials, against one of 10,000", "load_materials/40000",
                               "load_materials/10000", 8.0);

const bench::Target kLoading("Loading an OBJ file of a million triangles", "load_obj", "tinyobjloader_parse", 1.0);

}  // namespace
