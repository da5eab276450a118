#include "core/render/gpu_program_uniform.h"

#include <algorithm>

namespace tvc {
namespace {

/// The kinds that share one way of holding their value, by the first of them, and how many components an element of
/// each has.
struct Holding {
  GPU_SHADER_UNIFORM family;
  int width;
  std::size_t scalar_size;
  bool array;
};

Holding holding_of(GPU_SHADER_UNIFORM type) {
  const auto in = [type](GPU_SHADER_UNIFORM first, GPU_SHADER_UNIFORM last) { return type >= first && type <= last; };
  const auto family = [type](GPU_SHADER_UNIFORM first, std::size_t scalar_size, bool array) {
    return Holding{first, type - first + 1, scalar_size, array};
  };
  if (in(GPU_SHADER_UNIFORM_1I, GPU_SHADER_UNIFORM_4I)) return family(GPU_SHADER_UNIFORM_1I, sizeof(int), false);
  if (in(GPU_SHADER_UNIFORM_1IV, GPU_SHADER_UNIFORM_4IV)) return family(GPU_SHADER_UNIFORM_1IV, sizeof(int), true);
  if (in(GPU_SHADER_UNIFORM_1F, GPU_SHADER_UNIFORM_4F)) return family(GPU_SHADER_UNIFORM_1F, sizeof(float), false);
  if (in(GPU_SHADER_UNIFORM_1FV, GPU_SHADER_UNIFORM_4FV)) return family(GPU_SHADER_UNIFORM_1FV, sizeof(float), true);
  if (in(GPU_SHADER_UNIFORM_1D, GPU_SHADER_UNIFORM_4D)) return family(GPU_SHADER_UNIFORM_1D, sizeof(double), false);
  if (in(GPU_SHADER_UNIFORM_1DV, GPU_SHADER_UNIFORM_4DV)) return family(GPU_SHADER_UNIFORM_1DV, sizeof(double), true);
  if (in(GPU_SHADER_UNIFORM_1UI, GPU_SHADER_UNIFORM_4UI))
    return family(GPU_SHADER_UNIFORM_1UI, sizeof(unsigned), false);
  if (in(GPU_SHADER_UNIFORM_1UI64V, GPU_SHADER_UNIFORM_4UI64V))
    return family(GPU_SHADER_UNIFORM_1UI64V, sizeof(std::uint64_t), true);
  return {type, 1, 0, false};  // held alone: matrices, a handle, a subroutine choice
}

}  // namespace

bool GpuProgramUniform::take_other_kind(GPU_SHADER_UNIFORM new_type, const void* components, std::size_t size,
                                        int& new_count) {
  upload_needed_ = true;
  if (type == GPU_SHADER_UNIFORM_NONE) {
    type = new_type;
    return true;
  }
  const Holding own = holding_of(type), other = holding_of(new_type);
  if (own.family != other.family || own.scalar_size == 0) return false;
  if (own.array) {
    // The array is replaced, and the entry's own width reads no element beyond it.
    new_count = std::min<int>(new_count, static_cast<int>(size / (own.scalar_size * own.width)));
    return true;
  }
  // A vector of another width writes its leading components over the entry's own.
  std::memcpy(inline_.data(), components, size);
  size_ = std::max(size, size_);
  return false;
}

}  // namespace tvc
