#include "engine/host_api/skybox.h"

#include "core/drawables/skybox.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/image/pixel_format_code.h"
#include "engine/core/default_nodes.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/lookup.h"

using namespace tve;
using tvc::Skybox;

int tve_skybox_create(int window, int* skybox, const char* const* faces, bool absolute_paths, int pixel_format) {
  Window3D* w = find_window(window);
  const SceneNode* node = w && faces ? create_node(w, scene_graph_create_default_node_skybox) : nullptr;
  if (!node) return 0;

  constexpr size_t kNumFaces = 6;
  // Found as scene nodes find their files, so that a packed demo's faces come from its archive.
  const FoundDemoFiles found = find_demo_files({faces, kNumFaces}, absolute_paths);
  auto& sky = static_cast<Skybox&>(*node->get_TVC_node());
  const tvc::PIXEL_FORMAT format = tvc::ConvertInt2Pf(pixel_format);
  int loaded = 0;
  if (found.bytes) {
    std::array<const unsigned char*, kNumFaces> buffers;
    std::array<size_t, kNumFaces> sizes;
    std::ranges::transform(*found.bytes, buffers.begin(), [](const tvc::Bytes& face) { return face.data(); });
    std::ranges::transform(*found.bytes, sizes.begin(), &tvc::Bytes::size);
    loaded = sky.load_all_faces_from_memory(w->get_renderer(), buffers.data(), sizes.data(), format);
  } else {
    std::array<const char*, kNumFaces> names;
    std::ranges::transform(found.paths, names.begin(), &std::string::c_str);
    loaded = sky.load_all_faces_from_files(w->get_renderer(), names.data(), format);
  }
  put(skybox, loaded ? node->getid() : -1);
  return loaded;
}

int tve_skybox_resize(int /*window*/, int skybox, float width, float height) {
  return with<Skybox>(skybox, [&](Skybox& sky) { sky.resize(width, height); });
}
