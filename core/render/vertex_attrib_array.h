#pragma once

#include <cstddef>
#include <string>

#include "core/math/vec.h"
#include "core/render/aligned_block.h"

namespace tvc {

/// One stream of per-vertex or per-instance data: tightly packed elements of one to four floats, with the shader
/// attribute that reads them and the range that the renderer uploads next.
class VertexAttribArray {
 public:
  VertexAttribArray() = default;
  VertexAttribArray(const VertexAttribArray&) = delete;
  VertexAttribArray& operator=(const VertexAttribArray&) = delete;

  /// Replaces the data by `count` elements of `dimension` floats that read as (0, 0, 0, 1). A count of 0 is
  /// alloc_data_default(). Gives 0, with the array empty, for a dimension outside 1 to 4 or without memory.
  int alloc_data_v2(int dimension, std::size_t count, int alignment);
  int alloc_data(std::size_t count, int alignment) { return alloc_data_v2(4, count, alignment); }
  /// Allocates the current number of elements anew, with four components; 0 when that number is 0.
  int alloc_data_default();
  /// Releases the data. Name, location and divisor stay.
  void free_data();
  void reset() { free_data(); }

  /// Takes the bytes, location, divisor and name of another array of the same byte size; otherwise gives 0.
  int copy(const VertexAttribArray* source);

  /// Element `index`, completed from (0, 0, 0, 1); that default itself when out of range.
  vec4 get_element_vec4(std::size_t index) const;
  /// Stores as many components as the array has and marks it for update. Ignored when out of range.
  void set_element_vec4(std::size_t index, const vec4& value);

  /// The data, or null. The caller picks the view that matches get_element_dim().
  void* get_data_ptr() const { return block_.data(); }
  vec4* get_data_vec4_ptr() const { return static_cast<vec4*>(block_.data()); }
  vec3* get_data_vec3_ptr() const { return static_cast<vec3*>(block_.data()); }
  vec2* get_data_vec2_ptr() const { return static_cast<vec2*>(block_.data()); }
  float* get_data_f32_ptr() const { return static_cast<float*>(block_.data()); }

  std::size_t get_num_elements() const { return num_elements_; }
  /// Floats in an element; 0 while empty.
  int get_element_dim() const { return dimension_; }
  /// Bytes of one element, and of all.
  int get_element_size() const { return dimension_ * static_cast<int>(sizeof(float)); }
  std::size_t get_size() const { return num_elements_ * get_element_size(); }

  /// Keeps 63 characters; a null or empty name is ignored.
  void set_name(const char* name);
  const char* get_name() const { return name_.c_str(); }
  void set_location(int location) { location_ = location; }
  int get_location() const { return location_; }
  int get_attrib_location() const { return location_; }
  void set_name_and_loc(const char* name, int location);
  /// Above 0, the attribute advances once for that many instances instead of once for each vertex.
  void set_divisor(int divisor) { divisor_ = divisor; }
  int get_divisor() const { return divisor_; }

  /// Writers set the flag; the renderer clears it once it has uploaded the update range.
  void update_needed(bool state) {
    update_needed_ = state;
    whole_update_needed_ = whole_update_needed_ && state;
  }
  bool is_update_needed() const { return update_needed_; }
  /// Marks the array and makes the next upload cover all of it, whatever range is set: for a new GPU buffer.
  void whole_update_needed() { update_needed_ = whole_update_needed_ = true; }
  /// Restricts this and later uploads to a range of elements, which is cut to those that exist.
  void set_update_range(std::size_t first, std::size_t count);
  /// The elements to upload next; always inside the array.
  std::size_t get_update_first() const { return whole_update_needed_ ? 0 : update_first_; }
  std::size_t get_update_count() const { return whole_update_needed_ ? num_elements_ : update_count_; }

 private:
  AlignedBlock block_;
  std::size_t num_elements_ = 0;
  int dimension_ = 0;
  int alignment_ = 0;
  int location_ = -1;
  int divisor_ = 0;
  bool update_needed_ = false;
  bool whole_update_needed_ = false;
  std::size_t update_first_ = 0;
  std::size_t update_count_ = 0;
  std::string name_;
};

}  // namespace tvc
