#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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
};

/// One uniform value that waits in a program's cache for the renderer to upload it.
class GpuProgramUniform {
 public:
  void set_upload_state(bool state) { upload_needed_ = state; }
  bool is_upload_needed() const { return upload_needed_; }

  /// The components of the value, matrix or array, packed, as the scalar that `type` names.
  template <typename Scalar>
  const Scalar* values() const {
    return reinterpret_cast<const Scalar*>(size_ <= kInlineSize ? inline_.data() : bytes_.data());
  }

  /// Takes a new value and marks the entry. Allocates only for a value larger than a 4x4 float matrix and larger
  /// than any before it.
  void store(GPU_SHADER_UNIFORM new_type, const void* components, std::size_t size, int new_count);

  /// As store() for `Size` floats that fit in the entry, except that a value equal to the one uploaded under the
  /// same type is left alone. The comparison starts from the last component, since a matrix that moves changes in its
  /// translation, which comes last. Inline, for it runs for every uniform of every object drawn.
  template <std::size_t Size>
  void store_floats_if_changed(GPU_SHADER_UNIFORM new_type, const float* components) {
    static_assert(Size * sizeof(float) <= kInlineSize);
    if (upload_count > 0 && type == new_type) {
      std::size_t left = Size;
      while (left > 0 && held_float(left - 1) == components[left - 1]) --left;
      if (left == 0) return;
    }
    std::memcpy(inline_.data(), components, Size * sizeof(float));
    size_ = Size * sizeof(float);
    type = new_type;
    count = 1;
    upload_needed_ = true;
  }

  int location = -1;  ///< Filled in by the renderer; -1 while unresolved or absent from the program.
  GPU_SHADER_UNIFORM type = GPU_SHADER_UNIFORM_1F;
  int count = 1;         ///< Elements of an array; 1 for every other kind.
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

  bool upload_needed_ = false;
  std::size_t size_ = 0;
  alignas(std::uint64_t) std::array<std::byte, kInlineSize> inline_{};  // values that fit, which are most
  std::vector<std::byte> bytes_;                                        // the others
};

}  // namespace tvc
