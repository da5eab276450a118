#include "cli/demos.h"

#include <cstdio>
#include <span>
#include <string>

#include "cli/command_line.h"
#include "cli/product.h"
#include "cli/settings.h"
#include "sdk/runtime/qz.h"

namespace cli {
namespace {

using Images = std::span<const char* const>;

constexpr const char* kBackgrounds[] = {"11321.jpg",          "11253.jpg",    "13987.jpg",    "15081.jpg",
                                        "deep_fire_1024.jpg", "11321-v1.jpg", "11321-v2.jpg", "13987.jpg"};
constexpr const char* kFurColors[] = {"8307-v6.jpg", "4638-v61.jpg", "8307-v7.jpg", "12319-v1.jpg", "12319-v3.jpg"};

struct FurDemo {
  const char* code;
  int id;
  const char* title;
  bool vulkan = false;
  const char* mesh_type = nullptr;  ///< Null for the SDK's default.
  // 0 for the SDK's default.
  float fur_length = 0;
  float knot_fur_length = 0;
  float krv_fur_length = 0;
  // What the two indexes choose from.
  Images backgrounds = Images(kBackgrounds).first(5);
  Images fur_colors = Images(kFurColors).first(2);
};

constexpr FurDemo kDemos[] = {
    {.code = "pyrotex-gl",
     .id = 100,
     .title = "Pyrotex (GL)",
     .fur_length = 4,
     .knot_fur_length = 6,
     .krv_fur_length = 4,
     .backgrounds = kBackgrounds,
     .fur_colors = kFurColors},
    {.code = "pyrotex-vk",
     .id = 110,
     .title = "Pyrotex (VK)",
     .vulkan = true,
     .mesh_type = "donut",
     .knot_fur_length = 4,
     .krv_fur_length = 2.5f},
    {.code = "pyrotex-knot-gl",
     .id = 102,
     .title = "Pyrotex Knot (GL)",
     .mesh_type = "knot",
     .fur_length = 4,
     .knot_fur_length = 6,
     .krv_fur_length = 4},
    {.code = "pyrotex-knot-vk",
     .id = 112,
     .title = "Pyrotex Knot (VK)",
     .vulkan = true,
     .mesh_type = "knot",
     .knot_fur_length = 5},
};

template <size_t N>
void fill(char (&field)[N], const std::string& text) {
  std::snprintf(field, N, "%s", text.c_str());
}

qz::demo_extra_param& add_param(qz::demo_info& info, const char* key, const char* type) {
  qz::demo_extra_param& param = info.params[info.param_count++];
  fill(param.name, key);
  fill(param.type, type);
  return param;
}

void add_length(qz::demo_info& info, const char* key, float length) {
  if (length > 0) add_param(info, key, "float").value_vec4[0] = length;
}

void add_image(qz::demo_info& info, const char* key, Images images, size_t index) {
  fill(add_param(info, key, "string").value_str,
       std::string("data/textures/") + images[index < images.size() ? index : 0]);
}

void name_missing_image(std::string_view option, int index, Images images, std::string_view code) {
  if (index < static_cast<int>(images.size())) return;
  cli_report_bad_value(option, std::to_string(index),
                       "0 to " + std::to_string(images.size() - 1) + " in " + std::string(code) + "; 0 draws");
}

}  // namespace

void cli_name_missing_images(std::string_view code, int background_index, int fur_index) {
  for (const FurDemo& demo : kDemos) {
    if (demo.code != code) continue;
    name_missing_image("--pyrotex-bkg-img-id", background_index, demo.backgrounds, code);
    name_missing_image("--pyrotex-fur-img-id", fur_index, demo.fur_colors, code);
  }
}

void cli_register_demos(int background_index, int fur_index) {
  for (const FurDemo& demo : kDemos) {
    qz::demo_info info{.id = demo.id, .submit_score_allowed = true};
    fill(info.code, demo.code);
    fill(info.display_name, demo.title);
    fill(info.description, demo.vulkan ? "GPU stress test - Vulkan" : "GPU stress test - OpenGL 3.2");
    fill(info.renderer_type, demo.vulkan ? "Vulkan" : "OpenGL");
    fill(info.scores_server_name, kScoreHost);
    fill(info.scores_url, scores_url());
    fill(info.scores_submit_url, scores_submit_url());

    if (demo.mesh_type) fill(add_param(info, "pyrotex_mesh_type", "string").value_str, demo.mesh_type);
    add_length(info, "pyrotex_fur_length", demo.fur_length);
    add_length(info, "pyrotex_knot_fur_length", demo.knot_fur_length);
    add_length(info, "pyrotex_krv_fur_length", demo.krv_fur_length);
    add_image(info, "pyrotex_bkg_img", demo.backgrounds, background_index);
    add_image(info, "pyrotex_fur_img", demo.fur_colors, fur_index);
    qz::add_demo(&info);
  }
}

void cli_limit_plugins_to(std::string_view code) {
  for (const FurDemo& demo : kDemos) {
    if (demo.code != code) continue;
    qz::app_set_param_bool("enable_plugin_vulkan2", demo.vulkan);
    for (const char* key :
         {"enable_plugin_physx4", "enable_plugin_opencl", "enable_plugin_cuda", "enable_plugin_imagemagick"}) {
      qz::app_set_param_bool(key, false);
    }
  }
}

}  // namespace cli
