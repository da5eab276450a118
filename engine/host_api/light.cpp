#include "engine/host_api/light.h"

#include "core/render/renderer.h"
#include "core/scene/light.h"
#include "engine/core/default_nodes.h"
#include "engine/host_api/lookup.h"

using namespace tve;
using tvc::Light;

int tve_light_create(int window, int* light) {
  const SceneNode* node = create_node(find_window(window), scene_graph_create_default_node_light);
  if (node) put(light, node->getid());
  return node != nullptr;
}

int tve_light_set_index(int window, int light, unsigned index) {
  return with<Light>(window, light, [&](Light& l) { l.set_index(index); });
}

int tve_light_bind(int window, int light) {
  return with<Light>(window, light, [](Light& l, Window3D& w) { l.bind(w.get_renderer()); });
}

int tve_light_model_double_side(int window, int state) {
  return with_renderer(window, [&](tvc::Renderer& renderer) { renderer.light_model_double_side(state != 0); });
}

int tve_light_set_ambient(int window, int light, float r, float g, float b, float a) {
  return with<Light>(window, light, [&](Light& l) { l.set_ambient(r, g, b, a); });
}

int tve_light_get_ambient(int window, int light, float* r, float* g, float* b, float* a) {
  return with<Light>(window, light, [&](Light& l) { put(r, g, b, a, l.get_ambient()); });
}

int tve_light_set_diffuse(int window, int light, float r, float g, float b, float a) {
  return with<Light>(window, light, [&](Light& l) { l.set_diffuse(r, g, b, a); });
}

int tve_light_get_diffuse(int window, int light, float* r, float* g, float* b, float* a) {
  return with<Light>(window, light, [&](Light& l) { put(r, g, b, a, l.get_diffuse()); });
}

int tve_light_set_specular(int window, int light, float r, float g, float b, float a) {
  return with<Light>(window, light, [&](Light& l) { l.set_specular(r, g, b, a); });
}

int tve_light_get_specular(int window, int light, float* r, float* g, float* b, float* a) {
  return with<Light>(window, light, [&](Light& l) { put(r, g, b, a, l.get_specular()); });
}
