#include "core/render/vertex_attrib_array.h"

#include <algorithm>
#include <cstring>

#include "core/render/shader_names.h"
#include "core/runtime/text.h"

namespace tvc {

int VertexAttribArray::alloc_data_v2(int dimension, std::size_t count, int alignment) {
  if (count == 0) return alloc_data_default();
  free_data();
  if (dimension < 1 || dimension > 4 || !block_.allocate(count, dimension * sizeof(float), alignment)) return 0;

  num_elements_ = update_count_ = count;
  dimension_ = dimension;
  alignment_ = alignment;
  if (dimension == 4) {
    std::uninitialized_fill_n(get_data_vec4_ptr(), count, vec4());
  } else {
    std::uninitialized_fill_n(get_data_f32_ptr(), count * dimension, 0.0f);
  }
  return 1;
}

int VertexAttribArray::alloc_data_default() {
  return num_elements_ != 0 && alloc_data_v2(4, num_elements_, alignment_);
}

void VertexAttribArray::free_data() {
  block_.reset();
  num_elements_ = update_first_ = update_count_ = 0;
  dimension_ = alignment_ = 0;
  update_needed(false);
}

int VertexAttribArray::copy(const VertexAttribArray* source) {
  if (!source || source == this || !get_data_ptr() || source->get_size() != get_size()) return 0;
  std::memcpy(get_data_ptr(), source->get_data_ptr(), get_size());
  set_name_and_loc(source->get_name(), source->location_);
  divisor_ = source->divisor_;
  whole_update_needed();
  return 1;
}

vec4 VertexAttribArray::get_element_vec4(std::size_t index) const {
  vec4 value;
  if (index < num_elements_) std::memcpy(value.ptr(), get_data_f32_ptr() + index * dimension_, get_element_size());
  return value;
}

void VertexAttribArray::set_element_vec4(std::size_t index, const vec4& value) {
  if (index >= num_elements_) return;
  std::memcpy(get_data_f32_ptr() + index * dimension_, &value, get_element_size());
  update_needed_ = true;
}

void VertexAttribArray::set_name(const char* name) {
  if (!utils::is_empty(name)) name_ = utils::view(name).substr(0, kMaxShaderNameLength);
}

void VertexAttribArray::set_name_and_loc(const char* name, int location) {
  set_name(name);
  set_location(location);
}

void VertexAttribArray::set_update_range(std::size_t first, std::size_t count) {
  update_first_ = std::min(first, num_elements_);
  update_count_ = std::min(count, num_elements_ - update_first_);
}

}  // namespace tvc
