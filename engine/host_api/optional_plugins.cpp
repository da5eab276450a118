#include "engine/host_api/optional_plugins.h"

#include "core/runtime/text.h"
#include "engine/host_api/bullet3.h"
#include "engine/host_api/imagemagick.h"
#include "engine/host_api/openvr.h"
#include "engine/host_api/physx.h"
#include "engine/host_api/spout.h"
#include "engine/host_api/video.h"

namespace {

constexpr struct {
  std::string_view name;
  int (*load)();
} kLoaders[] = {
    {"imagemagick", tve_imagemagick_load_plugin},
    {"ffmpeg", tve_ffmpeg_load_plugin},
    {"spout", []() -> int { return tve_spout_get_plugin() != nullptr; }},
    {"physx3", tve::PhysX<3>::load_plugin},
    {"physx4", tve::PhysX<4>::load_plugin},
    {"openvr", tve_openvr_load_plugin},
    {"bullet3", tve_bullet3_load_plugin},
};

}  // namespace

int tve_utils_load_plugin(const char* name) {
  for (const auto& loader : kLoaders) {
    if (tvc::utils::equals_ignoring_case(loader.name, tvc::utils::view(name))) return loader.load();
  }
  return 0;
}
