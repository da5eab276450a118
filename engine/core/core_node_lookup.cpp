#include "engine/core/core_node_lookup.h"

#include <type_traits>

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
#include "core/scene/material.h"

namespace tve {
namespace {

template <typename T, typename... Types>
constexpr bool kIsAnyOf = (std::is_same_v<T, Types> || ...);

}  // namespace

template <typename T>
T* CoreNodeLookup::fetch(int id) const {
  tvc::Node* node = fetch_TVC_node_from_cache(id);
  if constexpr (kIsAnyOf<T, tvc::Node, tvc::Object, tvc::Mesh, tvc::Polyline, tvc::MiniSpline>) {
    return tvc::node_cast<T>(node);
  } else {
    return node && node->get_type() == T::kType ? static_cast<T*>(node) : nullptr;
  }
}

template tvc::Camera* CoreNodeLookup::fetch(int) const;
template tvc::Font* CoreNodeLookup::fetch(int) const;
template tvc::GpuBuffer* CoreNodeLookup::fetch(int) const;
template tvc::GpuProgram* CoreNodeLookup::fetch(int) const;
template tvc::Grid* CoreNodeLookup::fetch(int) const;
template tvc::Light* CoreNodeLookup::fetch(int) const;
template tvc::Material* CoreNodeLookup::fetch(int) const;
template tvc::Mesh* CoreNodeLookup::fetch(int) const;
template tvc::MiniSpline* CoreNodeLookup::fetch(int) const;
template tvc::Model* CoreNodeLookup::fetch(int) const;
template tvc::Node* CoreNodeLookup::fetch(int) const;
template tvc::Object* CoreNodeLookup::fetch(int) const;
template tvc::OstelLedBar* CoreNodeLookup::fetch(int) const;
template tvc::ParticleSystem* CoreNodeLookup::fetch(int) const;
template tvc::Polyline* CoreNodeLookup::fetch(int) const;
template tvc::Skybox* CoreNodeLookup::fetch(int) const;
template tvc::Texture* CoreNodeLookup::fetch(int) const;
template tvc::VertexPool* CoreNodeLookup::fetch(int) const;

}  // namespace tve
