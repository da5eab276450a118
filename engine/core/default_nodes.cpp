#include "engine/core/default_nodes.h"

#include "core/drawables/font.h"
#include "core/drawables/grid.h"
#include "core/drawables/led_bar.h"
#include "core/drawables/model.h"
#include "core/drawables/particle_system.h"
#include "core/drawables/polyline.h"
#include "core/drawables/skybox.h"
#include "core/drawables/spline.h"
#include "core/drawables/vertex_pool.h"
#include "core/mesh/mesh.h"
#include "core/render/gpu_buffer.h"
#include "core/render/gpu_program.h"
#include "core/render/texture.h"
#include "core/scene/camera.h"
#include "core/scene/light.h"
#include "core/scene/material_mgr.h"
#include "engine/core/scene_data.h"
#include "engine/core/scene_node_gpu_program.h"
#include "engine/core/scene_node_window.h"

namespace tve {
namespace {

template <typename Kind>
Kind* wrap(SceneData& scene, tvc::Node* core_node) {
  core_node->init(nullptr);
  return scene.create_node<Kind>(core_node);
}

}  // namespace

SceneNodeWindow* scene_graph_create_default_node_window(SceneData& scene) {
  return scene.create_node<SceneNodeWindow>();
}

SceneNodeScript* scene_graph_create_default_node_script(SceneData& scene) {
  return scene.create_node<SceneNodeScript>();
}

SceneNodeObject* scene_graph_create_default_node_object(SceneData& scene) {
  return wrap<SceneNodeObject>(scene, new tvc::Object);
}

SceneNodeCamera* scene_graph_create_default_node_camera(SceneData& scene) {
  return wrap<SceneNodeCamera>(scene, new tvc::Camera);
}

SceneNodeGpuProgram* scene_graph_create_default_node_gpu_program(SceneData& scene) {
  return wrap<SceneNodeGpuProgram>(scene, new tvc::GpuProgram);
}

SceneNodeTexture* scene_graph_create_default_node_texture(SceneData& scene) {
  return wrap<SceneNodeTexture>(scene, new tvc::Texture);
}

SceneNodeMaterial* scene_graph_create_default_node_material(SceneData& scene) {
  return wrap<SceneNodeMaterial>(scene, tvc::MaterialMgr::get()->create_material(nullptr));
}

SceneNodeMesh* scene_graph_create_default_node_mesh(SceneData& scene) {
  return wrap<SceneNodeMesh>(scene, new tvc::Mesh);
}

SceneNodeModel* scene_graph_create_default_node_model(SceneData& scene) {
  return wrap<SceneNodeModel>(scene, new tvc::Model);
}

SceneNodeFont* scene_graph_create_default_node_font(SceneData& scene) {
  return wrap<SceneNodeFont>(scene, new tvc::Font);
}

SceneNodeVertexPool* scene_graph_create_default_node_vertex_pool(SceneData& scene) {
  return wrap<SceneNodeVertexPool>(scene, new tvc::VertexPool);
}

SceneNodePolyline* scene_graph_create_default_node_polyline(SceneData& scene) {
  return wrap<SceneNodePolyline>(scene, new tvc::Polyline);
}

SceneNodeSpline* scene_graph_create_default_node_spline(SceneData& scene) {
  return wrap<SceneNodeSpline>(scene, new tvc::MiniSpline);
}

SceneNodeSkybox* scene_graph_create_default_node_skybox(SceneData& scene) {
  return wrap<SceneNodeSkybox>(scene, new tvc::Skybox);
}

SceneNodeParticleSystem* scene_graph_create_default_node_particle_system(SceneData& scene) {
  return wrap<SceneNodeParticleSystem>(scene, new tvc::ParticleSystem);
}

SceneNodeLight* scene_graph_create_default_node_light(SceneData& scene) {
  return wrap<SceneNodeLight>(scene, new tvc::Light);
}

SceneNodeLedBar* scene_graph_create_default_node_led_bar(SceneData& scene) {
  return wrap<SceneNodeLedBar>(scene, new tvc::OstelLedBar);
}

SceneNodeGrid* scene_graph_create_default_node_grid(SceneData& scene) {
  return wrap<SceneNodeGrid>(scene, new tvc::Grid);
}

SceneNodeGpuBuffer* scene_graph_create_default_node_gpu_buffer(SceneData& scene) {
  return wrap<SceneNodeGpuBuffer>(scene, new tvc::GpuBuffer);
}

}  // namespace tve
