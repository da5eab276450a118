#pragma once

#include "engine/core/scene_node.h"

namespace tve {

class SceneData;

// Each creator makes a scene node with its default settings, wraps a new core object in it where its kind has one,
// and adds it to `scene`, which owns it from then on. No GPU object is made and no window learns of the node.

SceneNodeWindow* scene_graph_create_default_node_window(SceneData& scene);
SceneNodeScript* scene_graph_create_default_node_script(SceneData& scene);
SceneNodeObject* scene_graph_create_default_node_object(SceneData& scene);
SceneNodeCamera* scene_graph_create_default_node_camera(SceneData& scene);
SceneNodeGpuProgram* scene_graph_create_default_node_gpu_program(SceneData& scene);
SceneNodeTexture* scene_graph_create_default_node_texture(SceneData& scene);
SceneNodeMaterial* scene_graph_create_default_node_material(SceneData& scene);
SceneNodeMesh* scene_graph_create_default_node_mesh(SceneData& scene);
SceneNodeModel* scene_graph_create_default_node_model(SceneData& scene);
SceneNodeFont* scene_graph_create_default_node_font(SceneData& scene);
SceneNodeVertexPool* scene_graph_create_default_node_vertex_pool(SceneData& scene);
SceneNodePolyline* scene_graph_create_default_node_polyline(SceneData& scene);
SceneNodeSpline* scene_graph_create_default_node_spline(SceneData& scene);
SceneNodeSkybox* scene_graph_create_default_node_skybox(SceneData& scene);
SceneNodeParticleSystem* scene_graph_create_default_node_particle_system(SceneData& scene);
SceneNodeLight* scene_graph_create_default_node_light(SceneData& scene);
SceneNodeLedBar* scene_graph_create_default_node_led_bar(SceneData& scene);
SceneNodeGrid* scene_graph_create_default_node_grid(SceneData& scene);
SceneNodeGpuBuffer* scene_graph_create_default_node_gpu_buffer(SceneData& scene);

}  // namespace tve
