// The vertices of a geometry, and the bytes that they make in a vertex buffer.

#include "core/render/geometry_core.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/render/shader_names.h"
#include "core/runtime/huge_pages.h"
#include "core/runtime/id.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

bool is_stored(VERTEX_ATTRIB_TYPE attrib) { return static_cast<std::size_t>(attrib) < kNumStandardVertexAttribs; }

}  // namespace

GeometryCore::GeometryCore() : id(utils::gen_id()) {
  for (std::size_t i = 0; i < kNumStandardVertexAttribs; ++i) {
    interleaved_attribs_[i].location = static_cast<int>(i);
    interleaved_attribs_[i].name = kBuiltInAttribNames[i];
  }
}

GeometryCore::~GeometryCore() = default;

int GeometryCore::set_alloc_params(const GeometryCoreAllocParams& params) {
  alloc_params_ = params;
  return 1;
}

int GeometryCore::alloc_vertex_data() {
  if (alloc_params_.num_vertices == 0) {
    tracef_error("Geometry core data allocation failed - num_vertices is 0");
    return 0;
  }
  free_vertex_data();
  num_vertices_ = alloc_params_.num_vertices;
  std_attribs_ = alloc_params_.std_attribs;
  separate_arrays_ = alloc_params_.separate_arrays && !force_interleaved_;
  vertex_alignment_ = static_cast<int>(alloc_params_.vertex_alignment);
  const char* failure = nullptr;
  if (!alloc_vertices(failure)) {
    if (failure) {
      tracef_error("Geometry core allocation failed - %zu vertices required - error: %s", num_vertices_, failure);
    } else {
      tracef_error("Geometry core allocation failed - %zu vertices required - unknown error.", num_vertices_);
    }
    free_vertex_data();
    return 0;
  }
  set_vertex_draw_range(0, static_cast<unsigned>(num_vertices_));
  return 1;
}

bool GeometryCore::alloc_vertices(const char*& failure) {
  // Even without any attribute, each vertex must be addressable.
  if (num_vertices_ > kMaxGpuBufferSize / (std_attribs_ ? sizeof(Vertex) : sizeof(vec4))) {
    failure = "more vertices than a GPU buffer can hold";
    return false;
  }
  if (std_attribs_ && separate_arrays_) {
    if (!init_standard_vertex_attrib_arrays(num_vertices_)) return false;
  } else if (std_attribs_) {
    if (!interleaved_.allocate(num_vertices_, sizeof(Vertex), vertex_alignment_)) return false;
    std::uninitialized_fill_n(get_vertex_ptr(), num_vertices_, Vertex());
  }

  const std::size_t user_arrays = std::min(alloc_params_.num_user_attribs, kMaxVertexAttribArrays - arrays_.size());
  const std::size_t all_arrays = arrays_.size() + user_arrays;
  init_user_vertex_attribs_arrays(num_vertices_);
  if (arrays_.size() != all_arrays) return false;

  try {
    if (alloc_params_.vertex_particles) utils::resize_large(vertex_particles, num_vertices_);
  } catch (const std::bad_alloc& exhausted) {
    failure = exhausted.what();
    return false;
  }
  return true;
}

void GeometryCore::free_vertex_data() {
  interleaved_.reset();
  free_vertex_attrib_arrays();
  vertex_particles = std::vector<vec4>();
  num_vertices_ = 0;
  set_vertex_draw_range(0, 0);
  vb_uploaded_set_state(false);
}

int GeometryCore::copy_vertex_data(GeometryCore* source, bool realloc) {
  if (!source || source->num_vertices_ == 0) return 0;
  if (source == this) return 1;
  if (realloc) {
    // The source's parameters may have been edited since it was allocated.
    alloc_params_ = source->alloc_params_;
    alloc_params_.num_vertices = source->num_vertices_;
    alloc_params_.std_attribs = source->std_attribs_;
    alloc_params_.separate_arrays = source->separate_arrays_;
    if (!alloc_vertex_data()) return 0;
  }
  if (num_vertices_ < source->num_vertices_) return 0;

  if (std_attribs_ && source->std_attribs_) {
    for (std::size_t i = 0; i < source->num_vertices_; ++i) {
      for (auto attrib : {VERTEX_ATTRIB_POSITION, VERTEX_ATTRIB_UV0, VERTEX_ATTRIB_NORMAL, VERTEX_ATTRIB_COLOR}) {
        set_attrib(attrib, i, source->get_attrib(attrib, i));
      }
    }
  }
  return copy_user_arrays(*source);
}

// The two layouts number their user arrays differently, so these are matched by their order.
bool GeometryCore::copy_user_arrays(const GeometryCore& source) {
  const auto first_user_array = [](const GeometryCore& geometry) {
    return geometry.get_stream(VERTEX_ATTRIB_POSITION) ? kNumStandardVertexAttribs : 0;
  };
  std::size_t own = first_user_array(*this);
  for (std::size_t other = first_user_array(source); other < source.arrays_.size(); ++other, ++own) {
    const VertexAttribArray& from = *source.arrays_[other];
    VertexAttribArray* to = get_vertex_attrib_array(own);
    if (!to) {
      if (!append_copy(from)) return false;
    } else if (!to->copy(&from)) {
      for (std::size_t i = 0; i < from.get_num_elements(); ++i) to->set_element_vec4(i, from.get_element_vec4(i));
    }
    layout_changed = true;
  }
  return true;
}

int GeometryCore::free_data() {
  free_vertex_data();
  free_face_data();
  free_quad_edge_data();
  return 1;
}

Vertex GeometryCore::get_vertex_v2(std::size_t index) const {
  if (const Vertex* vertex = get_vertex(index)) return *vertex;
  return {get_position_4f(index), get_uv0(index), get_normal(index), get_color(index)};
}

int GeometryCore::set_attrib(VERTEX_ATTRIB_TYPE attrib, std::size_t index, const vec4& value) {
  if (!is_stored(attrib)) return 0;
  if (separate_arrays_) return set_vertex_attrib_element(attrib, index, value);
  Vertex* vertex = get_vertex(index);
  if (!vertex) return 0;
  vertex->*kVertexParts[attrib] = value;
  interleaved_update_needed_.store(true, std::memory_order_release);
  return 1;
}

vec4 GeometryCore::get_attrib(VERTEX_ATTRIB_TYPE attrib, std::size_t index) const {
  if (!is_stored(attrib)) return {};
  if (separate_arrays_) return get_vertex_attrib_element(attrib, index);
  const Vertex* vertex = get_vertex(index);
  return vertex ? vertex->*kVertexParts[attrib] : vec4();
}

VertexAttribArray* GeometryCore::get_stream(VERTEX_ATTRIB_TYPE attrib) const {
  return separate_arrays_ && is_stored(attrib) ? get_vertex_attrib_array(attrib) : nullptr;
}

std::size_t GeometryCore::get_stream_size(VERTEX_ATTRIB_TYPE attrib) const {
  const VertexAttribArray* stream = get_stream(attrib);
  return stream ? stream->get_size() : 0;
}

void* GeometryCore::get_stream_ptr(VERTEX_ATTRIB_TYPE attrib) const {
  const VertexAttribArray* stream = get_stream(attrib);
  return stream ? stream->get_data_ptr() : nullptr;
}

int GeometryCore::get_stream_vector_dim(VERTEX_ATTRIB_TYPE attrib) const {
  if (!separate_arrays_ && is_stored(attrib)) return interleaved_attribs_[attrib].dimension;
  const VertexAttribArray* stream = get_stream(attrib);
  return stream ? stream->get_element_dim() : 0;
}

int GeometryCore::get_stream_elt_size(VERTEX_ATTRIB_TYPE attrib) const {
  return get_stream_vector_dim(attrib) * static_cast<int>(sizeof(float));
}

int GeometryCore::get_stream_location(VERTEX_ATTRIB_TYPE attrib) const {
  if (!separate_arrays_ && is_stored(attrib)) return interleaved_attribs_[attrib].location;
  const VertexAttribArray* stream = get_stream(attrib);
  return stream ? stream->get_location() : -1;
}

int GeometryCore::update_stream(VERTEX_ATTRIB_TYPE attrib, const vec4* values, std::size_t first, std::size_t count) {
  return get_stream(attrib) && update_vertex_attrib_subbuffer(attrib, values, first, count);
}

std::size_t GeometryCore::get_total_vertex_buffer_size() const {
  std::size_t size = get_interleaved_size();
  for (const auto& array : arrays_) size += array->get_size();
  return size;
}

int GeometryCore::vertex_arrays_to_memory(void* memory) const {
  interleaved_vertex_array_to_memory(memory);
  separate_vertex_arrays_to_memory(memory);
  return 1;
}

int GeometryCore::interleaved_vertex_array_to_memory(void* memory) const {
  if (!memory || !get_vertex_ptr()) return 0;
  std::memcpy(memory, get_vertex_ptr(), get_interleaved_size());
  return 1;
}

int GeometryCore::separate_vertex_arrays_to_memory(void* memory) const {
  if (!memory) return 0;
  auto* next = static_cast<std::byte*>(memory) + get_interleaved_size();
  for (const auto& array : arrays_) {
    next = std::copy_n(static_cast<const std::byte*>(array->get_data_ptr()), array->get_size(), next);
  }
  return 1;
}

int GeometryCore::vertex_arrays_from_memory(const void* memory) {
  interleaved_vertex_array_from_memory(memory);
  separate_vertex_arrays_from_memory(memory);
  return 1;
}

int GeometryCore::interleaved_vertex_array_from_memory(const void* memory) {
  if (!memory || !get_vertex_ptr()) return 0;
  std::memcpy(interleaved_.data(), memory, get_interleaved_size());
  interleaved_update_needed_.store(true, std::memory_order_release);
  return 1;
}

int GeometryCore::separate_vertex_arrays_from_memory(const void* memory) {
  if (!memory) return 0;
  const auto* next = static_cast<const std::byte*>(memory) + get_interleaved_size();
  for (const auto& array : arrays_) {
    std::copy_n(next, array->get_size(), static_cast<std::byte*>(array->get_data_ptr()));
    array->update_needed(true);
    next += array->get_size();
  }
  return 1;
}

void GeometryCore::set_vb_source(GpuBufferData* source) {
  if (source == &vb_) source = nullptr;
  if (source == external_vb_) return;
  external_vb_ = source;
  vb_uploaded_set_state(false);
}

void GeometryCore::vb_uploaded_set_state(bool state) {
  vb_uploaded_ = state;
  if (state) return;
  layout_changed = true;
  interleaved_update_needed_.store(true, std::memory_order_release);
  for (const auto& array : arrays_) array->whole_update_needed();
}

}  // namespace tvc
