#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/vec.h"
#include "engine/core/script.h"

class ArtifactScannerInterface;

namespace tvc {
class Node;
class Renderer;
}  // namespace tvc

namespace tve {

enum SCENE_NODE_TYPE : int {
  SCENE_NODE_WINDOW = 1,
  SCENE_NODE_OBJECT,
  SCENE_NODE_CAMERA,
  SCENE_NODE_GPU_PROGRAM,
  SCENE_NODE_TEXTURE,
  SCENE_NODE_MATERIAL,
  SCENE_NODE_MESH,
  SCENE_NODE_MODEL,
  SCENE_NODE_FONT,
  SCENE_NODE_SCRIPT,
  SCENE_NODE_VERTEX_POOL,
  SCENE_NODE_POLYLINE,
  SCENE_NODE_SPLINE,
  SCENE_NODE_SKYBOX,
  SCENE_NODE_ARTIFACT_SCANNER,
  SCENE_NODE_PARTICLE_SYSTEM,
  SCENE_NODE_LIGHT,
  SCENE_NODE_LED_BAR,
  SCENE_NODE_GRID,
  SCENE_NODE_GPU_BUFFER,
};

/// The engine's handle on one thing that a scene file or a script declared. Most kinds only wrap a node of the
/// core library and share its id and name. A node lives as long as a SceneData holds it.
///
/// The text setters ignore a null text.
class SceneNode : public std::enable_shared_from_this<SceneNode> {
 public:
  SceneNode(const SceneNode&) = delete;
  SceneNode& operator=(const SceneNode&) = delete;
  /// A core node that is still wrapped is released without a renderer.
  virtual ~SceneNode();

  SCENE_NODE_TYPE get_type() const { return type_; }
  int getid() const { return id_; }
  /// Every scene data that holds the node finds it under the new id from now on.
  void setid(int id);

  /// Renames the core node too.
  void set_name(const char* name);
  const char* get_name() const { return name_.c_str(); }
  /// Compares the first 127 characters. Safe while another thread renames the node.
  bool has_name(const char* name) const;
  /// Names the node "<prefix>_<id>"; a null prefix means "node".
  void make_default_name(const char* prefix);
  void set_xml_name(const char* name);
  const char* get_xml_name() const { return xml_name_.c_str(); }
  void set_window3d_name(const char* name);
  const char* get_window3d_name() const { return window_name_.c_str(); }

  /// The window whose renderer made the node's GPU objects; 0 for none.
  void set_owner_win3d_id(int id) { owner_window_id_ = id; }
  int get_owner_win3d_id() const { return owner_window_id_; }
  /// Moves the core node to the layer too.
  void set_layer_id(int layer);
  int get_layer_id() const { return layer_; }
  void set_active_state(bool active) { active_ = active; }
  bool get_active_state() const { return active_; }
  void set_compiled(bool compiled) { compiled_ = compiled; }
  bool is_compiled() const { return compiled_; }

  /// The wrapped core node; null when there is none or it has been released.
  tvc::Node* get_TVC_node() const { return core_node_; }
  /// Releases the wrapped core node through `renderer`. Then, unless `node` is null, takes a reference to it,
  /// and its id and name.
  void set_TVC_node(tvc::Renderer* renderer, tvc::Node* node);
  /// Drops one reference of `node`. A texture, GPU program or material that only its manager still holds is
  /// released there too; one that a material or a mesh uses stays alive.
  static void release_TVC_node(tvc::Renderer* renderer, tvc::Node* node);

 protected:
  explicit SceneNode(SCENE_NODE_TYPE type);

 private:
  friend class SceneData;

  /// The name as far as has_name compares it.
  std::string name_key() const;

  const SCENE_NODE_TYPE type_;
  const int serial_;  // the id it was born with: orders nodes by age
  std::atomic<int> id_;
  std::atomic<tvc::Node*> core_node_ = nullptr;
  std::atomic<int> owner_window_id_ = 0;
  std::atomic<int> layer_ = 0;
  std::atomic<bool> active_ = true;
  std::atomic<bool> compiled_ = false;
  std::string name_;
  std::string xml_name_;
  std::string window_name_;
};

/// The base of a kind of node, and the whole of a kind that adds nothing.
template <SCENE_NODE_TYPE Type>
class SceneNodeOf : public SceneNode {
 public:
  static constexpr SCENE_NODE_TYPE kType = Type;
  SceneNodeOf() : SceneNode(Type) {}
};

/// `node` as a `Kind`; null when it is null or of another kind.
template <typename Kind>
Kind* node_cast(SceneNode* node) {
  return node && node->get_type() == Kind::kType ? static_cast<Kind*>(node) : nullptr;
}

// The window and GPU program kinds have headers of their own.
class SceneNodeWindow;
class SceneNodeGpuProgram;

class SceneNodeObject : public SceneNodeOf<SCENE_NODE_OBJECT> {};
class SceneNodeMaterial : public SceneNodeOf<SCENE_NODE_MATERIAL> {};
class SceneNodeMesh : public SceneNodeOf<SCENE_NODE_MESH> {};
class SceneNodeModel : public SceneNodeOf<SCENE_NODE_MODEL> {};
class SceneNodeFont : public SceneNodeOf<SCENE_NODE_FONT> {};
class SceneNodePolyline : public SceneNodeOf<SCENE_NODE_POLYLINE> {};
class SceneNodeSpline : public SceneNodeOf<SCENE_NODE_SPLINE> {};
class SceneNodeSkybox : public SceneNodeOf<SCENE_NODE_SKYBOX> {};
class SceneNodeParticleSystem : public SceneNodeOf<SCENE_NODE_PARTICLE_SYSTEM> {};
class SceneNodeLight : public SceneNodeOf<SCENE_NODE_LIGHT> {};
class SceneNodeLedBar : public SceneNodeOf<SCENE_NODE_LED_BAR> {};
class SceneNodeGrid : public SceneNodeOf<SCENE_NODE_GRID> {};
class SceneNodeGpuBuffer : public SceneNodeOf<SCENE_NODE_GPU_BUFFER> {};

enum CAMERA_NAV_MODE : int { CAMERA_NAV_MODE_NONE = 0 };

class SceneNodeCamera : public SceneNodeOf<SCENE_NODE_CAMERA> {
 public:
  void set_navigation_mode(CAMERA_NAV_MODE mode) { navigation_mode_ = mode; }
  CAMERA_NAV_MODE get_navigation_mode() const { return navigation_mode_; }
  /// Fields of view are in degrees.
  void set_fov_x(float fov) { fov_x_ = fov; }
  float get_fov_x() const { return fov_x_; }
  void set_fov_y(float fov) { fov_y_ = fov; }
  float get_fov_y() const { return fov_y_; }
  void set_position(const tvc::vec4& position) { position_ = position; }
  const tvc::vec4& get_position() const { return position_; }
  void set_lookat(const tvc::vec4& lookat) { lookat_ = lookat; }
  const tvc::vec4& get_lookat() const { return lookat_; }

 private:
  CAMERA_NAV_MODE navigation_mode_ = CAMERA_NAV_MODE_NONE;
  float fov_x_ = 60;
  float fov_y_ = 60;
  tvc::vec4 position_{0, 10, 20, 1};
  tvc::vec4 lookat_{0, 0, 0, 1};
};

/// Where a texture of the scene file takes its image from when it is compiled.
class SceneNodeTexture : public SceneNodeOf<SCENE_NODE_TEXTURE> {
 public:
  std::string filename;
  bool absolute_path = true;
  int pixel_format = 1;           ///< a `tvc::PIXEL_FORMAT` code, used for `raw_data`
  std::vector<uint8_t> raw_data;  ///< an image file in memory; takes precedence over `filename`
};

class SceneNodeScript : public SceneNodeOf<SCENE_NODE_SCRIPT> {
 public:
  Script* get_script() { return &script_; }
  const Script* get_script() const { return &script_; }

  void set_zip_filename(const char* filename) { script_.set_zip_filename(filename); }
  void set_filename(const char* filename) { script_.set_filename(filename); }
  void set_source_code(const char* source) { script_.set_source_code(source); }
  void set_run_mode(SCRIPT_RUN_MODE mode) { script_.set_run_mode(mode); }
  SCRIPT_RUN_MODE get_run_mode() const { return script_.get_run_mode(); }
  void set_language(SCRIPT_LANGUAGE language) { script_.set_language(language); }
  SCRIPT_LANGUAGE get_language() const { return script_.get_language(); }
  void enable_livecoding(bool enabled) { script_.enable_livecoding(enabled); }
  void set_update_from_file_every_frame(bool enabled) { enable_livecoding(enabled); }
  void set_frame_update_delay(float seconds) { script_.set_frame_update_delay(seconds); }
  void update_time(float now) { script_.update_time(now); }
  bool get_frame_update_state() const { return script_.get_frame_update_state(); }
  bool get_errors_state() const { return script_.get_errors_state(); }
  /// Takes over the source of `other`; 0 when there is none.
  int update(const SceneNodeScript* other) { return other ? script_.update(&other->script_) : 0; }

 private:
  Script script_;
};

class SceneNodeVertexPool : public SceneNodeOf<SCENE_NODE_VERTEX_POOL> {
 public:
  /// The bodies of an n-body simulation, one for each vertex.
  struct Bodies {
    std::vector<tvc::vec4> positions;
    std::vector<tvc::vec4> velocities;
    std::vector<tvc::vec4> forces;
    std::vector<float> masses;
    std::vector<float> velocity_damping;
  };

  /// Makes `count` bodies, with every vector (0, 0, 0, 1). 0, and no bodies, when the memory cannot be had.
  int nbody_alloc(size_t count);
  void nbody_free() { nbody = {}; }

  Bodies nbody;
};

class SceneNodeArtifactScanner : public SceneNodeOf<SCENE_NODE_ARTIFACT_SCANNER> {
 public:
  /// The scanner belongs to its plug-in.
  void set_as(ArtifactScannerInterface* scanner) { scanner_ = scanner; }
  ArtifactScannerInterface* get_as() const { return scanner_; }

 private:
  ArtifactScannerInterface* scanner_ = nullptr;
};

}  // namespace tve
