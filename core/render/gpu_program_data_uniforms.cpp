// The uniform values that wait in a program's record for the renderer to upload them.

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/render/gpu_program_data.h"
#include "core/render/renderer.h"
#include "core/render/shader_names.h"
#include "core/render/uniform_location_cache.h"

namespace tvc {
namespace {

constexpr std::size_t kMat3Size = 9;
constexpr std::size_t kMat4Size = 16;

std::string_view significant_part(const char* name) { return {name, strnlen(name, kMaxShaderNameLength)}; }

template <typename Scalar>
bool store(GpuProgramUniform* entry, GPU_SHADER_UNIFORM type, const Scalar* components, std::size_t size) {
  if (entry) entry->store(type, components, size * sizeof(Scalar), 1);
  return entry != nullptr;
}

template <typename Scalar>
bool store(GpuProgramUniform* entry, GPU_SHADER_UNIFORM type, std::initializer_list<Scalar> components) {
  return store(entry, type, components.begin(), components.size());
}

/// The keyed setters' form of GpuProgramData::store_floats().
template <std::size_t Size>
bool store_if_changed(GpuProgramUniform* entry, GPU_SHADER_UNIFORM type, const float* components) {
  if (entry) entry->store_floats_if_changed<Size>(type, components);
  return entry != nullptr;
}

bool is_array(const void* values, int count, int width) { return values && count >= 0 && width >= 1 && width <= 4; }

/// `family` is the type of width 1.
template <typename Scalar>
bool store_array(GpuProgramUniform* entry, GPU_SHADER_UNIFORM family, const Scalar* values, int count, int width) {
  const auto type = static_cast<GPU_SHADER_UNIFORM>(family + width - 1);
  if (entry) entry->store(type, values, sizeof(Scalar) * count * width, count);
  return entry != nullptr;
}

}  // namespace

GpuProgramUniform* GpuProgramData::get_new_uniform() {
  uniforms_optimized_ = false;
  return uniforms_.emplace_back(std::make_unique<GpuProgramUniform>()).get();
}

GpuProgramUniform* GpuProgramData::find_uniform(const char* name) const {
  const LockedUniforms locked = lock_uniforms();
  if (GpuProgramUniform* last = last_named(name)) return last;
  return name ? look_up_uniform(name) : nullptr;
}

GpuProgramUniform* GpuProgramData::look_up_uniform(const char* name) const {
  GpuProgramUniform* entry = cache_->named_entries.find(significant_part(name)).value_or(nullptr);
  if (entry) last_named_ = entry;
  return entry;
}

GpuProgramUniform* GpuProgramData::find_uniform_v2(std::uint64_t key) const {
  const LockedUniforms locked = lock_uniforms();
  const auto found = cache_->keyed_entries.find(key);
  return found == cache_->keyed_entries.end() ? nullptr : found->second;
}

GpuProgramUniform* GpuProgramData::look_up_or_add_named_entry(const char* name) {
  if (!name) return nullptr;
  if (GpuProgramUniform* found = look_up_uniform(name)) return found;
  GpuProgramUniform* entry = get_new_uniform();
  entry->name = significant_part(name);
  cache_->named_entries.set(entry->name, entry);
  last_named_ = entry;
  return entry;
}

GpuProgramUniform* GpuProgramData::keyed_entry(std::uint64_t key) {
  GpuProgramUniform*& entry = cache_->keyed_entries[key];
  if (!entry) {
    entry = get_new_uniform();
    entry->gpu_buffer_key = key;
  }
  return entry;
}

std::size_t GpuProgramData::get_num_uniforms() const { return lock_uniforms().get_num_uniforms(); }

bool GpuProgramData::need_bind_uniforms() {
  const LockedUniforms locked = lock_uniforms();
  for (const auto& entry : uniforms_) entry->set_upload_state(true);
  uniforms_optimized_ = false;
  return true;
}

void GpuProgramData::kill_uniforms() {
  const LockedUniforms locked = lock_uniforms();
  clear_all_uniform_caches();
  *cache_ = {};
  last_named_ = nullptr;
  uniforms_.clear();
  for (BuiltIn& built_in : built_ins_) built_in.entry = nullptr;
  for (GpuProgramStage& stage : stages) stage.num_subroutine_uniforms = 0;
  num_subroutine_uniforms_ = 0;
}

bool GpuProgramData::_are_uniforms_optimized() const { return lock_uniforms()._are_uniforms_optimized(); }

void GpuProgramData::_uniforms_optimization_ok() { lock_uniforms()._uniforms_optimization_ok(); }

void GpuProgramData::_uniforms_optimization_dirty() {
  const LockedUniforms locked = lock_uniforms();
  uniforms_optimized_ = false;
}

void GpuProgramData::Uniforms::_uniforms_optimization_ok() const {
  data_.uniforms_optimized_ = true;
  data_.wanted_when_optimized_ = 0;
  for (std::size_t i = 0; i < data_.built_ins_.size(); ++i) {
    const BuiltIn& built_in = data_.built_ins_[i];
    const bool wanted =
        built_in.name && !(data_.lacking_built_ins_ >> i & 1) && (!built_in.entry || built_in.entry->location >= 0);
    data_.wanted_when_optimized_ |= unsigned{wanted} << i;
  }
}

bool GpuProgramData::_check_uniforms_optimization() {
  const LockedUniforms locked = lock_uniforms();
  if (std::ranges::none_of(uniforms_, [](const auto& entry) { return entry->location == -1; })) {
    locked._uniforms_optimization_ok();
  } else {
    uniforms_optimized_ = false;
  }
  return uniforms_optimized_;
}

unsigned GpuProgramData::wanted_built_in_uniforms() const { return lock_uniforms().wanted_built_in_uniforms(); }

void GpuProgramData::link_for_upload(Renderer& renderer) {
  bool has_values = false;
  {
    const LockedUniforms locked = lock_uniforms();
    has_values = !uniforms_.empty() || locked.wanted_built_in_uniforms() != 0;
  }
  if (has_values) renderer.gpu_program_link(this);
}

void GpuProgramData::set_first_built_in_uniform(BuiltInUniform uniform, const float* values) {
  BuiltIn& built_in = built_ins_[static_cast<std::size_t>(uniform)];
  if (!built_in.name) return;
  built_in.entry = named_entry(built_in.name->c_str());
  uniforms_held_by_caller().set_built_in_uniform(uniform, values);
}

bool GpuProgramData::set_uniform_subroutine(GPU_SHADER_TYPE stage, const char* uniform_name,
                                            const char* subroutine_name) {
  if (!uniform_name || !subroutine_name || static_cast<std::size_t>(stage) >= kNumSubroutineStages) return false;
  const LockedUniforms locked = lock_uniforms();
  GpuProgramUniform* entry = named_entry(uniform_name);
  if (entry->type == GPU_SHADER_UNIFORM_NONE) {
    entry->type = GPU_SHADER_UNIFORM_SUBROUTINE;
    entry->subroutine_stage = stage;
    ++stages[stage].num_subroutine_uniforms;
    ++num_subroutine_uniforms_;
  } else if (entry->subroutine_name == significant_part(subroutine_name)) {
    return true;
  }
  entry->subroutine_name = significant_part(subroutine_name);
  entry->set_upload_state(true);
  uniforms_optimized_ = false;
  return true;
}

bool GpuProgramData::set_uniform_1i(const char* name, int x) {
  const LockedUniforms locked = lock_uniforms();
  return store(named_entry(name), GPU_SHADER_UNIFORM_1I, {x});
}

bool GpuProgramData::set_uniform_2i(const char* name, int x, int y) {
  const LockedUniforms locked = lock_uniforms();
  return store(named_entry(name), GPU_SHADER_UNIFORM_2I, {x, y});
}

bool GpuProgramData::set_uniform_3i(const char* name, int x, int y, int z) {
  const LockedUniforms locked = lock_uniforms();
  return store(named_entry(name), GPU_SHADER_UNIFORM_3I, {x, y, z});
}

bool GpuProgramData::set_uniform_4i(const char* name, int x, int y, int z, int w) {
  const LockedUniforms locked = lock_uniforms();
  return store(named_entry(name), GPU_SHADER_UNIFORM_4I, {x, y, z, w});
}

bool GpuProgramData::set_uniform_1ui(const char* name, unsigned x) {
  const LockedUniforms locked = lock_uniforms();
  return store(named_entry(name), GPU_SHADER_UNIFORM_1UI, {x});
}

bool GpuProgramData::set_uniform_2ui(const char* name, unsigned x, unsigned y) {
  const LockedUniforms locked = lock_uniforms();
  return store(named_entry(name), GPU_SHADER_UNIFORM_2UI, {x, y});
}

bool GpuProgramData::set_uniform_3ui(const char* name, unsigned x, unsigned y, unsigned z) {
  const LockedUniforms locked = lock_uniforms();
  return store(named_entry(name), GPU_SHADER_UNIFORM_3UI, {x, y, z});
}

bool GpuProgramData::set_uniform_4ui(const char* name, unsigned x, unsigned y, unsigned z, unsigned w) {
  const LockedUniforms locked = lock_uniforms();
  return store(named_entry(name), GPU_SHADER_UNIFORM_4UI, {x, y, z, w});
}

bool GpuProgramData::set_uniform_1d(const char* name, double x) {
  const LockedUniforms locked = lock_uniforms();
  return store(named_entry(name), GPU_SHADER_UNIFORM_1D, {x});
}

bool GpuProgramData::set_uniform_2d(const char* name, double x, double y) {
  const LockedUniforms locked = lock_uniforms();
  return store(named_entry(name), GPU_SHADER_UNIFORM_2D, {x, y});
}

bool GpuProgramData::set_uniform_3d(const char* name, double x, double y, double z) {
  const LockedUniforms locked = lock_uniforms();
  return store(named_entry(name), GPU_SHADER_UNIFORM_3D, {x, y, z});
}

bool GpuProgramData::set_uniform_4d(const char* name, double x, double y, double z, double w) {
  const LockedUniforms locked = lock_uniforms();
  return store(named_entry(name), GPU_SHADER_UNIFORM_4D, {x, y, z, w});
}

bool GpuProgramData::set_uniform_1ui64(const char* name, std::uint64_t value) {
  const LockedUniforms locked = lock_uniforms();
  return store(named_entry(name), GPU_SHADER_UNIFORM_1UI64, {value});
}

bool GpuProgramData::set_uniform_3x3f(const char* name, const float* matrix) {
  const LockedUniforms locked = lock_uniforms();
  return matrix && store(named_entry(name), GPU_SHADER_UNIFORM_3X3F, matrix, kMat3Size);
}

bool GpuProgramData::set_uniform_4x4f(const char* name, const float* matrix) {
  return matrix && store_floats<kMat4Size>(name, GPU_SHADER_UNIFORM_4X4F, matrix);
}

bool GpuProgramData::set_uniform_3x3d(const char* name, const double* matrix) {
  const LockedUniforms locked = lock_uniforms();
  return matrix && store(named_entry(name), GPU_SHADER_UNIFORM_3X3D, matrix, kMat3Size);
}

bool GpuProgramData::set_uniform_4x4d(const char* name, const double* matrix) {
  const LockedUniforms locked = lock_uniforms();
  return matrix && store(named_entry(name), GPU_SHADER_UNIFORM_4X4D, matrix, kMat4Size);
}

bool GpuProgramData::_set_uniform_iv(const char* name, const int* values, int count, int width) {
  const LockedUniforms locked = lock_uniforms();
  return is_array(values, count, width) && store_array(named_entry(name), GPU_SHADER_UNIFORM_1IV, values, count, width);
}

bool GpuProgramData::_set_uniform_fv(const char* name, const float* values, int count, int width) {
  const LockedUniforms locked = lock_uniforms();
  return is_array(values, count, width) && store_array(named_entry(name), GPU_SHADER_UNIFORM_1FV, values, count, width);
}

bool GpuProgramData::_set_uniform_dv(const char* name, const double* values, int count, int width) {
  const LockedUniforms locked = lock_uniforms();
  return is_array(values, count, width) && store_array(named_entry(name), GPU_SHADER_UNIFORM_1DV, values, count, width);
}

bool GpuProgramData::_set_uniform_ui64v(const char* name, const std::uint64_t* values, int count, int width) {
  const LockedUniforms locked = lock_uniforms();
  return is_array(values, count, width) &&
         store_array(named_entry(name), GPU_SHADER_UNIFORM_1UI64V, values, count, width);
}

bool GpuProgramData::gpu_buffer_set_uniform_1i(std::uint64_t key, int x) {
  const LockedUniforms locked = lock_uniforms();
  return store(keyed_entry(key), GPU_SHADER_UNIFORM_1I, {x});
}

bool GpuProgramData::gpu_buffer_set_uniform_1f(std::uint64_t key, float x) {
  const LockedUniforms locked = lock_uniforms();
  return store_if_changed<1>(keyed_entry(key), GPU_SHADER_UNIFORM_1F, &x);
}

bool GpuProgramData::gpu_buffer_set_uniform_4f(std::uint64_t key, float x, float y, float z, float w) {
  const float values[] = {x, y, z, w};
  const LockedUniforms locked = lock_uniforms();
  return store_if_changed<std::size(values)>(keyed_entry(key), GPU_SHADER_UNIFORM_4F, values);
}

bool GpuProgramData::gpu_buffer_set_uniform_4x4f(std::uint64_t key, const float* matrix) {
  const LockedUniforms locked = lock_uniforms();
  return matrix && store_if_changed<kMat4Size>(keyed_entry(key), GPU_SHADER_UNIFORM_4X4F, matrix);
}

}  // namespace tvc
