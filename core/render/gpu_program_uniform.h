#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "core/render/renderer_types.h"

namespace tvc {

/// The kind of a cached uniform value. Within a family the widths 1 to 4 follow each other.
enum GPU_SHADER_UNIFORM : int {
  GPU_SHADER_UNIFORM_1I,
  GPU_SHADER_UNIFORM_2I,
  GPU_SHADER_UNIFORM_3I,
  GPU_SHADER_UNIFORM_4I,
  GPU_SHADER_UNIFORM_1IV,
  GPU_SHADER_UNIFORM_2IV,
  GPU_SHADER_UNIFORM_3IV,
  GPU_SHADER_UNIFORM_4IV,
  GPU_SHADER_UNIFORM_1F,
  GPU_SHADER_UNIFORM_2F,
  GPU_SHADER_UNIFORM_3F,
  GPU_SHADER_UNIFORM_4F,
  GPU_SHADER_UNIFORM_1FV,
  GPU_SHADER_UNIFORM_2FV,
  GPU_SHADER_UNIFORM_3FV,
  GPU_SHADER_UNIFORM_4FV,
  GPU_SHADER_UNIFORM_1D,
  GPU_SHADER_UNIFORM_2D,
  GPU_SHADER_UNIFORM_3D,
  GPU_SHADER_UNIFORM_4D,
  GPU_SHADER_UNIFORM_1DV,
  GPU_SHADER_UNIFORM_2DV,
  GPU_SHADER_UNIFORM_3DV,
  GPU_SHADER_UNIFORM_4DV,
  GPU_SHADER_UNIFORM_3X3F,
  GPU_SHADER_UNIFORM_4X4F,
  GPU_SHADER_UNIFORM_3X3D,
  GPU_SHADER_UNIFORM_4X4D,
  GPU_SHADER_UNIFORM_1UI,
  GPU_SHADER_UNIFORM_2UI,
  GPU_SHADER_UNIFORM_3UI,
  GPU_SHADER_UNIFORM_4UI,
  GPU_SHADER_UNIFORM_1UI64,
  GPU_SHADER_UNIFORM_1UI64V,
  GPU_SHADER_UNIFORM_2UI64V,
  GPU_SHADER_UNIFORM_3UI64V,
  GPU_SHADER_UNIFORM_4UI64V,
  GPU_SHADER_UNIFORM_SUBROUTINE,
  GPU_SHADER_UNIFORM_NONE = -1,  ///< An entry that holds no value yet.
};

/// One uniform value that waits in a program's cache for the renderer to upload it.
///
/// The first value stored gives the entry its kind for good. A later value of another kind that is kept in the same
/// way (a float vector of another width, an array of the same scalar) is written over the entry's own; any other
/// only marks the entry, which then sends its own value again.
class GpuProgramUniform {
 public:
  void set_upload_state(bool state) { upload_needed_ = state; }
  bool is_upload_needed() const { return upload_needed_; }

  /// The components of the value, matrix or array, packed, as the scalar that `type` names.
  template <typename Scalar>
  const Scalar* values() const {
    return reinterpret_cast<const Scalar*>(size_ <= kInlineSize ? inline_.data() : bytes_.data());
  }

  /// Takes a new value of `count` elements and marks the entry. Allocates only for a value larger than a 4x4 float
  /// matrix and larger than any before it.
  void store(GPU_SHADER_UNIFORM new_type, const void* components, std::size_t size, int new_count) {
    if (new_type != type) [[unlikely]] {
      if (!take_other_kind(new_type, components, size, new_count)) return;
    }
    copy(components, size);
    count = new_count;
    upload_needed_ = true;
  }

  /// As store() for `Size` floats of one element, except that a value equal to the one uploaded is left alone. The
  /// comparison starts from the column of a matrix's translation (components 12 to 15), which is what changes when an
  /// object moves. Inline, for it runs for every uniform of every object drawn.
  template <std::size_t Size>
  void store_floats_if_changed(GPU_SHADER_UNIFORM new_type, const float* components) {
    static_assert(Size * sizeof(float) <= kInlineSize);
    if (new_type != type) [[unlikely]] {
      return store(new_type, components, Size * sizeof(float), 1);
    }
    if (upload_count > 0 && same_floats<Size>(components)) return;
    std::memcpy(inline_.data(), components, Size * sizeof(float));
    upload_needed_ = true;
  }

  int location = -1;  ///< Filled in by the renderer; -1 while unresolved or absent from the program.
  GPU_SHADER_UNIFORM type = GPU_SHADER_UNIFORM_NONE;  ///< Set by the first value stored.
  int count = 1;                                      ///< Elements of an array; 1 for every other kind.
  int upload_count = 0;  ///< Raised by the renderer; unchanged floats are skipped once it is above 0.
  std::string name;      ///< At most 63 characters; empty for an entry that was made with a key.
  GPU_SHADER_TYPE subroutine_stage = GPU_SHADER_PIXEL;
  std::string subroutine_name;
  std::uint64_t gpu_buffer_key = 0;

 private:
  static constexpr std::size_t kInlineSize = 16 * sizeof(float);

  float held_float(std::size_t index) const {
    float value;
    std::memcpy(&value, inline_.data() + index * sizeof value, sizeof value);
    return value;
  }

  /// Whether the `Count` components from `first` equal those held. Each is compared as a float, so that a NaN never
  /// equals and -0 equals 0; four are compared at once where the processor can.
  template <std::size_t Count>
  bool same_floats_from(std::size_t first, const float* components) const {
#if defined(__SSE__)
    if constexpr (Count == 4) {
      const __m128 held = _mm_loadu_ps(reinterpret_cast<const float*>(inline_.data()) + first);
      return _mm_movemask_ps(_mm_cmpeq_ps(held, _mm_loadu_ps(components + first))) == 0xf;
    }
#endif
    for (std::size_t at = first; at < first + Count; ++at) {
      if (held_float(at) != components[at]) return false;
    }
    return true;
  }

  template <std::size_t Size>
  bool same_floats(const float* components) const {
    if constexpr (Size == 16) {
      return same_floats_from<4>(12, components) && same_floats_from<4>(0, components) &&
             same_floats_from<4>(4, components) && same_floats_from<4>(8, components);
    } else {
      return same_floats_from<Size>(0, components);
    }
  }

  void copy(const void* components, std::size_t size) {
    const auto* first = static_cast<const std::byte*>(components);
    if (size <= kInlineSize) {
      std::memcpy(inline_.data(), first, size);
    } else {
      bytes_.assign(first, first + size);
    }
    size_ = size;
  }

  /// store() of a value whose kind is not the entry's: the first value of a new entry, or one of another kind (see
  /// the class). Marks the entry, and tells whether the value is still to be copied whole; `new_count` is cut so that
  /// the entry's own kind reads no element beyond those held.
  [[gnu::noinline]] bool take_other_kind(GPU_SHADER_UNIFORM new_type, const void* components, std::size_t size,
                                         int& new_count);

  bool upload_needed_ = false;
  std::size_t size_ = 0;
  alignas(std::uint64_t) std::array<std::byte, kInlineSize> inline_{};  // values that fit, which are most
  std::vector<std::byte> bytes_;                                        // the others
};

}  // namespace tvc
