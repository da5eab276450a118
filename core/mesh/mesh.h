#pragma once

#include <memory>
#include <vector>

#include "core/math/mat4.h"
#include "core/mesh/instancing.h"
#include "core/mesh/mesh_data.h"
#include "core/scene/object.h"

namespace tvc {

/// The borders of a flat mesh, as bits of a mask.
enum MESH_PLANE_BORDER_TYPE : int {
  MESH_PLANE_BORDER_MIN_X = 1,
  MESH_PLANE_BORDER_MAX_X = 2,
  MESH_PLANE_BORDER_MIN_Z = 4,
  MESH_PLANE_BORDER_MAX_Z = 8,
  MESH_PLANE_BORDER_MIN_Y = 16,
  MESH_PLANE_BORDER_MAX_Y = 32,
};

/// An object made of triangles. Its geometry is a MeshData record that several meshes may share, all on their
/// renderer's thread. A mesh without a record reads as empty, and gets one of its own when it is written to.
///
/// An index that is out of range writes nothing and reads as 0, null or (0, 0, 0, 1).
class Mesh : public Object {
 public:
  static constexpr NodeType kType = NodeType::kMesh;

  /// Only the default format starts with a record.
  explicit Mesh(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);
  ~Mesh() override;

  // The record. The last mesh to let go of it frees it, and its GPU buffers too if a renderer is given.

  int init_mesh_data(Renderer* renderer, VERTEX_FORMAT format);
  int _set_mesh_data(Renderer* renderer, MeshData* record);
  /// Draws the geometry of `other` from now on; 0 for null.
  int share_mesh_data(Renderer* renderer, Mesh* other);
  int cleanup_mesh_data(Renderer* renderer) { return _set_mesh_data(renderer, nullptr); }
  /// Null without a record.
  MeshData* get_mesh_data() const { return record_; }
  MeshData* get_data() const { return record_; }
  GeometryCore* get_geometry_core() override { return record_; }
  /// The record, or what stands in for a missing one.
  MeshData& data() { return record_ ? *record_ : new_record(); }
  const MeshData& data() const { return record_ ? *record_ : empty_record(); }

  int _cleanup(Renderer* renderer) override;
  /// Turns the user geometry into the mesh's when a rebuild is due, and gives 0 if there is none or it is
  /// incomplete. Otherwise updates the bounding volume.
  int _build() override;
  int get_renderer_id() const override { return data().renderer_id; }

  // Allocation. Failures are logged.

  void set_vertex_alloc_params(const MeshDataVertexAttribsAllocParams& params) {
    data().set_vertex_alloc_params(params);
  }
  const MeshDataVertexAttribsAllocParams& get_vertex_alloc_params() const { return data().get_vertex_alloc_params(); }
  void set_vertex_alloc_params_num_vertices(size_t count) { data().set_vertex_alloc_params_num_vertices(count); }
  void set_vertex_alloc_params_num_user_attribs(size_t count) {
    data().set_vertex_alloc_params_num_user_attribs(count);
  }
  int alloc_vertex_data();
  int alloc_face_data(size_t count, bool force_u32);
  int alloc_face_data_v2(size_t count, MESH_FACE_TRIANGLE_TYPE type);
  /// Replaces the whole geometry by default vertices and zeroed triangles. A failure leaves the mesh empty.
  bool alloc_geometry(size_t num_vertices, size_t num_faces);
  /// Frees the meshlets and the geometry.
  void free_mesh_data();
  void free_vertex_attrib_array(VertexAttribArray& array) { array.free_data(); }
  int clear_cpu_gpu_data(Renderer* renderer, bool free_cpu, bool free_gpu);
  /// Replaces the geometry by a copy. 0, with nothing changed, when `source` lacks vertices or faces.
  int copy_geometry(Mesh* source);

  // Vertices

  size_t get_num_vertices(Node* = nullptr) override { return read_data().get_num_vertices(); }
  /// Null in the separate layout.
  Vertex* get_vertex(size_t i) override { return read_data().get_vertex(i); }
  Vertex get_vertex_v2(size_t i) override { return read_data().get_vertex_v2(i); }
  /// Stores w too, though the getter always gives w = 1.
  void set_vertex_position(size_t i, const vec4& v) { data().set_position(i, v); }
  vec4 get_vertex_position(size_t i) const { return data().get_position(i); }
  void set_vertex_position_w(size_t i, float w) { data().set_position(i, vec4(data().get_position(i), w)); }
  /// Both take w as 0.
  void set_vertex_normal(size_t i, const vec4& v) { data().set_normal(i, v.get_vec3()); }
  vec4 get_vertex_normal(size_t i) const { return {data().get_normal_vec3(i), 0}; }
  void set_vertex_tangent(size_t i, const vec4& v) { data().set_tangent(i, v); }
  vec4 get_vertex_tangent(size_t i) const { return data().get_tangent(i); }
  int set_vertex_color(size_t i, const vec4& v) { return data().set_color(i, v); }
  vec4 get_vertex_color(size_t i) const { return data().get_color(i); }
  /// A set other than 0 and 1 is not written, and reads as set 0.
  void set_vertex_uv(size_t i, const vec4& v, int set);
  vec4 get_vertex_uv(size_t i, int set) const { return set == 1 ? data().get_uv1(i) : data().get_uv0(i); }
  int set_vertex_attrib_element(size_t array, size_t i, const vec4& v) {
    return data().set_vertex_attrib_element(array, i, v);
  }
  vec4 get_vertex_attrib_element(size_t array, size_t i) const { return data().get_vertex_attrib_element(array, i); }
  /// In world space. 0 for a null `result` or no such vertex.
  int get_vertex_absolute_position(size_t i, vec4* result);
  int get_vertex_absolute_normal(size_t i, vec4* result);

  // Faces. The index operations do nothing on a plain index list.

  size_t get_num_faces(Node* = nullptr) override { return read_data().get_num_faces(); }
  void set_face_indexes(size_t face, unsigned a, unsigned b, unsigned c);
  /// Null pointers are skipped.
  void get_face_indexes(size_t face, unsigned* a, unsigned* b, unsigned* c) const;
  void face_get_vertex_indices(size_t face, unsigned* a, unsigned* b, unsigned* c) const {
    get_face_indexes(face, a, b, c);
  }
  vec4 get_face_normal(size_t face) const;
  /// `material_id` is the node id of one of the mesh's materials.
  int set_face_material(int material_id, size_t face);
  int set_material_to_all_faces(int material_id);

  // Operations on all vertices. Object children follow, except where noted. Moving vertices leaves the normals.

  void translate_vertices_position(const vec4& offset, Node* start = nullptr) override;
  void translate_vertices_position(const vec3& offset, Node* start = nullptr) override;
  void scale_vertices_position(const vec4& factors, Node* start = nullptr) override;
  void rotate_vertices_position(const quat& rotation, Node* start = nullptr) override;
  /// The angles of quat::from_euler().
  void rotate_vertices_position(float x, float y, float z, Node* start = nullptr) override;
  /// This mesh only.
  void set_vertices_color(const vec4& color, Node* start = nullptr) override;
  using Object::set_vertices_color;
  /// Reverses the winding here and in the children of `start`. A plain index list stays as it is.
  void flip_faces(Node* start = nullptr) override;
  void flip_vertex_normals(Node* start = nullptr) override;
  /// Gives each vertex the normal of the last face that uses it. Without faces, every three vertices become one.
  int compute_faces_normal(Node* start = nullptr) override;
  /// Gives each vertex the mean normal of the faces around it, whatever their areas.
  int compute_vertices_normal(Node* start = nullptr) override;
  /// Gives vertices that lie within `threshold` of one another on every axis their mean normal.
  int average_vertices_normal(float threshold, Node* start = nullptr) override;
  void _bounding_volume_compute() override;
  void _update_bounding_sphere() override { _bounding_volume_compute(); }

  // Drawing. A mesh that lies in a mega geometry binds its material and uniforms, but draws nothing itself.

  /// Draws each subset, or else the whole mesh with its first material; then the children.
  void render(Renderer* renderer, Node* start = nullptr) override;
  /// Binds the material and the automatic uniforms around render_geometry().
  void _render(Renderer* renderer) override;
  void render_geometry_prepare(Renderer* renderer) override;
  void render_geometry_draw(Renderer* renderer) override;
  void render_geometry_finish(Renderer* renderer) override;
  /// On OpenGL, chooses between generic and built-in vertex attributes to suit the active program.
  void render_prepare_vertex_attribs(Renderer* renderer);

  /// Makes one subset for each material, first grouping the faces by material if they are mixed.
  void init_subsets();
  /// Spans the faces of material number `index`; 0 when there are none.
  int _init_material_subset(size_t index, MaterialSubset* subset);
  size_t get_num_subsets() const { return data().subsets.size(); }
  /// _render(), render_geometry() and render_geometry_draw() for the faces of one subset.
  void render_subset(Renderer* renderer, size_t index) { in_subset(&Mesh::_render, renderer, index); }
  void render_subset_geometry(Renderer* renderer, size_t index) { in_subset(&Mesh::render_geometry, renderer, index); }
  void render_subset_geometry_draw(Renderer* renderer, size_t index) {
    in_subset(&Mesh::render_geometry_draw, renderer, index);
  }

  /// The vertices that a mesh without faces draws: from `start` up to, but not including, `end`.
  void set_draw_start_end_vertex(size_t start, size_t end);
  void set_tessellation_state(bool state, Node* start = nullptr) override;
  void set_render_wireframe_quad_state(bool state) { data().render_quad_edges = state; }
  bool get_render_wireframe_quad_state() const { return data().render_quad_edges; }
  unsigned get_vertex_buffer_opengl_id();
  unsigned get_index_buffer_opengl_id() const { return data().get_ibo(); }

  // Instancing. Streams are numbered as in InstanceStream. Without instancing these do nothing.

  /// Creates the per-instance streams in place of any earlier ones. Needs the separate layout and enough free
  /// arrays; otherwise logs and gives 0.
  int instancing_init(size_t num_instances, const InstancingInitParams& params);
  /// Ignored above the number of instances.
  void instancing_set_num_instances_to_render(size_t count);
  /// The identity without the position, rotation and scale of that instance.
  mat4 get_instance_transform(size_t i, TransformOrder order) const;
  void set_instance_position_rotation(size_t i, const vec4& position, const vec4& rotation);

  void set_instance_user_vertex_stream_value(size_t stream, size_t i, const vec4& value);
  vec4 get_instance_user_vertex_stream_value(size_t stream, size_t i) const;
  /// Takes one value for each instance.
  int set_instance_user_vertex_stream(size_t stream, const vec4* values);
  int set_instance_user_vertex_stream_sub(size_t stream, const vec4* values, size_t first, size_t count);
  /// Limits what is uploaded when the stream has changed.
  void set_instance_update_range(size_t stream, size_t first, size_t count);
  /// The stream itself. Writing to it does not mark it for upload.
  vec4* get_instance_user_vertex_stream(size_t stream);
  float* get_instance_float_stream(size_t stream);

  // The same for each built-in stream. Its `va_index` is its number among the attribute arrays, or -1.

  int get_instance_pos_va_index() const { return instance_array(kInstancePosition); }
  void set_instance_position(size_t i, const vec4& v) {
    set_instance_user_vertex_stream_value(kInstancePosition, i, v);
  }
  vec4 get_instance_position(size_t i) const { return get_instance_user_vertex_stream_value(kInstancePosition, i); }
  int set_instance_positions(const vec4* values) { return set_instance_user_vertex_stream(kInstancePosition, values); }
  int set_instance_positions_sub(const vec4* values, size_t first, size_t count) {
    return set_instance_user_vertex_stream_sub(kInstancePosition, values, first, count);
  }
  void set_instance_position_update_range(size_t first, size_t count) {
    set_instance_update_range(kInstancePosition, first, count);
  }
  vec4* get_instance_positions_vec4_ptr() { return get_instance_user_vertex_stream(kInstancePosition); }
  float* get_instance_positions_float_ptr() { return get_instance_float_stream(kInstancePosition); }

  int get_instance_rot_va_index() const { return instance_array(kInstanceRotation); }
  void set_instance_rotation(size_t i, const vec4& v) {
    set_instance_user_vertex_stream_value(kInstanceRotation, i, v);
  }
  vec4 get_instance_rotation(size_t i) const { return get_instance_user_vertex_stream_value(kInstanceRotation, i); }
  int set_instance_rotations(const vec4* values) { return set_instance_user_vertex_stream(kInstanceRotation, values); }
  int set_instance_rotations_sub(const vec4* values, size_t first, size_t count) {
    return set_instance_user_vertex_stream_sub(kInstanceRotation, values, first, count);
  }
  void set_instance_rotation_update_range(size_t first, size_t count) {
    set_instance_update_range(kInstanceRotation, first, count);
  }
  vec4* get_instance_rotations_vec4_ptr() { return get_instance_user_vertex_stream(kInstanceRotation); }
  float* get_instance_rotations_float_ptr() { return get_instance_float_stream(kInstanceRotation); }

  int get_instance_scale_va_index() const { return instance_array(kInstanceScale); }
  void set_instance_scale(size_t i, const vec4& v) { set_instance_user_vertex_stream_value(kInstanceScale, i, v); }
  vec4 get_instance_scale(size_t i) const { return get_instance_user_vertex_stream_value(kInstanceScale, i); }
  int set_instance_scales(const vec4* values) { return set_instance_user_vertex_stream(kInstanceScale, values); }
  int set_instance_scales_sub(const vec4* values, size_t first, size_t count) {
    return set_instance_user_vertex_stream_sub(kInstanceScale, values, first, count);
  }
  void set_instance_scale_update_range(size_t first, size_t count) {
    set_instance_update_range(kInstanceScale, first, count);
  }
  vec4* get_instance_scales_vec4_ptr() { return get_instance_user_vertex_stream(kInstanceScale); }
  float* get_instance_scales_float_ptr() { return get_instance_float_stream(kInstanceScale); }

  int get_instance_color_va_index() const { return instance_array(kInstanceColor); }
  void set_instance_color(size_t i, const vec4& v) { set_instance_user_vertex_stream_value(kInstanceColor, i, v); }
  vec4 get_instance_color(size_t i) const { return get_instance_user_vertex_stream_value(kInstanceColor, i); }
  int set_instance_colors(const vec4* values) { return set_instance_user_vertex_stream(kInstanceColor, values); }
  int set_instance_colors_sub(const vec4* values, size_t first, size_t count) {
    return set_instance_user_vertex_stream_sub(kInstanceColor, values, first, count);
  }
  void set_instance_color_update_range(size_t first, size_t count) {
    set_instance_update_range(kInstanceColor, first, count);
  }
  vec4* get_instance_colors_vec4_ptr() { return get_instance_user_vertex_stream(kInstanceColor); }
  float* get_instance_colors_float_ptr() { return get_instance_float_stream(kInstanceColor); }

  int get_instance_misc_va_index() const { return instance_array(kInstanceMisc); }
  void set_instance_misc(size_t i, const vec4& v) { set_instance_user_vertex_stream_value(kInstanceMisc, i, v); }
  vec4 get_instance_misc(size_t i) const { return get_instance_user_vertex_stream_value(kInstanceMisc, i); }
  int set_instance_miscs(const vec4* values) { return set_instance_user_vertex_stream(kInstanceMisc, values); }
  int set_instance_miscs_sub(const vec4* values, size_t first, size_t count) {
    return set_instance_user_vertex_stream_sub(kInstanceMisc, values, first, count);
  }
  void set_instance_misc_update_range(size_t first, size_t count) {
    set_instance_update_range(kInstanceMisc, first, count);
  }
  vec4* get_instance_miscs_vec4_ptr() { return get_instance_user_vertex_stream(kInstanceMisc); }
  float* get_instance_miscs_float_ptr() { return get_instance_float_stream(kInstanceMisc); }

  // Meshlets. They do not follow later edits of the geometry.

  /// Splits the triangles, in order, into meshlets of at most `max_vertices` (3 to 255) and `max_indices` (3 or
  /// more). Meshlets that already exist are kept. 0 for other limits or without valid triangles.
  int generate_meshlets(unsigned max_vertices, unsigned max_indices);
  void free_meshlets() { data().meshlets.clear(); }
  size_t meshlet_get_count() const { return data().meshlets.size(); }
  size_t meshlet_get_vertex_count(size_t meshlet) const;
  size_t meshlet_get_index_count(size_t meshlet) const;
  /// An index into the mesh's vertices.
  unsigned meshlet_get_vertex(size_t meshlet, size_t entry) const;
  /// An index into the meshlet's vertices.
  unsigned meshlet_get_index(size_t meshlet, size_t entry) const;

  // Vertex particles: a position for each vertex that a simulation moves, with a weight in w; 0 pins it.

  /// Null when they were not allocated; the operations below then give 0.
  vec4* get_vertex_particles();
  void set_vertex_particle(size_t i, const vec4& particle);
  void set_vertex_particle_w(size_t i, float w);
  void set_vertices_particle_w(float w);
  /// Copies w too.
  int update_vertex_particle_from_position();
  /// Pins the particles on the chosen sides of their bounding box.
  int vertex_particle_attach_border(MESH_PLANE_BORDER_TYPE mask);
  /// Pins only the ends of the chosen x and z borders.
  int vertex_particle_attach_border_two_points(MESH_PLANE_BORDER_TYPE mask);

  // The mesh's own vertex buffer

  /// Maps it for writing; null when that fails.
  void* map_vertex_buffer(Renderer* renderer);
  /// The same, but null for the interleaved layout.
  vec4* map_vertex_buffer_vec4(Renderer* renderer);
  int unmap_vertex_buffer(Renderer* renderer);
  void* get_map_vertex_buffer() const { return data().mapped_vb; }
  vec4* get_mapped_vertex_buffer_vec4() const { return static_cast<vec4*>(data().mapped_vb); }
  /// Draws the vertices from a borrowed buffer instead; null returns to the mesh's own.
  int set_vertex_source(GpuBufferData* source);
  /// The same, but keeps the buffer alive. `renderer` frees the previous one if nobody else refers to it.
  int set_vertex_source_buffer(Renderer* renderer, GpuBuffer* buffer);

  // Transfers of position, uv0, normal or colour. Offsets, strides and sizes are bytes. A buffer that is mapped
  // stays so. `to_cpu` writes the mesh's vertices and `to_gpu` its own vertex buffer. A transfer that does not fit
  // both sides gives 0 and writes nothing.

  /// Writes all that an interleaved mesh's vertex buffer holds. `size` is not used.
  int vertices_to_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, size_t size);
  /// Replaces the first `size` bytes of the interleaved vertices.
  int vertices_from_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, size_t size, bool to_cpu,
                               bool to_gpu);

  /// Writes a vec4 every `stride` bytes. Stride 0 writes the attribute's array, or whole interleaved vertices.
  int vertices_attrib_to_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, int stride,
                                    VERTEX_ATTRIB_TYPE type);
  int vertices_position_to_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, int stride) {
    return vertices_attrib_to_gpu_buffer(renderer, buffer, offset, stride, VERTEX_ATTRIB_POSITION);
  }
  int vertices_uv0_to_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, int stride) {
    return vertices_attrib_to_gpu_buffer(renderer, buffer, offset, stride, VERTEX_ATTRIB_UV0);
  }
  int vertices_normal_to_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, int stride) {
    return vertices_attrib_to_gpu_buffer(renderer, buffer, offset, stride, VERTEX_ATTRIB_NORMAL);
  }
  int vertices_color_to_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, int stride) {
    return vertices_attrib_to_gpu_buffer(renderer, buffer, offset, stride, VERTEX_ATTRIB_COLOR);
  }

  /// The reverse. `size` counts only for `to_gpu` with stride 0 in the separate layout, where it is the bytes sent.
  int vertices_attrib_from_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, int stride, size_t size,
                                      VERTEX_ATTRIB_TYPE type, bool to_cpu, bool to_gpu);
  int vertices_position_from_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, int stride, size_t size,
                                        bool to_cpu, bool to_gpu) {
    return vertices_attrib_from_gpu_buffer(renderer, buffer, offset, stride, size, VERTEX_ATTRIB_POSITION, to_cpu,
                                           to_gpu);
  }
  int vertices_uv0_from_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, int stride, size_t size,
                                   bool to_cpu, bool to_gpu) {
    return vertices_attrib_from_gpu_buffer(renderer, buffer, offset, stride, size, VERTEX_ATTRIB_UV0, to_cpu, to_gpu);
  }
  int vertices_normal_from_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, int stride, size_t size,
                                      bool to_cpu, bool to_gpu) {
    return vertices_attrib_from_gpu_buffer(renderer, buffer, offset, stride, size, VERTEX_ATTRIB_NORMAL, to_cpu,
                                           to_gpu);
  }
  int vertices_color_from_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, int stride, size_t size,
                                     bool to_cpu, bool to_gpu) {
    return vertices_attrib_from_gpu_buffer(renderer, buffer, offset, stride, size, VERTEX_ATTRIB_COLOR, to_cpu, to_gpu);
  }

  /// Sets the attribute of the first `count` vertices, as far as they exist, from four numbers each.
  int vertices_attrib_from_vec4_buffer(Renderer* renderer, const float* values, int count, VERTEX_ATTRIB_TYPE type,
                                       bool to_cpu, bool to_gpu);
  int vertices_attrib_from_vec4d_buffer(Renderer* renderer, const double* values, int count, VERTEX_ATTRIB_TYPE type,
                                        bool to_cpu, bool to_gpu);
  int vertices_position_from_vec4_buffer(Renderer* renderer, const float* values, int count, bool to_cpu, bool to_gpu) {
    return vertices_attrib_from_vec4_buffer(renderer, values, count, VERTEX_ATTRIB_POSITION, to_cpu, to_gpu);
  }
  int vertices_color_from_vec4_buffer(Renderer* renderer, const float* values, int count, bool to_cpu, bool to_gpu) {
    return vertices_attrib_from_vec4_buffer(renderer, values, count, VERTEX_ATTRIB_COLOR, to_cpu, to_gpu);
  }
  int vertices_position_from_vec4d_buffer(Renderer* renderer, const double* values, int count, bool to_cpu,
                                          bool to_gpu) {
    return vertices_attrib_from_vec4d_buffer(renderer, values, count, VERTEX_ATTRIB_POSITION, to_cpu, to_gpu);
  }

  /// Replace a whole stream of the separate layout, or a range of it.
  int update_vertex_attrib_buffer(VERTEX_ATTRIB_TYPE type, const vec4* values) {
    return update_vertex_attrib_sub_buffer(type, values, 0, get_num_vertices());
  }
  int update_vertex_attrib_sub_buffer(VERTEX_ATTRIB_TYPE type, const vec4* values, size_t first, size_t count) {
    return data().update_stream(type, values, first, count);
  }

  // Tools

  /// Appends the vertices and faces to a file as C arrays.
  int export_to_c(const char* path) const;
  void dump_all_vertices() override;
  void dump_all_faces() override;
  /// Reorders the triangles of each subset for the GPU's vertex cache, whatever `cache_size` is. 0 without valid
  /// triangles.
  int optimize_faces(int cache_size);
  /// Replaces the geometry by a cube for each cell that it touches (see find_voxels()). 0, with nothing changed,
  /// without valid triangles or for sizes that cannot be used.
  int voxelize(float size_x, float size_y, float size_z, float precision);
  /// Blends the positions and normals of two meshes with as many vertices, from `a` at 0 to `b` at 1. If this mesh
  /// has another number, it first becomes a copy of `a`.
  int do_linear_tweening(Mesh* a, Mesh* b, float t);

  // User geometry: vertices and triangles that are collected one by one and replace the geometry at the next build.

  /// Adds a white vertex and returns its index.
  size_t user_geometry_add_vertex(const vec4& position);
  int user_geometry_set_vertex_position(size_t i, const vec4& v) { return set_user_vertex(i, &Vertex::position, v); }
  int user_geometry_set_vertex_color(size_t i, const vec4& v) { return set_user_vertex(i, &Vertex::color, v); }
  int user_geometry_set_vertex_normal(size_t i, const vec4& v) { return set_user_vertex(i, &Vertex::normal, v); }
  int user_geometry_set_vertex_uv0(size_t i, const vec4& v) { return set_user_vertex(i, &Vertex::uv0, v); }
  int user_geometry_add_face32(unsigned a, unsigned b, unsigned c);
  bool has_user_geometry() const { return !builder_.vertices.empty() || !builder_.faces.empty(); }
  /// Drops what was collected; 0 when that is nothing.
  int user_geometry_cleanup();
  /// False, with the geometry and the collection kept, without faces or when one names no vertex.
  bool _user_geometry_build();

 private:
  struct MeshBuildUserGeometryData {
    std::vector<Vertex> vertices;
    std::vector<FaceU32> faces;
  };

  static const MeshData& empty_record();
  const MeshData& read_data() const { return data(); }
  MeshData& new_record();
  int report_face_allocation(int result) const;
  bool draws_own_geometry() const;
  /// Each subset in turn, out of the way of the whole mesh's draw.
  [[gnu::noinline]] void render_subsets(Renderer* renderer);
  [[gnu::noinline]] void render_children(Renderer* renderer, const Node& parent);
  void in_subset(void (Mesh::*draw)(Renderer*), Renderer* renderer, size_t index);
  int instance_array(size_t stream) const;
  int set_user_vertex(size_t i, vec4 Vertex::*part, const vec4& value);

  MeshData* record_ = nullptr;  ///< Holds one of its references.
  MeshBuildUserGeometryData builder_;
};

}  // namespace tvc
