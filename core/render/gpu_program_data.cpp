// A program's names, texts and attributes, and the locations that the driver has answered.

#include "core/render/gpu_program_data.h"

#include <climits>

#include "core/node/node.h"
#include "core/render/shader_names.h"
#include "core/render/uniform_location_cache.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

constexpr std::size_t kMaxEntryPointLength = 127;

constexpr const char* kStageNames[kNumShaderStages] = {
    "Vertex",
    "Pixel",
    "Geometry",
    "Tessellation control",
    "Tessellation evaluation",
    "Compute",
    "Mesh",
    "Task",
    "RayGen",
    "AnyHit",
    "ClosestHit",
    "Miss",
    "Intersection",
    "",
    "Direct3D effect",
};

constexpr const char* kDirect3dEntryPoints[] = {"VS", "PS", "GS", "HS", "DS"};

/// By BuiltInUniform.
constexpr const char* kBuiltInUniformNames[kNumBuiltInUniforms] = {
    "tve3d_ModelMatrix",     "tve3d_ViewMatrix",           "tve3d_ProjectionMatrix",
    "tve3d_ModelViewMatrix", "tve3d_ViewProjectionMatrix", "tve3d_ModelViewProjectionMatrix",
    "tve3d_Viewport",
};

const char* text_or_null(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

bool set_log(std::string& log, const char* text, std::size_t length) {
  const std::string_view given = text ? std::string_view(text, length) : "";
  log = given.substr(0, given.find('\0'));
  return !given.empty();
}

}  // namespace

GpuProgramData::GpuProgramData() : cache_(std::make_unique<UniformLocationCache>()) {
  for (std::size_t i = 0; i < kNumBuiltInUniforms; ++i) built_ins_[i].name = kBuiltInUniformNames[i];
  built_in_names_changed();
  init_default_vertex_attribs(true);
}

GpuProgramData::~GpuProgramData() = default;

void GpuProgramData::free_data() {
  for (GpuProgramStage& stage : stages) {
    stage.source.clear();
    stage.info_log.clear();
    stage.entry_point.clear();
  }
  {
    const auto held = lock_link();
    link_log_.clear();
  }
  const LockedUniforms locked = lock_uniforms();
  built_ins_ = {};
  built_in_names_changed();
}

void GpuProgramData::set_gpu_program_name(const char* name) {
  if (!utils::is_empty(name)) name_ = utils::view(name).substr(0, Node::kMaxNameLength);
}

const char* GpuProgramData::shader_type_to_string(GPU_SHADER_TYPE stage) {
  return stage >= 0 && stage < kNumShaderStages ? kStageNames[stage] : "";
}

bool GpuProgramData::set_shader_info_log(GPU_SHADER_TYPE stage, const char* text, std::size_t length) {
  return get_stage(stage) && set_log(stages[stage].info_log, text, length);
}

bool GpuProgramData::set_info_log(const char* text, std::size_t length) { return set_log(link_log_, text, length); }

const char* GpuProgramData::get_shader_info_log(GPU_SHADER_TYPE stage) {
  return get_stage(stage) ? text_or_null(stages[stage].info_log) : nullptr;
}

const char* GpuProgramData::get_info_log() const { return text_or_null(link_log_); }

const char* GpuProgramData::get_shader_source_code(GPU_SHADER_TYPE stage) {
  return get_stage(stage) ? text_or_null(stages[stage].source) : nullptr;
}

void GpuProgramData::set_entry_point_name(GPU_SHADER_TYPE stage, const char* name) {
  if (get_stage(stage)) stages[stage].entry_point = utils::view(name);
}

const char* GpuProgramData::get_entry_point_name(GPU_SHADER_TYPE stage) {
  return get_stage(stage) ? text_or_null(stages[stage].entry_point) : nullptr;
}

const char* GpuProgramData::d3d11_get_entry_point_name(GPU_SHADER_TYPE stage) {
  if (const char* name = get_entry_point_name(stage)) return name;
  return static_cast<std::size_t>(stage) < std::size(kDirect3dEntryPoints) ? kDirect3dEntryPoints[stage] : "main";
}

void* GpuProgramData::d3d11_get_shader_ptr(GPU_SHADER_TYPE stage) const {
  return static_cast<std::size_t>(stage) < d3d11_shaders.size() ? d3d11_shaders[stage] : nullptr;
}

int GpuProgramData::add_vulkan_module(GPU_SHADER_TYPE stage, std::uint64_t module, const char* entry_point) {
  if (vulkan_modules.size() == kMaxVulkanModules) return -1;
  GpuProgramVkShaderModule& added = vulkan_modules.emplace_back();
  added.stage = stage;
  added.module = module;
  if (!utils::is_empty(entry_point)) added.entry_point = utils::view(entry_point).substr(0, kMaxEntryPointLength);
  return static_cast<int>(vulkan_modules.size());
}

bool GpuProgramData::is_vulkan_module_valid(std::size_t index) const {
  return index < vulkan_modules.size() && vulkan_modules[index].module != 0;
}

bool GpuProgramData::vertex_attribs_changed() {
  linked.store(false, std::memory_order_relaxed);
  attrib_binding_pending = true;
  return true;
}

bool GpuProgramData::init_default_vertex_attribs(bool with_builtins) {
  const auto held = lock_link();
  for (std::size_t i = 0; i < vertex_attribs_.size(); ++i) {
    const bool built_in = with_builtins && i < std::size(kBuiltInAttribNames);
    vertex_attribs_[i] = {static_cast<int>(i), built_in ? kBuiltInAttribNames[i] : numbered_attrib_name(i)};
  }
  return vertex_attribs_changed();
}

bool GpuProgramData::set_vertex_attrib(const char* name, int index) {
  if (static_cast<std::size_t>(index) >= vertex_attribs_.size() || utils::is_empty(name)) return false;
  const auto held = lock_link();
  vertex_attribs_[index] = {index, std::string(utils::view(name).substr(0, kMaxShaderNameLength))};
  return vertex_attribs_changed();
}

bool GpuProgramData::set_vertex_attrib_name(std::size_t index, const char* name) {
  if (index >= vertex_attribs_.size() || utils::is_empty(name)) return false;
  const auto held = lock_link();
  vertex_attribs_[index].name = utils::view(name).substr(0, kMaxShaderNameLength);
  return vertex_attribs_changed();
}

bool GpuProgramData::set_vertex_attrib_location(std::size_t index, int location) {
  if (index >= vertex_attribs_.size()) return false;
  const auto held = lock_link();
  vertex_attribs_[index].location = location;
  return vertex_attribs_changed();
}

bool GpuProgramData::clear_vertex_attribs() {
  const auto held = lock_link();
  vertex_attribs_ = {};
  return vertex_attribs_changed();
}

const char* GpuProgramData::get_vertex_attrib_name(std::size_t index) const {
  return index < vertex_attribs_.size() ? vertex_attribs_[index].name.c_str() : nullptr;
}

int GpuProgramData::get_vertex_attrib_location(std::size_t index) const {
  return index < vertex_attribs_.size() ? vertex_attribs_[index].location : -1;
}

void GpuProgramData::set_built_in_uniform_name(BuiltInUniform uniform, const char* name) {
  const LockedUniforms locked = lock_uniforms();
  built_ins_[static_cast<std::size_t>(uniform)] = name ? BuiltIn{name} : BuiltIn{};
  built_in_names_changed();
}

void GpuProgramData::built_in_names_changed() {
  const Uniforms uniforms = uniforms_held_by_caller();
  named_built_ins_ = lacking_built_ins_ = 0;
  for (std::size_t i = 0; i < built_ins_.size(); ++i) {
    const std::optional<std::string>& name = built_ins_[i].name;
    named_built_ins_ |= unsigned{name.has_value()} << i;
    lacking_built_ins_ |= unsigned{name && uniforms.find_uniform_location(*name).value_or(0) < 0} << i;
  }
  if (uniforms_optimized_) uniforms._uniforms_optimization_ok();
}

const char* GpuProgramData::Uniforms::get_built_in_uniform_name(BuiltInUniform uniform) const {
  const auto& name = data_.built_ins_[static_cast<std::size_t>(uniform)].name;
  return name ? name->c_str() : nullptr;
}

const char* GpuProgramData::get_built_in_uniform_name(BuiltInUniform uniform) const {
  return lock_uniforms().get_built_in_uniform_name(uniform);
}

std::optional<int> GpuProgramData::Uniforms::find_uniform_location(std::string_view name) const {
  return data_.cache_->uniform_locations.find(name);
}

std::optional<int> GpuProgramData::find_uniform_location(std::string_view name) const {
  return lock_uniforms().find_uniform_location(name);
}

int GpuProgramData::_get_uniform_location_from_cache(const char* name) const {
  return find_uniform_location(utils::view(name)).value_or(-1);
}

void GpuProgramData::Uniforms::_update_uniform_location_cache(const char* name, int location) const {
  if (!name) return;
  data_.cache_->uniform_locations.set(name, location);
  for (std::size_t i = 0; i < data_.built_ins_.size(); ++i) {
    if (data_.built_ins_[i].name != name) continue;
    data_.lacking_built_ins_ &= ~(1u << i);
    data_.lacking_built_ins_ |= unsigned{location < 0} << i;
  }
}

void GpuProgramData::_update_uniform_location_cache(const char* name, int location) {
  lock_uniforms()._update_uniform_location_cache(name, location);
}

void GpuProgramData::_clear_uniform_location_cache() {
  const LockedUniforms locked = lock_uniforms();
  clear_uniform_location_cache();
}

void GpuProgramData::clear_uniform_location_cache() {
  cache_->uniform_locations.clear();
  lacking_built_ins_ = 0;
  uniforms_optimized_ = false;
}

std::optional<int> GpuProgramData::Uniforms::find_uniform_subroutine_location(std::string_view name) const {
  return data_.cache_->subroutine_uniform_locations.find(name);
}

std::optional<int> GpuProgramData::find_uniform_subroutine_location(std::string_view name) const {
  return lock_uniforms().find_uniform_subroutine_location(name);
}

int GpuProgramData::_get_uniform_subroutine_location_from_cache(const char* name) const {
  return find_uniform_subroutine_location(utils::view(name)).value_or(-1);
}

void GpuProgramData::Uniforms::_update_uniform_subroutine_location_cache(const char* name, int location) const {
  if (name) data_.cache_->subroutine_uniform_locations.set(name, location);
}

void GpuProgramData::_update_uniform_subroutine_location_cache(const char* name, int location) {
  lock_uniforms()._update_uniform_subroutine_location_cache(name, location);
}

void GpuProgramData::_clear_uniform_subroutine_location_cache() {
  const LockedUniforms locked = lock_uniforms();
  cache_->subroutine_uniform_locations.clear();
  uniforms_optimized_ = false;
}

std::optional<unsigned> GpuProgramData::Uniforms::find_subroutine_index(std::string_view name) const {
  return data_.cache_->subroutine_indices.find(name);
}

std::optional<unsigned> GpuProgramData::find_subroutine_index(std::string_view name) const {
  return lock_uniforms().find_subroutine_index(name);
}

unsigned GpuProgramData::_get_subroutine_index_from_cache(const char* name) const {
  return find_subroutine_index(utils::view(name)).value_or(UINT_MAX);
}

void GpuProgramData::Uniforms::_update_subroutine_index_cache(const char* name, unsigned index) const {
  if (name) data_.cache_->subroutine_indices.set(name, index);
}

void GpuProgramData::_update_subroutine_index_cache(const char* name, unsigned index) {
  lock_uniforms()._update_subroutine_index_cache(name, index);
}

void GpuProgramData::_clear_subroutine_index_cache() {
  const LockedUniforms locked = lock_uniforms();
  cache_->subroutine_indices.clear();
  uniforms_optimized_ = false;
}

void GpuProgramData::_clear_all_uniform_caches() {
  const LockedUniforms locked = lock_uniforms();
  clear_all_uniform_caches();
}

void GpuProgramData::Uniforms::_relinked() const {
  data_.clear_all_uniform_caches();
  for (const auto& entry : data_.uniforms_) entry->set_upload_state(true);
}

void GpuProgramData::clear_all_uniform_caches() {
  clear_uniform_location_cache();
  cache_->subroutine_uniform_locations.clear();
  cache_->subroutine_indices.clear();
  for (GpuProgramStage& stage : stages) stage.subroutine_indices.clear();
}

}  // namespace tvc
