#pragma once

#include <cstdint>
#include <string>

#include "core/math/vec.h"

/// The settings of the individual demos. Each is set by the parameter of its name, unless it says otherwise.
struct QZ_DemoParams {
  int pyrotex_bkg_id = 1;
  std::string pyrotex_bkg_img = "data/textures/11321.jpg";
  std::string pyrotex_bkg_img_custom;
  std::string pyrotex_fur_img = "data/textures/8307-v6.jpg";
  std::string pyrotex_fur_img1;
  std::string pyrotex_fur_img2;
  std::string pyrotex_krv_bkg_img = "data/textures/9825.jpg";
  std::string pyrotex_krv_fur_img = "data/textures/9173-bump.jpg";
  std::string pyrotex_mesh_type = "donut";

  std::int64_t pyrotex_num_noise_textures = 20;
  std::int64_t pyrotex_noise_texsize = 512;
  int pyrotex_noise_density = 80000;
  int pyrotex_num_render_passes = 120;
  int pyrotex_noise_taps = 2;  ///< Has no parameter.

  float pyrotex_fur_length = 4.5f;
  float pyrotex_krv_fur_length = 3.0f;
  float pyrotex_knot_fur_length = 5.0f;

  tvc::vec4 pyrotex_mesh0_position{0, 0, 0, 1};
  tvc::vec4 pyrotex_mesh1_position{0, 0, 0, 1};
  tvc::vec4 pyrotex_mesh2_position{0, 0, 0, 1};
  tvc::vec4 pyrotex_mesh0_scale{1, 1, 1, 1};
  tvc::vec4 pyrotex_mesh1_scale{1, 1, 1, 1};
  tvc::vec4 pyrotex_mesh2_scale{1, 1, 1, 1};
  tvc::vec4 pyrotex_mesh0_color{1, 1, 1, 1};
  tvc::vec4 pyrotex_mesh1_color{1, 1, 1, 1};
  tvc::vec4 pyrotex_mesh2_color{1, 1, 1, 1};
  int pyrotex_mesh_primitive_type = 0;  ///< Has no parameter.
  tvc::vec4 pyrotex_tint_color{1, 1, 1, 0};
  tvc::vec4 pyrotex_bkg_tint_color{1, 1, 1, 0};

  bool pyrotex_cull_backfaces = true;
  bool pyrotex_n2o = true;
  bool pyrotex_compressed_textures = false;
  bool pyrotex_print_progress = false;  ///< Has no parameter.
  bool pyrotex_vram_test = false;
  int pyrotex_vram_test_size_gb = 0;
  int pyrotex_vertex_workload = -1;
  int pyrotex_noise_texture_workload = -1;
  int pyrotex_background_type = -1;
  bool pyrotex_render_furry_object = true;
  bool pyrotex_render_bkg = true;
  bool pyrotex_zoom_out = false;

  tvc::vec4 camera_position{0, 20, 0, 1};
  tvc::vec4 camera_lookat{0, 0, 0, 1};
  tvc::vec4 clear_color{0, 0, 0, 1};
  bool cull_backfaces = true;

  int path_tracing_samples = 16;
  int path_tracing_bounces = 4;
  std::string path_tracing_preset = "normal";

  int tessellation_level = 16;
  std::int64_t lumora_num_instances = 100000;
  int quelvix_num_particles = 4000000;
};
