#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/image/pixel_format.h"
#include "core/node/ref.h"
#include "core/runtime/files.h"
#include "core/scene/bounding_volume.h"
#include "core/scene/tripod.h"

namespace tvc {

class GeometryCore;
class GpuProgramData;
class Material;
class ObjectHelpers;
struct Vertex;

/// A node with a place in the world, materials and a bounding volume: the base of all that can be drawn or moved.
///
/// A null `start` means this object only, unless an operation says otherwise (see `Node`). The operations on vertices
/// and faces only pass the call on to the children: a class with geometry does its share and then calls these.
class Object : public Node {
 public:
  static constexpr NodeType kType = NodeType::kObject;
  static constexpr int kNoSlab = -1;

  /// How the parents' transform P is combined with the local one L.
  enum AbsoluteTransformMode { kParentsTimesLocal, kLocalTimesParents };

  Object();
  ~Object() override;

  /// Draws the object, the helpers that are switched on, and the children.
  void render(Renderer* renderer, Node* start = nullptr) override;
  /// Computes the bounding volume.
  int _build() override;
  /// Lets go of the materials.
  int _cleanup(Renderer* renderer) override;

  // --- The local transform, relative to the parent.

  Tripod* get_tripod() { return &tripod_; }
  virtual void set_position(const vec4& position);
  void set_position(float x, float y, float z) { set_position(vec4(x, y, z, 1)); }
  const vec4& get_position() const { return tripod_.get_position(); }
  void set_scale(float x, float y, float z) { tripod_.set_scale({x, y, z}); }
  const vec3& get_scale() const { return tripod_.get_scale(); }
  void set_orientation(const quat& orientation) { tripod_.set_orientation(orientation); }
  const quat& get_orientation() const { return tripod_.get_orientation(); }
  /// The product X × Y × Z of the rotations about the axes, in degrees.
  void set_orientation_euler_xyz(float x, float y, float z) { set_orientation(quat().from_euler_xyz(x, y, z)); }
  /// Mode 0 turns the object about its own axes (orientation × rotation), any other about its parent's.
  void rotate(const quat& rotation, int mode);
  /// In radians, as `quat::to_euler_angles` gives them. Null pointers are skipped, here and below.
  void get_orientation_euler_angles(float* x, float* y, float* z) const;
  /// The object's three axes, three floats each.
  void get_orientation_vectors_v2(float* x_axis, float* y_axis, float* z_axis) const;

  /// The object keeps the whole matrix; position, orientation and scale follow it. A null pointer changes nothing.
  void set_transform(const mat4& transform) { tripod_.set_transform(transform); }
  void set_transform(const float* transform);
  void set_transform_v2(const mat4& transform, const vec4& position, const quat& orientation);
  const mat4& get_transform() const { return tripod_.get_transform(); }
  /// What is written through these lasts until the next change of position, orientation or scale.
  mat4* get_transform_mat4_ptr() { return &tripod_.get_transform(); }
  float* get_transform_float_ptr() { return tripod_.get_transform().ptr(); }

  // --- The absolute transform, through all ancestors that are objects. It is always up to date.

  /// An `AbsoluteTransformMode`; any other value counts as the first.
  void absolute_transform_set_update_mode(int mode) { absolute_mode_ = mode; }
  mat4 get_absolute_transform() const { return get_parent() ? transform_through_ancestors() : get_transform(); }
  /// Points to the object's own copy, which the next call overwrites.
  float* get_absolute_transform_float_ptr();
  vec4 get_absolute_position() const { return get_absolute_transform().get_translation(); }
  quat get_absolute_orientation() const { return get_absolute_transform().to_quat(); }
  void get_absolute_orientation(quat& result) const { result = get_absolute_orientation(); }
  void get_absolute_orientation_euler_angles(float* x, float* y, float* z) const;
  void get_absolute_orientation_vectors_v2(float* x_axis, float* y_axis, float* z_axis) const;
  /// The plane through the absolute position whose normal is the absolute Y axis.
  void get_plane_equation(float* a, float* b, float* c, float* d) const;

  // --- Drawing.

  /// The geometry without its material: the three steps below, if the render state is on.
  virtual void render_geometry(Renderer* renderer);
  virtual void render_geometry_prepare(Renderer*) {}
  virtual void render_geometry_draw(Renderer*) {}
  virtual void render_geometry_finish(Renderer*) {}

  /// The body of `_render` for a class with geometry: binds the material (which may be null), chooses the OpenGL
  /// path by the active program, sends the automatic uniforms, calls `render_geometry` and unbinds.
  void render_with_material(Renderer* renderer, Material* material);

  /// Uploads the automatic uniforms and whatever else changed in the program's cache. With `fixed_matrices` the
  /// matrices also go to the fixed pipeline. The program may be null.
  virtual void bind_gpu_program_uniforms(Renderer* renderer, GpuProgramData* program, bool fixed_matrices);
  /// Puts the object's matrices into the program's cache, under the program's built-in names.
  void _update_automatic_uniforms(Renderer* renderer, GpuProgramData* program, bool fixed_matrices = false);
  /// Whether the view, projection and view-projection matrices and the viewport are among them. On at first.
  void automatic_uniform_send_camera_matrices(bool state) { send_camera_matrices_ = state; }

  void set_use_fixed_mvp_matrices_state(bool state, Node* start = nullptr);
  void set_use_gl2_vertex_array_state(bool state, Node* start = nullptr);
  void set_use_generic_vertex_attribs_state(bool state, Node* start = nullptr);
  /// Sets the three states above for OpenGL 2 (true) or for generic attributes and uniforms (false).
  virtual void set_opengl_2_3_rendering_states(bool legacy, Node* start = nullptr);
  virtual void set_tessellation_state(bool state, Node* start = nullptr);
  bool get_use_fixed_mvp_matrices_state() const { return use_fixed_matrices_; }
  bool get_use_gl2_vertex_array_state() const { return use_gl2_vertex_array_; }
  bool get_use_generic_vertex_attribs_state() const { return use_generic_attribs_; }

  void set_num_instances(std::size_t count) { num_instances_ = count; }
  std::size_t get_num_instances() const { return num_instances_; }
  /// The slab of a mega geometry that holds and draws the object's geometry, or `kNoSlab`.
  void set_mega_geometry_slab_id(int id) { slab_id_ = id; }
  int get_mega_geometry_slab_id() const { return slab_id_; }
  /// Whether the next build has to make the geometry anew. Set at first.
  void update_build_state(bool needed) { build_needed_ = needed; }
  bool get_build_state() const { return build_needed_; }

  // --- Helpers: three coloured axes and a grid in the XZ plane, drawn at the object by the fixed pipeline. The
  // states add them to `render`; the `display_` operations draw them at once, whatever the states.

  void set_display_tripod_state(bool state, Node* start = nullptr);
  void set_tripod_size(float x, float y, float z, Node* start = nullptr);
  void display_tripod(Renderer* renderer, Node* start = nullptr);
  void set_display_grid_state(bool state, Node* start = nullptr);
  void set_grid_params(float size_x, float size_z, int divisions_x, int divisions_z, bool lines, bool border);
  void display_grid(Renderer* renderer, Node* start = nullptr);

  // --- Geometry.

  /// The object's own vertices and faces, or null when it has none.
  virtual GeometryCore* get_geometry_core() { return nullptr; }
  /// The object's own counts; the argument makes no difference.
  virtual std::size_t get_num_vertices(Node* = nullptr) { return 0; }
  virtual std::size_t get_num_faces(Node* = nullptr) { return 0; }
  /// With those of all objects below it; a null `start` is the object itself.
  std::size_t get_num_vertices_v2(Node* start = nullptr);
  std::size_t get_num_faces_v2(Node* start = nullptr);
  /// An interleaved vertex, or null; a copy of a vertex, or a default one.
  virtual Vertex* get_vertex(std::size_t /*index*/) { return nullptr; }
  virtual Vertex get_vertex_v2(std::size_t index);

  /// For these three a null `start` is the object itself. They give 1.
  virtual int compute_faces_normal(Node* start = nullptr);
  virtual int compute_vertices_normal(Node* start = nullptr);
  virtual int average_vertices_normal(float threshold, Node* start = nullptr);

  virtual void translate_vertices_position(const vec4& offset, Node* start = nullptr);
  virtual void translate_vertices_position(const vec3& offset, Node* start = nullptr);
  virtual void scale_vertices_position(const vec4& scale, Node* start = nullptr);
  /// Degrees, combined as `quat::from_euler` does.
  virtual void rotate_vertices_position(float x, float y, float z, Node* start = nullptr);
  virtual void rotate_vertices_position(const quat& rotation, Node* start = nullptr);
  virtual void set_vertices_color(const vec4& color, Node* start = nullptr);
  /// Calls the form above.
  virtual void set_vertices_color(float r, float g, float b, float a, Node* start = nullptr);
  virtual void flip_faces(Node* start = nullptr);
  virtual void flip_vertex_normals(Node* start = nullptr);
  /// Write the object's own geometry to the log.
  virtual void dump_all_vertices() {}
  virtual void dump_all_faces() {}

  // --- Materials, each held once.

  /// 0 for null, else 1.
  int add_material(Material* material, Node* start = nullptr);
  int remove_material(Material* material, Node* start = nullptr);
  void remove_all_materials(Renderer* renderer, Node* start = nullptr);
  void set_all_materials_texture_unit_offset(std::size_t offset, Node* start = nullptr);
  std::size_t get_num_materials() const { return materials_.size(); }
  /// Null when there is none.
  Material* get_material_by_index(std::size_t index) const;
  Material* get_material(int id) const;
  Material* get_material_by_name(const char* name) const;

  // --- The texture files that a model's loader queued in the materials. A file's name is appended to the directory.
  // `flip` turns the images upside down. With a renderer the textures are uploaded at once. `origin` names what `read`
  // or `archive` reads (see TextureSource); without one, only the materials of one call share what it reads.

  /// Rewinds the queues of the materials of this object and of those below it; returns the number of files.
  std::size_t async_texture_loading_reset_counters();
  /// Loads one of those files and returns the number still waiting. `read`, if given, reads a file that is not on disk.
  std::size_t async_texture_loading_process_next_texture(Renderer* renderer, const char* directory, PIXEL_FORMAT format,
                                                         const FileReader& read = nullptr, const char* origin = "");
  /// Load all that wait, from files (with `read` as above), a zip file or a zip archive in memory. They return the
  /// number loaded.
  std::size_t async_texture_loading_process_all_materials(Renderer* renderer, const char* directory,
                                                          PIXEL_FORMAT format, bool flip, Node* start = nullptr,
                                                          const FileReader& read = nullptr, const char* origin = "");
  /// From the entries that `archive` reads, as an archive's; nothing is loaded without it.
  std::size_t async_texture_loading_process_all_materials_from_archive(Renderer* renderer, const FileReader& archive,
                                                                       const char* directory, PIXEL_FORMAT format,
                                                                       bool flip, Node* start = nullptr,
                                                                       const char* origin = "");
  std::size_t async_texture_loading_process_all_materials_v2(Renderer* renderer, const char* zip_file,
                                                             const char* directory, PIXEL_FORMAT format, bool flip,
                                                             Node* start = nullptr);
  std::size_t async_texture_loading_process_all_materials_v3(Renderer* renderer, const unsigned char* zip,
                                                             std::size_t zip_size, const char* directory,
                                                             PIXEL_FORMAT format, bool flip, Node* start = nullptr);

  // --- The bounding volume. Its absolute forms are those of the last update or build.

  /// With `recompute` the volume is first computed anew from the geometry.
  void bounding_volume_update(bool recompute);
  BoundingVolume* bounding_volume_get_ptr() { return &bounds_; }
  const BoundingVolume& bounding_volume_get() const { return bounds_; }
  void bounding_volume_set_sphere_radius(float radius) { bounds_.set_sphere_radius(radius); }
  void bounding_volume_set_aabb_min(const vec4& corner) { bounds_.set_aabb_min(corner); }
  void bounding_volume_set_aabb_max(const vec4& corner) { bounds_.set_aabb_max(corner); }
  vec3 get_bounding_box_size() const { return bounds_.get_size(); }
  vec3 get_bounding_volume_center() const { return bounds_.get_center(); }
  float get_bounding_sphere_radius() const { return bounds_.get_sphere_radius(); }
  vec3 get_absolute_bounding_box_size() const { return bounds_.get_absolute_size(); }
  vec3 get_absolute_bounding_volume_center() const { return bounds_.get_absolute_center(); }
  float get_absolute_bounding_sphere_radius() const { return bounds_.get_absolute_sphere_radius(); }

  /// Fills the freshly reset volume. Here: the box around the volumes of the children, then the sphere.
  virtual void _bounding_volume_compute();
  /// Sets the sphere's radius. Here: half the box's diagonal.
  virtual void _update_bounding_sphere();

 protected:
  /// Draws the helpers whose states are on, for a class that replaces `render`.
  void render_helpers(Renderer* renderer) {
    if (helpers_) [[unlikely]]
      draw_helpers(renderer);
  }

 private:
  void draw_helpers(Renderer* renderer);
  /// The body of `_update_automatic_uniforms`, inlined where every draw calls it.
  /// The caller holds the program's uniform lock.
  void send_automatic_uniforms(Renderer& renderer, GpuProgramData& locked_program);
  /// Its general case: any set of uniforms, and a transform through the ancestors.
  [[gnu::noinline]] void send_each_automatic_uniform(Renderer& renderer, GpuProgramData& locked_program);
  /// The OpenGL 2 pipeline's matrices.
  void load_fixed_matrices(Renderer& renderer);
  mat4 transform_through_ancestors() const;
  ObjectHelpers& helpers();

  Tripod tripod_;
  mat4 absolute_transform_;
  BoundingVolume bounds_;
  std::vector<Ref<Material>> materials_;
  /// Empty, or all of `materials_` by id once they are too many to search.
  std::unordered_map<int, Material*> materials_by_id_;
  /// Made on first use.
  std::unique_ptr<ObjectHelpers> helpers_;
  std::size_t num_instances_ = 0;
  int absolute_mode_ = kParentsTimesLocal;
  int slab_id_ = kNoSlab;
  bool build_needed_ = true;
  bool send_camera_matrices_ = true;
  bool use_fixed_matrices_ = false;
  bool use_gl2_vertex_array_ = false;
  bool use_generic_attribs_ = true;
};

}  // namespace tvc
