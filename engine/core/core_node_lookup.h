#pragma once

namespace tvc {
class Camera;
class Font;
class GpuBuffer;
class GpuProgram;
class Grid;
class Light;
class Material;
class Mesh;
class MiniSpline;
class Model;
class Node;
class Object;
class OstelLedBar;
class ParticleSystem;
class Polyline;
class Skybox;
class Texture;
class VertexPool;
}  // namespace tvc

namespace tve {

/// Turns the ids that scripts hold into core objects of a known type: in one window's view of the scene
/// (Window3D), or in the whole scene (Kernel). Every look-up answers null for an unknown id or another type.
class CoreNodeLookup {
 public:
  virtual tvc::Node* fetch_TVC_node_from_cache(int id) const = 0;

  /// `T` is one of the classes declared above. Node, Object, Mesh, Polyline and MiniSpline accept derived types too.
  template <typename T>
  T* fetch(int id) const;

  tvc::Camera* fetch_TVC_camera(int id) const { return fetch<tvc::Camera>(id); }
  tvc::Font* fetch_TVC_font(int id) const { return fetch<tvc::Font>(id); }
  tvc::GpuBuffer* fetch_TVC_gpu_buffer(int id) const { return fetch<tvc::GpuBuffer>(id); }
  tvc::GpuProgram* fetch_TVC_gpu_program(int id) const { return fetch<tvc::GpuProgram>(id); }
  tvc::Grid* fetch_TVC_grid(int id) const { return fetch<tvc::Grid>(id); }
  tvc::OstelLedBar* fetch_TVC_led_bar(int id) const { return fetch<tvc::OstelLedBar>(id); }
  tvc::Light* fetch_TVC_light(int id) const { return fetch<tvc::Light>(id); }
  tvc::Material* fetch_TVC_material(int id) const { return fetch<tvc::Material>(id); }
  tvc::Mesh* fetch_TVC_mesh(int id) const { return fetch<tvc::Mesh>(id); }
  tvc::Object* fetch_TVC_object(int id) const { return fetch<tvc::Object>(id); }
  tvc::ParticleSystem* fetch_TVC_particle_system(int id) const { return fetch<tvc::ParticleSystem>(id); }
  tvc::Polyline* fetch_TVC_polyline(int id) const { return fetch<tvc::Polyline>(id); }
  tvc::Skybox* fetch_TVC_skybox(int id) const { return fetch<tvc::Skybox>(id); }
  tvc::MiniSpline* fetch_TVC_spline(int id) const { return fetch<tvc::MiniSpline>(id); }
  tvc::Texture* fetch_TVC_texture(int id) const { return fetch<tvc::Texture>(id); }
  tvc::VertexPool* fetch_TVC_vertex_pool(int id) const { return fetch<tvc::VertexPool>(id); }

 protected:
  ~CoreNodeLookup() = default;
};

}  // namespace tve
