// The attribute arrays of a geometry.

#include <algorithm>

#include "core/render/geometry_core.h"
#include "core/render/shader_names.h"
#include "core/runtime/log.h"

namespace tvc {

VertexAttribArray* GeometryCore::append_array(int dimension, std::size_t num_elements) {
  const std::size_t number = arrays_.size();
  if (number == kMaxVertexAttribArrays) {
    tracef_warning(
        "Geometry core allocation failed for vertex attrib array %lu - max number of vertex attribs reached (%d)",
        number + 1, static_cast<int>(kMaxVertexAttribArrays));
    return nullptr;
  }
  auto array = std::make_unique<VertexAttribArray>();
  if (!array->alloc_data_v2(dimension, num_elements, static_cast<int>(alloc_params_.vertex_alignment)) ||
      get_total_vertex_buffer_size() + array->get_size() > kMaxGpuBufferSize) {
    tracef_error("Geometry core allocation failed for vertex attrib array %zu - %zu elements of %d floats required",
                 number + 1, num_elements, dimension);
    return nullptr;
  }
  array->set_name_and_loc(numbered_attrib_name(number).c_str(), static_cast<int>(number));
  arrays_.push_back(std::move(array));
  vb_uploaded_set_state(false);
  return arrays_.back().get();
}

bool GeometryCore::append_copy(const VertexAttribArray& source) {
  VertexAttribArray* array = append_array(source.get_element_dim(), source.get_num_elements());
  return array && array->copy(&source);
}

VertexAttribArray* GeometryCore::alloc_new_vertex_attrib_array(std::size_t num_elements) {
  // A seventeenth array has no dimension of its own, and is refused anyway.
  return append_array(alloc_params_.attrib_dims[std::min(arrays_.size(), kMaxVertexAttribArrays - 1)], num_elements);
}

int GeometryCore::alloc_vertex_attrib_arrays(std::size_t count, std::size_t num_elements) {
  free_vertex_attrib_arrays();
  while (arrays_.size() < std::min(count, kMaxVertexAttribArrays)) {
    if (!alloc_new_vertex_attrib_array(num_elements)) break;
  }
  return 1;
}

void GeometryCore::free_vertex_attrib_arrays(std::size_t first) {
  if (first >= arrays_.size()) return;
  arrays_.resize(first);
  if (first_instancing_array >= static_cast<int>(first)) {
    first_instancing_array = -1;
    num_instances = num_instances_to_render = 0;
  }
  vb_uploaded_set_state(false);
}

int GeometryCore::copy_vertex_attrib_arrays(GeometryCore* source) {
  if (!source || source->num_vertices_ == 0) return 0;
  const std::size_t count = source->arrays_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!append_copy(*source->arrays_[i])) return 0;
  }
  return 1;
}

int GeometryCore::init_standard_vertex_attrib_arrays(std::size_t num_vertices) {
  if (!alloc_params_.std_attribs) return 0;
  alloc_vertex_attrib_arrays(kNumStandardVertexAttribs, num_vertices);
  for (std::size_t i = 0; i < arrays_.size(); ++i) arrays_[i]->set_name(kBuiltInAttribNames[i]);
  return arrays_.size() == kNumStandardVertexAttribs;
}

int GeometryCore::init_user_vertex_attribs_arrays(std::size_t num_vertices) {
  for (std::size_t i = 0; i < alloc_params_.num_user_attribs; ++i) {
    if (!alloc_new_vertex_attrib_array(num_vertices)) break;
  }
  return 1;
}

int GeometryCore::update_vertex_attrib_subbuffer(std::size_t array, const vec4* values, std::size_t first,
                                                 std::size_t count) {
  VertexAttribArray* target = get_vertex_attrib_array(array);
  if (!target || !values || first > target->get_num_elements() || count > target->get_num_elements() - first) return 0;
  if (target->get_element_dim() == 4) {
    std::copy_n(values, count, target->get_data_vec4_ptr() + first);
  } else {
    for (std::size_t i = 0; i < count; ++i) target->set_element_vec4(first + i, values[i]);
  }
  target->update_needed(true);
  return 1;
}

int GeometryCore::set_vertex_attrib_element(std::size_t array, std::size_t index, const vec4& value) {
  VertexAttribArray* target = get_vertex_attrib_array(array);
  if (!target || index >= target->get_num_elements()) return 0;
  target->set_element_vec4(index, value);
  return 1;
}

vec4 GeometryCore::get_vertex_attrib_element(std::size_t array, std::size_t index) const {
  const VertexAttribArray* source = get_vertex_attrib_array(array);
  return source ? source->get_element_vec4(index) : vec4();
}

vec4* GeometryCore::get_vertex_attrib_buffer(std::size_t array) const {
  return array < arrays_.size() ? arrays_[array]->get_data_vec4_ptr() : nullptr;
}

float* GeometryCore::get_vertex_attrib_buffer_float_ptr(std::size_t array) const {
  return array < arrays_.size() ? arrays_[array]->get_data_f32_ptr() : nullptr;
}

int GeometryCore::set_vertex_attrib_update_range(std::size_t array, std::size_t first, std::size_t count) {
  if (array >= arrays_.size()) return 0;
  arrays_[array]->set_update_range(first, count);
  return 1;
}

int GeometryCore::assign_vertex_attrib_name_and_location(std::size_t index, const char* name, int location) {
  if (index >= (separate_arrays_ ? arrays_.size() : interleaved_attribs_.size())) return 0;
  if (separate_arrays_) {
    arrays_[index]->set_name_and_loc(name, location);
  } else {
    interleaved_attribs_[index].location = location;
    if (!utils::is_empty(name)) interleaved_attribs_[index].name = utils::view(name).substr(0, kMaxShaderNameLength);
  }
  layout_changed = true;
  return 1;
}

}  // namespace tvc
