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

  constexpr int kNumFaces = 6;
  std::array<std::string, kNumFaces> paths;
  std::array<const char*, kNumFaces> names;
  std::transform(faces, faces + kNumFaces, paths.begin(),
                 [&](const char* face) { return demo_path(face, absolute_paths); });
  std::ranges::transform(paths, names.begin(), &std::string::c_str);

  auto& sky = static_cast<Skybox&>(*node->get_TVC_node());
  const int loaded = sky.load_all_faces_from_files(w->get_renderer(), names.data(), tvc::ConvertInt2Pf(pixel_format));
  put(skybox, loaded ? node->getid() : -1);
  return loaded;
}

int tve_skybox_resize(int /*window*/, int skybox, float width, float height) {
  return with<Skybox>(skybox, [&](Skybox& sky) { sky.resize(width, height); });
}
