#include "sdk/demos/fur/workload.h"

#include <iterator>

#include "core/runtime/system.h"
#include "sdk/runtime/demo_params.h"

namespace {

struct Noise {
  int size;     ///< Of a texture's side, in texels.
  int density;  ///< The hairs of the innermost texture.
  int textures;
};

constexpr int kDefaultShells = 120;
constexpr Noise kDefaultNoise{512, 100'000, 20};
constexpr Noise kWideWindowNoise{1024, 400'000, 20};
constexpr int kWideWindow = 3400;

/// By "pyrotex_noise_texture_workload".
constexpr Noise kNoiseLevels[] = {
    {512, 100'000, 20},     {1024, 320'000, 20},    {2048, 1'600'000, 20},
    {3072, 2'000'000, 20},  {4096, 6'000'000, 20},  {5120, 6'000'000, 10},
    {6144, 10'000'000, 10}, {7168, 10'000'000, 10}, {8192, 20'000'000, 10},
};

constexpr struct {
  int gigabytes;
  Noise noise;
  int shells;
  int taps = 3;
} kVramTests[] = {
    {0, {512, 80'000, 20}, 160, 2},    {1, {2048, 2'000'000, 60}, 120},   {2, {2048, 1'000'000, 120}, 120},
    {4, {2048, 2'000'000, 240}, 120},  {6, {2048, 2'000'000, 360}, 120},  {8, {2048, 2'000'000, 480}, 240},
    {10, {2048, 2'000'000, 600}, 240}, {12, {2048, 2'000'000, 740}, 240}, {16, {4096, 4'000'000, 240}, 240},
    {20, {4096, 4'000'000, 300}, 240}, {24, {4096, 4'000'000, 360}, 240}, {32, {4096, 4'000'000, 480}, 240},
};

/// By "pyrotex_vertex_workload".
constexpr FurSubdivision kSubdivisions[] = {
    {200, 512, 92}, {400, 1024, 160}, {500, 1024, 256}, {600, 2048, 192}, {800, 2048, 256}, {1000, 2048, 512},
};

void set_hairs(QZ_DemoParams& params, const Noise& noise) {
  params.pyrotex_noise_texsize = noise.size;
  params.pyrotex_noise_density = noise.density;
}

void set_noise(QZ_DemoParams& params, const Noise& noise) {
  set_hairs(params, noise);
  params.pyrotex_num_noise_textures = noise.textures;
}

/// The donut and the knot have a fixed load. The other meshes keep what the host has set.
void set_standard_load(QZ_DemoParams& params, FurMesh mesh) {
  if (mesh != FurMesh::kDonut && mesh != FurMesh::kKnot) return;
  set_noise(params, kDefaultNoise);
  params.pyrotex_num_render_passes = kDefaultShells;
}

void set_background_by_mesh(QZ_DemoParams& params, FurMesh mesh) {
  if (mesh == FurMesh::kSphere) return;
  params.pyrotex_background_type = mesh == FurMesh::kKnot ? kBackgroundCave : kBackgroundVortex;
}

void apply_preset(QZ_DemoParams& params, FurMesh mesh, bool wide) {
  params.pyrotex_n2o = params.pyrotex_vram_test = params.pyrotex_zoom_out = false;
  params.pyrotex_noise_texture_workload = params.pyrotex_vertex_workload = 0;
  params.pyrotex_render_furry_object = params.pyrotex_render_bkg = true;
  if (mesh != FurMesh::kSphere) params.pyrotex_cull_backfaces = mesh == FurMesh::kKnot;
  set_background_by_mesh(params, mesh);
  if (mesh == FurMesh::kDonut) params.pyrotex_fur_length = 3.6f;
  if (mesh == FurMesh::kKnot) params.pyrotex_fur_length = 5.6f;
  set_standard_load(params, mesh);
  if (wide) set_hairs(params, kWideWindowNoise);
}

void apply_vram_test(QZ_DemoParams& params) {
  params.pyrotex_fur_length = 3.5f;
  params.pyrotex_noise_taps = 3;
  for (const auto& test : kVramTests) {
    if (test.gigabytes != params.pyrotex_vram_test_size_gb) continue;
    set_noise(params, test.noise);
    params.pyrotex_num_render_passes = test.shells;
    params.pyrotex_noise_taps = test.taps;
  }
}

void apply_level(QZ_DemoParams& params, FurMesh mesh, bool wide) {
  params.pyrotex_fur_length = 3.6f;
  params.pyrotex_noise_taps = 2;
  set_standard_load(params, mesh);
  set_hairs(params, wide ? kWideWindowNoise : kDefaultNoise);
  const int level = params.pyrotex_noise_texture_workload;
  if (level >= 0 && level < std::ssize(kNoiseLevels)) set_noise(params, kNoiseLevels[level]);
}

}  // namespace

FurMesh fur_mesh_named(std::string_view name) {
  if (name == "sphere") return FurMesh::kSphere;
  if (name == "knot") return FurMesh::kKnot;
  return name == "krv" ? FurMesh::kKrv : FurMesh::kDonut;
}

void apply_fur_workload(QZ_DemoParams& params, FurMesh mesh, bool preset, int window_width) {
  const bool wide = window_width >= kWideWindow;
  if (params.pyrotex_background_type == kBackgroundByMesh) set_background_by_mesh(params, mesh);
  if (!tvc::utils::is_64_bit_app()) params.pyrotex_vram_test = false;
  if (preset) {
    apply_preset(params, mesh, wide);
  } else if (params.pyrotex_vram_test) {
    apply_vram_test(params);
  } else {
    apply_level(params, mesh, wide);
  }
}

FurSubdivision fur_subdivision(int vertex_workload) {
  return kSubdivisions[vertex_workload > 0 && vertex_workload < std::ssize(kSubdivisions) ? vertex_workload : 0];
}
