#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/render/aligned_block.h"
#include "core/render/gpu_buffer_data.h"
#include "core/render/renderer_types.h"
#include "core/render/vertex.h"
#include "core/render/vertex_attrib_array.h"
#include "core/runtime/thread.h"

namespace tvc {

inline constexpr std::size_t kMaxVertexAttribArrays = 16;
inline constexpr std::size_t kNumStandardVertexAttribs = 4;

/// How a shader reads one part of an interleaved Vertex.
struct VertexAttribData {
  int get_element_size() const { return element_size; }

  int dimension = 4;
  int element_size = sizeof(vec4);
  int location = -1;
  std::string name;
};

/// What GeometryCore::alloc_vertex_data() allocates.
struct GeometryCoreAllocParams {
  void reset() { *this = GeometryCoreAllocParams(); }
  void set_num_vertices(std::size_t count) { num_vertices = count; }
  std::size_t get_num_vertices() const { return num_vertices; }
  void set_num_user_attribs(std::size_t count) { num_user_attribs = count; }
  std::size_t get_num_user_attribs() const { return num_user_attribs; }

  bool std_attribs = true;       ///< Create position, uv0, normal and colour...
  bool separate_arrays = false;  ///< ...as four arrays instead of interleaved vertices.
  bool faces_u32 = false;        ///< Use 32-bit faces however few the vertices are.
  unsigned vertex_alignment = 0;
  std::array<int, kMaxVertexAttribArrays> attrib_dims{4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
  std::size_t num_vertices = 0;
  std::size_t num_user_attribs = 0;
  bool vertex_particles = true;
};

/// The faces that are drawn with one material. The range is inclusive, and empty when it ends before it starts.
struct MaterialSubset {
  unsigned first_face = 0;
  int last_face = -1;
  unsigned material_id = 0;  ///< Node id of the material.
};

/// A packet of triangles for a mesh shader.
struct Meshlet {
  std::vector<unsigned> vertices;  ///< Indices into the mesh's vertices.
  std::vector<unsigned> indices;   ///< Three for each triangle, into `vertices`.
};

/// The CPU copy of one piece of geometry, and what a renderer needs to keep its GPU copy current.
///
/// Vertices are either interleaved (an array of Vertex, plus user arrays numbered from 0) or separate (arrays 0 to 3
/// are the standard streams, user arrays follow). Faces are 16-bit triangles, 32-bit triangles or a plain index list.
/// Out-of-range indices give 0, null or (0, 0, 0, 1) and never write.
///
/// Allocating or freeing vertices, arrays or faces clears the matching uploaded flag while the old GPU objects are
/// still recorded here. A renderer that finds the flag clear therefore releases those before it makes new ones, and
/// its kill releases whatever is recorded, uploaded or not.
///
/// Windows that share objects draw one geometry, each on its own thread. The marks that edits of the interleaved
/// vertices and of the faces set are atomic: an edit sets one with release order after it wrote what it marks, and a
/// renderer clears it by an acquiring exchange before it reads that, so that it reads at least what the edits whose
/// mark it took wrote, and an edit made meanwhile leaves the mark set for the next draw, on whichever thread. The rest
/// is written by the thread that made and uploaded the geometry, before other windows draw with it; the marks of
/// separate arrays are that thread's too.
class GeometryCore {
 public:
  GeometryCore();
  GeometryCore(const GeometryCore&) = delete;
  GeometryCore& operator=(const GeometryCore&) = delete;
  virtual ~GeometryCore();

  // Allocation

  int set_alloc_params(const GeometryCoreAllocParams& params);
  const GeometryCoreAllocParams& get_alloc_params() const { return alloc_params_; }
  GeometryCoreAllocParams* get_alloc_params_ptr() { return &alloc_params_; }
  void set_alloc_params_num_vertices(std::size_t count) { alloc_params_.num_vertices = count; }
  void set_alloc_params_num_user_attribs(std::size_t count) { alloc_params_.num_user_attribs = count; }
  /// Overrule the parameters in later allocations.
  void force_interleaved_vertex(bool state) { force_interleaved_ = state; }
  void force_face_type_u32(bool state) { force_faces_u32_ = state; }

  /// Replaces the vertices by those that the parameters describe, and draws them all. A count of 0 gives 0 and
  /// changes nothing; lack of memory gives 0 and leaves no vertices. Both are logged.
  int alloc_vertex_data();
  void free_vertex_data();
  /// Copies the vertices and arrays of `source`. With `realloc` this geometry takes its layout first; without, a
  /// geometry with fewer vertices gives 0.
  int copy_vertex_data(GeometryCore* source, bool realloc);
  /// Frees vertices, faces, quad edges and material subsets.
  int free_data();

  // Vertices

  std::size_t get_num_vertices() const { return num_vertices_; }
  bool has_separate_vertex_arrays() const { return separate_arrays_; }
  bool has_std_vertex_attribs() const { return std_attribs_; }
  int get_vertex_alignment() const { return vertex_alignment_; }
  int get_vertex_elt_size() const { return sizeof(Vertex); }
  /// The interleaved vertices; null in the separate layout.
  Vertex* get_vertex_ptr() const { return static_cast<Vertex*>(interleaved_.data()); }
  Vertex* get_vertex(std::size_t index) const {
    return get_vertex_ptr() && index < num_vertices_ ? get_vertex_ptr() + index : nullptr;
  }
  /// A copy of a vertex, in either layout.
  Vertex get_vertex_v2(std::size_t index) const;

  /// Writes or reads one standard attribute of a vertex, in either layout. Writing marks the data for update.
  int set_attrib(VERTEX_ATTRIB_TYPE attrib, std::size_t index, const vec4& value);
  vec4 get_attrib(VERTEX_ATTRIB_TYPE attrib, std::size_t index) const;

  int set_position(std::size_t i, const vec4& v) { return set_attrib(VERTEX_ATTRIB_POSITION, i, v); }
  int set_position(std::size_t i, const vec3& v) { return set_position(i, vec4(v.x, v.y, v.z, 1)); }
  int set_position(std::size_t i, float x, float y, float z, float w) { return set_position(i, vec4(x, y, z, w)); }
  int set_uv0(std::size_t i, const vec4& v) { return set_attrib(VERTEX_ATTRIB_UV0, i, v); }
  int set_normal(std::size_t i, const vec4& v) { return set_attrib(VERTEX_ATTRIB_NORMAL, i, v); }
  int set_normal(std::size_t i, const vec3& v) { return set_normal(i, vec4(v.x, v.y, v.z, 0)); }
  int set_color(std::size_t i, const vec4& v) { return set_attrib(VERTEX_ATTRIB_COLOR, i, v); }
  int set_color(std::size_t i, float r, float g, float b, float a) { return set_color(i, vec4(r, g, b, a)); }
  int set_uv1(std::size_t i, const vec4& v) { return set_attrib(VERTEX_ATTRIB_UV1, i, v); }
  int set_tangent(std::size_t i, const vec4& v) { return set_attrib(VERTEX_ATTRIB_TANGENT, i, v); }

  vec4 get_position_4f(std::size_t i) const { return get_attrib(VERTEX_ATTRIB_POSITION, i); }
  vec3 get_position(std::size_t i) const { return get_position_4f(i).get_vec3(); }
  vec4 get_uv0(std::size_t i) const { return get_attrib(VERTEX_ATTRIB_UV0, i); }
  vec4 get_normal(std::size_t i) const { return get_attrib(VERTEX_ATTRIB_NORMAL, i); }
  vec3 get_normal_vec3(std::size_t i) const { return get_normal(i).get_vec3(); }
  vec4 get_color(std::size_t i) const { return get_attrib(VERTEX_ATTRIB_COLOR, i); }
  vec4 get_uv1(std::size_t i) const { return get_attrib(VERTEX_ATTRIB_UV1, i); }
  vec4 get_tangent(std::size_t i) const { return get_attrib(VERTEX_ATTRIB_TANGENT, i); }

  /// Unchecked: the caller guarantees the interleaved layout and the range.
  void set_vertex_position_fast(std::size_t i, const vec4& v) {
    get_vertex_ptr()[i].position = v;
    interleaved_update_needed_.store(true, std::memory_order_release);
  }
  void set_vertex_color_fast(std::size_t i, const vec4& v) {
    get_vertex_ptr()[i].color = v;
    interleaved_update_needed_.store(true, std::memory_order_release);
  }

  // The standard attributes as streams

  /// The array of a standard attribute; null in the interleaved layout, and for uv1 and tangent.
  VertexAttribArray* get_stream(VERTEX_ATTRIB_TYPE attrib) const;
  /// Bytes and data of that array; 0 and null without one.
  std::size_t get_stream_size(VERTEX_ATTRIB_TYPE attrib) const;
  void* get_stream_ptr(VERTEX_ATTRIB_TYPE attrib) const;
  /// How a shader reads the attribute, in either layout; 0, 0 and -1 when it is absent.
  int get_stream_vector_dim(VERTEX_ATTRIB_TYPE attrib) const;
  int get_stream_elt_size(VERTEX_ATTRIB_TYPE attrib) const;
  int get_stream_location(VERTEX_ATTRIB_TYPE attrib) const;
  /// Replaces a range of a stream; 0 without that stream or for a range that leaves it.
  int update_stream(VERTEX_ATTRIB_TYPE attrib, const vec4* values, std::size_t first, std::size_t count);
  /// The layout of part `index` (0 to 3) of the interleaved vertex, which lies at byte 16 * index.
  const VertexAttribData& get_interleaved_attrib(std::size_t index) const { return interleaved_attribs_[index]; }

  std::size_t get_position_size() const { return get_stream_size(VERTEX_ATTRIB_POSITION); }
  void* get_position_ptr() const { return get_stream_ptr(VERTEX_ATTRIB_POSITION); }
  int get_position_vector_dim() const { return get_stream_vector_dim(VERTEX_ATTRIB_POSITION); }
  int get_position_elt_size() const { return get_stream_elt_size(VERTEX_ATTRIB_POSITION); }
  int get_position_attrib_location() const { return get_stream_location(VERTEX_ATTRIB_POSITION); }
  int update_position_buffer(const vec4* values) { return update_position_subbuffer(values, 0, num_vertices_); }
  int update_position_subbuffer(const vec4* values, std::size_t first, std::size_t count) {
    return update_stream(VERTEX_ATTRIB_POSITION, values, first, count);
  }

  std::size_t get_uv0_size() const { return get_stream_size(VERTEX_ATTRIB_UV0); }
  void* get_uv0_ptr() const { return get_stream_ptr(VERTEX_ATTRIB_UV0); }
  int get_uv0_vector_dim() const { return get_stream_vector_dim(VERTEX_ATTRIB_UV0); }
  int get_uv0_elt_size() const { return get_stream_elt_size(VERTEX_ATTRIB_UV0); }
  int get_uv0_attrib_location() const { return get_stream_location(VERTEX_ATTRIB_UV0); }
  int update_uv0_buffer(const vec4* values) { return update_uv0_subbuffer(values, 0, num_vertices_); }
  int update_uv0_subbuffer(const vec4* values, std::size_t first, std::size_t count) {
    return update_stream(VERTEX_ATTRIB_UV0, values, first, count);
  }

  std::size_t get_normal_size() const { return get_stream_size(VERTEX_ATTRIB_NORMAL); }
  void* get_normal_ptr() const { return get_stream_ptr(VERTEX_ATTRIB_NORMAL); }
  int get_normal_vector_dim() const { return get_stream_vector_dim(VERTEX_ATTRIB_NORMAL); }
  int get_normal_elt_size() const { return get_stream_elt_size(VERTEX_ATTRIB_NORMAL); }
  int get_normal_attrib_location() const { return get_stream_location(VERTEX_ATTRIB_NORMAL); }
  int update_normal_buffer(const vec4* values) { return update_normal_subbuffer(values, 0, num_vertices_); }
  int update_normal_subbuffer(const vec4* values, std::size_t first, std::size_t count) {
    return update_stream(VERTEX_ATTRIB_NORMAL, values, first, count);
  }

  std::size_t get_color_size() const { return get_stream_size(VERTEX_ATTRIB_COLOR); }
  void* get_color_ptr() const { return get_stream_ptr(VERTEX_ATTRIB_COLOR); }
  int get_color_vector_dim() const { return get_stream_vector_dim(VERTEX_ATTRIB_COLOR); }
  int get_color_elt_size() const { return get_stream_elt_size(VERTEX_ATTRIB_COLOR); }
  int get_color_attrib_location() const { return get_stream_location(VERTEX_ATTRIB_COLOR); }
  int update_color_buffer(const vec4* values) { return update_color_subbuffer(values, 0, num_vertices_); }
  int update_color_subbuffer(const vec4* values, std::size_t first, std::size_t count) {
    return update_stream(VERTEX_ATTRIB_COLOR, values, first, count);
  }

  std::size_t get_uv1_size() const { return get_stream_size(VERTEX_ATTRIB_UV1); }
  void* get_uv1_ptr() const { return get_stream_ptr(VERTEX_ATTRIB_UV1); }
  int get_uv1_vector_dim() const { return get_stream_vector_dim(VERTEX_ATTRIB_UV1); }
  int get_uv1_elt_size() const { return get_stream_elt_size(VERTEX_ATTRIB_UV1); }
  int get_uv1_attrib_location() const { return get_stream_location(VERTEX_ATTRIB_UV1); }
  int update_uv1_buffer(const vec4* values) { return update_uv1_subbuffer(values, 0, num_vertices_); }
  int update_uv1_subbuffer(const vec4* values, std::size_t first, std::size_t count) {
    return update_stream(VERTEX_ATTRIB_UV1, values, first, count);
  }

  std::size_t get_tangent_size() const { return get_stream_size(VERTEX_ATTRIB_TANGENT); }
  void* get_tangent_ptr() const { return get_stream_ptr(VERTEX_ATTRIB_TANGENT); }
  int get_tangent_vector_dim() const { return get_stream_vector_dim(VERTEX_ATTRIB_TANGENT); }
  int get_tangent_elt_size() const { return get_stream_elt_size(VERTEX_ATTRIB_TANGENT); }
  int get_tangent_attrib_location() const { return get_stream_location(VERTEX_ATTRIB_TANGENT); }
  int update_tangent_buffer(const vec4* values) { return update_tangent_subbuffer(values, 0, num_vertices_); }
  int update_tangent_subbuffer(const vec4* values, std::size_t first, std::size_t count) {
    return update_stream(VERTEX_ATTRIB_TANGENT, values, first, count);
  }

  // Attribute arrays

  std::size_t get_num_vertex_attrib_arrays() const { return arrays_.size(); }
  VertexAttribArray* get_vertex_attrib_array(std::size_t array) const {
    return array < arrays_.size() ? arrays_[array].get() : nullptr;
  }
  /// Appends array n, named "tve3d_Attrib<n>" at location n. Null, logged, for a seventeenth or without memory.
  VertexAttribArray* alloc_new_vertex_attrib_array(std::size_t num_elements);
  /// Replaces all arrays by `count` new ones, as far as they can be had.
  int alloc_vertex_attrib_arrays(std::size_t count, std::size_t num_elements);
  /// Frees the arrays from number `first` on.
  void free_vertex_attrib_arrays(std::size_t first = 0);
  /// Appends a copy of each array of `source`.
  int copy_vertex_attrib_arrays(GeometryCore* source);
  int init_standard_vertex_attrib_arrays(std::size_t num_vertices);
  int init_user_vertex_attribs_arrays(std::size_t num_vertices);

  /// Stores as many components of each value as the array has. 0 for a range that leaves the array.
  int update_vertex_attrib_subbuffer(std::size_t array, const vec4* values, std::size_t first, std::size_t count);
  int update_vertex_attrib_buffer(std::size_t array, const vec4* values) {
    return update_vertex_attrib_subbuffer(array, values, 0, num_vertices_);
  }
  int set_vertex_attrib_element(std::size_t array, std::size_t index, const vec4& value);
  int set_vertex_attrib_element(std::size_t array, std::size_t index, const vec3& v) {
    return set_vertex_attrib_element(array, index, vec4(v.x, v.y, v.z, 1));
  }
  int set_vertex_attrib_element(std::size_t array, std::size_t index, float x, float y, float z, float w) {
    return set_vertex_attrib_element(array, index, vec4(x, y, z, w));
  }
  vec4 get_vertex_attrib_element(std::size_t array, std::size_t index) const;
  vec3 get_vertex_attrib_element_vec3(std::size_t array, std::size_t index) const {
    return get_vertex_attrib_element(array, index).get_vec3();
  }
  vec4* get_vertex_attrib_buffer(std::size_t array) const;
  float* get_vertex_attrib_buffer_float_ptr(std::size_t array) const;
  int set_vertex_attrib_update_range(std::size_t array, std::size_t first, std::size_t count);
  /// `index` is a part of the interleaved vertex, or an array of the separate layout. An empty name is ignored.
  int assign_vertex_attrib_name_and_location(std::size_t index, const char* name, int location);

  // Faces

  /// Replaces the faces by `count` zeroed triangles: 16-bit unless the vertices or a forcing ask for 32.
  int alloc_face_data(std::size_t count, bool force_u32);
  /// Replace the faces by a plain list of `count` zeroed 32-bit indices, and set the primitive type.
  int alloc_face_data_v2(std::size_t count, MESH_FACE_TRIANGLE_TYPE type);
  int alloc_face_data_v3(std::size_t count, PRIMITIVE_TYPE primitive);
  void free_face_data();
  /// Copies the faces or the index list of `source` with their normals and materials. Without `realloc` this
  /// geometry must already have as many, else 0.
  int copy_face_data(GeometryCore* source, bool realloc);

  /// Triangles, or the indices of a plain list.
  std::size_t get_num_faces() const { return faces_u16_.size() + faces_u32_.size() + index_list_.size(); }
  /// The indices of the faces: three for each triangle, or the length of the plain list. Inline, for every draw asks.
  std::size_t get_num_indices() const {
    // Counted from the bytes, which spares dividing by the size of a triangle.
    static_assert(sizeof(FaceU16) == 3 * sizeof(std::uint16_t) && sizeof(FaceU32) == 3 * sizeof(std::uint32_t));
    return std::span(faces_u16_).size_bytes() / sizeof(std::uint16_t) +
           (std::span(faces_u32_).size_bytes() + std::span(index_list_).size_bytes()) / sizeof(std::uint32_t);
  }
  /// 16 or 32.
  unsigned get_face_index_bits() const { return faces_u16_.empty() ? 32 : 16; }
  bool has_index_list() const { return !index_list_.empty(); }
  /// At most one of these three is not empty. Whoever writes to one calls ib_update_faces_list_set_state(true).
  std::span<FaceU16> get_faces_u16() { return faces_u16_; }
  std::span<FaceU32> get_faces_u32() { return faces_u32_; }
  std::span<std::uint32_t> get_index_list() { return index_list_; }
  /// One triangle of either width; 0 and nothing when out of range or with a plain list.
  int set_face_indices(std::size_t face, unsigned a, unsigned b, unsigned c);
  std::optional<FaceU32> get_face_indices(std::size_t face) const;
  /// One entry for each face, allocated at first use: normals start as (0, 0, 0, 1), material node ids as 0.
  std::span<vec4> get_face_normals();
  std::span<int> get_face_materials();

  int alloc_quad_edge_data(std::size_t count);
  void free_quad_edge_data();

  // The GPU copy

  /// The vertex buffer holds the interleaved vertices and then each array in order, without gaps.
  std::size_t get_interleaved_size() const { return get_vertex_ptr() ? num_vertices_ * sizeof(Vertex) : 0; }
  std::size_t get_total_vertex_buffer_size() const;
  std::size_t get_total_index_buffer_size() const;
  void* get_index_buffer_data_ptr();
  /// Write or read the vertex buffer's bytes, or one part of them; `memory` is always the start of the whole.
  int vertex_arrays_to_memory(void* memory) const;
  int interleaved_vertex_array_to_memory(void* memory) const;
  int separate_vertex_arrays_to_memory(void* memory) const;
  int vertex_arrays_from_memory(const void* memory);
  int interleaved_vertex_array_from_memory(const void* memory);
  int separate_vertex_arrays_from_memory(const void* memory);

  /// The geometry's own vertex buffer.
  GpuBufferData* vb() { return &vb_; }
  GpuBufferData* getvb() { return &vb_; }
  /// The buffer that vertices are drawn from: a borrowed one, or the own after null was set.
  GpuBufferData* get_vb_source() { return external_vb_ ? external_vb_ : &vb_; }
  void set_vb_source(GpuBufferData* source);
  bool is_external_vb_source() const { return external_vb_ != nullptr; }
  unsigned get_ibo() const { return ibo; }

  /// Whether the GPU buffers exist in the right size. Clearing a flag marks all that belongs in the buffer for
  /// update and sets `layout_changed`.
  bool is_vb_uploaded() const { return vb_uploaded_; }
  void vb_uploaded_set_state(bool state);
  bool is_ib_uploaded() const { return ib_uploaded_; }
  void ib_uploaded_set_state(bool state);

  /// Whether the CPU copy has changed since the renderer last sent it.
  bool is_ib_update_faces_list_needed() const { return faces_update_needed_.load(std::memory_order_relaxed); }
  void ib_update_faces_list_set_state(bool state) { set_mark(faces_update_needed_, state); }
  bool is_update_interleaved_vertex_array_needed() const {
    return interleaved_update_needed_.load(std::memory_order_relaxed) && get_vertex_ptr();
  }
  void update_interleaved_vertex_array_set_state(bool state) { set_mark(interleaved_update_needed_, state); }
  /// Inline, for every draw asks.
  bool is_update_separate_vertex_arrays_needed() const {
    for (const auto& array : arrays_) {
      if (array->is_update_needed()) return true;
    }
    return false;
  }
  bool is_update_vertex_buffer_needed() const {
    return is_update_interleaved_vertex_array_needed() || is_update_separate_vertex_arrays_needed();
  }

  void set_vb_type(GPU_BUFFER_TYPE type) { vb_type_ = type; }
  GPU_BUFFER_TYPE get_vb_type() const { return vb_type_; }
  void set_vb_usage(BUFFER_OBJECT_USAGE usage) { vb_usage_ = usage; }
  BUFFER_OBJECT_USAGE get_vb_usage() const { return vb_usage_; }
  void set_ib_usage(BUFFER_OBJECT_USAGE usage) { ib_usage_ = usage; }
  BUFFER_OBJECT_USAGE get_ib_usage() const { return ib_usage_; }

  /// The thread that allocated the GPU buffers; only it may release them.
  void update_thread() { thread_.update(); }
  bool check_thread() const { return thread_ == Thread(); }
  const Thread& get_thread() const { return thread_; }
  Thread* get_thread_ptr() { return &thread_; }

  // Drawing

  void set_primitive_type(PRIMITIVE_TYPE type) { primitive_type_ = type; }
  PRIMITIVE_TYPE get_primitive_type() const { return primitive_type_; }
  /// The vertices that a geometry without faces draws.
  void set_vertex_draw_range(unsigned first, unsigned count) {
    draw_first_ = first;
    draw_count_ = count;
  }
  unsigned get_vertex_draw_first() const { return draw_first_; }
  unsigned get_vertex_draw_count() const { return draw_count_; }
  void set_vertex_format(VERTEX_FORMAT format) { vertex_format_ = format; }
  VERTEX_FORMAT get_vertex_format() const { return vertex_format_; }
  void set_point_sprite_state(bool state) { point_sprites_ = state; }
  bool get_point_sprite_state() const { return point_sprites_; }
  /// Feeds the vertices through the built-in arrays of OpenGL 2 instead of generic attributes.
  void use_gl2_built_in_vertex_attribs_set_state(bool state) {
    layout_changed = layout_changed || state != gl2_attribs_;
    gl2_attribs_ = state;
  }
  bool use_gl2_built_in_vertex_attribs_get_state() const { return gl2_attribs_; }
  void set_use_generic_vertex_attribs_state(bool state) { use_gl2_built_in_vertex_attribs_set_state(!state); }
  bool get_use_generic_vertex_attribs_state() const { return !gl2_attribs_; }

  // Sharing: the users count themselves, and the last one deletes the geometry.

  void inc_ref() { ++references_; }
  void dec_ref() { references_ -= references_ > 0 ? 1 : 0; }
  int get_ref() const { return references_; }

  // Kept here for renderers

  const unsigned id;
  unsigned renderer_id = 0;  ///< Plug-in id of the renderer that holds the buffers.
  unsigned ibo = 0;          ///< Index buffer name.
  unsigned vao = 0;          ///< OpenGL vertex array object.
  /// The buffers, locations or kind of attributes have changed: a renderer that has recorded the attribute layout
  /// records it again and clears this.
  bool layout_changed = true;
  bool dynamic_buffer = false;           ///< The vertices are rewritten every frame.
  bool tessellation = false;             ///< Draw patches.
  std::unique_ptr<BackendData> backend;  ///< The renderer's own state for this geometry.

  // Kept here for meshes, so that those that share the geometry share these too

  unsigned owner_node_id = 0;
  void* mapped_vb = nullptr;
  std::vector<vec4> vertex_particles;  ///< One for each vertex, when the parameters ask for them.
  bool render_quad_edges = false;
  std::vector<int> quad_edges;
  std::size_t num_instances = 0;
  std::size_t num_instances_to_render = 0;
  int first_instancing_array = -1;  ///< Freeing that array resets this and the two counts.
  std::vector<MaterialSubset> subsets;
  const MaterialSubset* active_subset = nullptr;  ///< While set, a draw covers only its faces.
  std::vector<Meshlet> meshlets;

 private:
  VertexAttribArray* append_array(int dimension, std::size_t num_elements);
  bool append_copy(const VertexAttribArray& source);
  bool copy_user_arrays(const GeometryCore& source);
  /// On failure `failure` is the reason, when one is known.
  bool alloc_vertices(const char*& failure);

  GeometryCoreAllocParams alloc_params_;
  bool force_interleaved_ = false;
  bool force_faces_u32_ = false;

  std::size_t num_vertices_ = 0;
  bool std_attribs_ = true;
  bool separate_arrays_ = true;
  int vertex_alignment_ = 0;
  AlignedBlock interleaved_;
  std::array<VertexAttribData, kNumStandardVertexAttribs> interleaved_attribs_;
  std::vector<std::unique_ptr<VertexAttribArray>> arrays_;

  std::vector<FaceU16> faces_u16_;
  std::vector<FaceU32> faces_u32_;
  std::vector<std::uint32_t> index_list_;
  std::vector<vec4> face_normals_;
  std::vector<int> face_materials_;

  GpuBufferData vb_;
  GpuBufferData* external_vb_ = nullptr;
  GPU_BUFFER_TYPE vb_type_ = GPU_BUFFER_VERTEX;
  BUFFER_OBJECT_USAGE vb_usage_ = BUFFER_USAGE_STATIC_DRAW;
  BUFFER_OBJECT_USAGE ib_usage_ = BUFFER_USAGE_STATIC_DRAW;
  bool vb_uploaded_ = false;
  bool ib_uploaded_ = false;
  /// Setting publishes what was written before it; clearing, by exchange, sees what the setting published. A plain
  /// store would let a renderer clear the mark of an edit whose vertices it does not yet see.
  static void set_mark(std::atomic<bool>& mark, bool state) {
    if (state) {
      mark.store(true, std::memory_order_release);
    } else {
      mark.exchange(false, std::memory_order_acquire);
    }
  }

  // Set by edits and cleared by the renderer that sends them, which may be another window's, on its own thread.
  std::atomic<bool> interleaved_update_needed_ = true;
  std::atomic<bool> faces_update_needed_ = false;
  Thread thread_;

  PRIMITIVE_TYPE primitive_type_ = PRIMITIVE_TRIANGLES;
  unsigned draw_first_ = 0;
  unsigned draw_count_ = 0;
  VERTEX_FORMAT vertex_format_ = VERTEX_FORMAT_DEFAULT;
  bool point_sprites_ = true;
  bool gl2_attribs_ = false;
  int references_ = 0;
};

}  // namespace tvc
