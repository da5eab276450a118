#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/render/shader_check/shader_check.h"

#include "core/render/gpu_program_uniform.h"
#include "core/render/renderer_types.h"
#include "core/render/shader_names.h"
#include "core/runtime/thread.h"

namespace tvc {

class Renderer;

/// The stages from vertex to task, which have a marker in combined shader text and a version line.
inline constexpr std::size_t kNumGlslStages = 8;
inline constexpr std::size_t kNumSubroutineStages = 13;
inline constexpr std::size_t kMaxProgramVertexAttribs = 16;
inline constexpr std::size_t kMaxVulkanModules = 128;

/// The uniforms that objects send by themselves before they are drawn.
enum class BuiltInUniform { kModel, kView, kProjection, kModelView, kViewProjection, kModelViewProjection, kViewport };
inline constexpr std::size_t kNumBuiltInUniforms = 7;

struct GpuProgramVertexAttrib {
  int location = -1;
  std::string name;
};

struct GpuProgramVkShaderModule {
  void reset() { *this = GpuProgramVkShaderModule(); }

  int stage = -1;            ///< A GPU_SHADER_TYPE.
  std::uint64_t module = 0;  ///< The VkShaderModule; 0 for none.
  std::string entry_point = "main";
};

/// What a program knows about one of its stages. An empty text means that there is none.
struct GpuProgramStage {
  bool loaded = false;
  /// Set by a renderer that refused the stage's last module before its driver saw it; the info log says why, in one
  /// line.
  bool refused = false;
  std::atomic<unsigned> shader_object = 0;  ///< The renderer's shader object; link state (see GpuProgramData).
  std::string source;                       ///< The last text that compiled, without its version line.
  std::string info_log;
  std::string entry_point;
  std::string version_line;  ///< Put before every text of the stage; ends in a newline.
  /// What the stage's shader object declares, as the rules read it, for a link to hold against the stages beside
  /// it; nothing where it was not read. Guarded by the link lock.
  std::optional<spirv::EntryPoint> description;
  /// What the driver was given for the shader object: the text that it compiled, or the SPIR-V module (`spirv_code`),
  /// for the driver's own judge of the program's link. Guarded by the link lock.
  std::string driver_code;
  bool spirv_code = false;
  // These two belong to the uniform state and are guarded by the record's uniform lock (see GpuProgramData).
  std::size_t num_subroutine_uniforms = 0;
  /// The chosen subroutine for each subroutine-uniform location. The renderer sizes it for the stage's locations.
  std::vector<unsigned> subroutine_indices;
};

/// The record that a GpuProgram shares with the renderers: stage texts and logs, attribute and built-in names, the
/// locations that the driver has answered, and the uniform values that wait for upload.
/// Operations give false or null for a stage outside 0 to 14.
///
/// The record is reached by more than one thread: the window's own, which links, stores and uploads, a script thread
/// started for the window, which finds the window's programs and may draw with them in a worker context, and a second
/// window, which draws with the objects of the first. Two locks of the record's own guard what they share.
///
/// The link lock (lock_link()) guards the program object and its link state: `program_object`, the stages' shader
/// objects, `linked`, the attribute flags (`vertex_stage_from_spirv`, the `*_pending` flags), the vertex attributes
/// and the link log. Every write of them takes it, so that one thread at a time links, and a thread that finds the
/// program unlinked links it, or waits for another to finish and finds it linked. What is read without it is atomic:
/// `linked` is set with release ordering only once a link has settled all the rest, so that a reader that finds it
/// set (with acquire ordering, as a draw does) costs one load and sees what that link settled; uploads read
/// `program_object` and the shader objects under the uniform lock alone. A draw reads `lowest_pixel_output` and sets
/// `unreached_outputs_reported` without either lock, so both are atomic, as a relink by another thread may change them
/// under it. `bound` and the generic-attributes flag, which a script may set as well, are atomic flags that no lock
/// guards.
///
/// The uniform lock (lock_uniforms()) guards the uniform state: the entries and their values, the location caches,
/// the built-in uniforms' names, entries and flags, the optimised flag, the stages' subroutine choices. Every access
/// takes it: the public members below take it themselves, and code that does several things at once (a draw: its
/// automatic values and their upload) holds it through lock_uniforms(). A link holds it around the driver's link and
/// the forgetting of the old locations, so that an upload sends its values either to the previous link with that
/// link's locations or to the new one with the new locations.
///
/// The link lock is taken before the uniform lock, never while it is held. Nothing that takes another lock is called
/// while the uniform lock is held, so that it nests inside any other: a program is linked, which writes to the log,
/// before it is taken (lock_uniforms_for_upload()), and an upload or a value sent at once calls only the driver under
/// it. A driver with a debug callback writes its messages to the log from inside such a call, so the log's trace
/// callbacks must not set uniforms, nor link or change a program. Neither lock covers what the driver does between an
/// upload and the draw that follows it: values that two windows send to one program object meet there, and a relink by
/// another thread in between gives the draw the new link's initial values.
class GpuProgramData {
 public:
  class Uniforms;
  class LockedUniforms;

  GpuProgramData();
  GpuProgramData(const GpuProgramData&) = delete;
  GpuProgramData& operator=(const GpuProgramData&) = delete;
  ~GpuProgramData();

  /// Releases the stage texts, the logs, the entry-point names and the built-in uniform names.
  void free_data();

  /// Keeps 127 characters; a null or empty name is ignored.
  void set_gpu_program_name(const char* name);
  const char* get_gpu_program_name() const { return name_.c_str(); }
  void set_gpu_program_id(int id) { program_id_ = id; }
  int get_gpu_program_id() const { return program_id_; }

  /// The thread that made the record or, later, the renderer's program object.
  void update_thread() { thread_.update(); }
  bool check_thread() const { return thread_ == Thread(); }
  const Thread& get_thread() const { return thread_; }
  const Thread* get_thread_ptr() const { return &thread_; }

  // Stages

  GpuProgramStage* get_stage(GPU_SHADER_TYPE stage) {
    return static_cast<std::size_t>(stage) < stages.size() ? &stages[stage] : nullptr;
  }
  /// "Vertex", "Pixel" and so on; empty for a number that is no stage.
  static const char* shader_type_to_string(GPU_SHADER_TYPE stage);
  /// Store `length` bytes as a stage's compiler log or as the link log. No text clears the log and gives false.
  bool set_shader_info_log(GPU_SHADER_TYPE stage, const char* text, std::size_t length);
  /// The link log is the linker's: it is read and written under the link lock.
  bool set_info_log(const char* text, std::size_t length);
  /// The getters give null where there is no text.
  const char* get_shader_info_log(GPU_SHADER_TYPE stage);
  const char* get_info_log() const;
  const char* get_shader_source_code(GPU_SHADER_TYPE stage);
  void set_entry_point_name(GPU_SHADER_TYPE stage, const char* name);
  const char* get_entry_point_name(GPU_SHADER_TYPE stage);
  void d3d11_set_entry_point_name(GPU_SHADER_TYPE stage, const char* name) { set_entry_point_name(stage, name); }
  /// The stored name, or Direct3D's usual one for the stage.
  const char* d3d11_get_entry_point_name(GPU_SHADER_TYPE stage);
  void* d3d11_get_shader_ptr(GPU_SHADER_TYPE stage) const;

  /// Records a module and gives the number now held; -1 when there are 128 already.
  int add_vulkan_module(GPU_SHADER_TYPE stage, std::uint64_t module, const char* entry_point);
  bool is_vulkan_module_valid(std::size_t index) const;

  // Vertex attributes 0 to 15. Every change takes the link lock, clears `linked` and sets `attrib_binding_pending`.
  // The getters are for the holder of the link lock, or for a caller that no other thread changes them under.

  /// Names them "tve3d_Attrib<n>"; `with_builtins` gives the first nine their usual names ("tve3d_Position" ...).
  bool init_default_vertex_attribs(bool with_builtins);
  bool set_vertex_attrib(const char* name, int index);
  bool set_vertex_attrib_name(std::size_t index, const char* name);
  bool set_vertex_attrib_location(std::size_t index, int location);
  bool clear_vertex_attribs();
  const char* get_vertex_attrib_name(std::size_t index) const;
  int get_vertex_attrib_location(std::size_t index) const;
  /// Whether the program reads generic attributes rather than the fixed inputs of OpenGL 2.
  void set_use_generic_vertex_attribs_state(bool state) { generic_attribs_.store(state, std::memory_order_relaxed); }
  bool get_use_generic_vertex_attribs_state() const { return generic_attribs_.load(std::memory_order_relaxed); }

  // Built-in uniforms. One whose name is null is not sent. Their values are stored through lock_uniforms().

  void set_built_in_uniform_name(BuiltInUniform uniform, const char* name);
  /// The name stays where it is until it is set again or the record's data is freed.
  const char* get_built_in_uniform_name(BuiltInUniform uniform) const;
  /// False when the uniform has no name or the linked program is known to lack it, so that its value need not be
  /// computed.
  bool wants_built_in_uniform(BuiltInUniform uniform) const {
    return wanted_built_in_uniforms() & built_in_uniform_bit(uniform);
  }
  /// The same for all of them at once, a bit for each: built_in_uniform_bit().
  unsigned wanted_built_in_uniforms() const;
  static constexpr unsigned built_in_uniform_bit(BuiltInUniform uniform) {
    return 1u << static_cast<unsigned>(uniform);
  }

  void set_model_matrix_uniform_name(const char* name) { set_built_in_uniform_name(BuiltInUniform::kModel, name); }
  const char* get_model_matrix_uniform_name() const { return get_built_in_uniform_name(BuiltInUniform::kModel); }
  void set_view_matrix_uniform_name(const char* name) { set_built_in_uniform_name(BuiltInUniform::kView, name); }
  const char* get_view_matrix_uniform_name() const { return get_built_in_uniform_name(BuiltInUniform::kView); }
  void set_projection_matrix_uniform_name(const char* name) {
    set_built_in_uniform_name(BuiltInUniform::kProjection, name);
  }
  const char* get_projection_matrix_uniform_name() const {
    return get_built_in_uniform_name(BuiltInUniform::kProjection);
  }
  void set_model_view_matrix_uniform_name(const char* name) {
    set_built_in_uniform_name(BuiltInUniform::kModelView, name);
  }
  const char* get_model_view_matrix_uniform_name() const {
    return get_built_in_uniform_name(BuiltInUniform::kModelView);
  }
  void set_view_projection_matrix_uniform_name(const char* name) {
    set_built_in_uniform_name(BuiltInUniform::kViewProjection, name);
  }
  const char* get_view_projection_matrix_uniform_name() const {
    return get_built_in_uniform_name(BuiltInUniform::kViewProjection);
  }
  void set_model_view_projection_matrix_uniform_name(const char* name) {
    set_built_in_uniform_name(BuiltInUniform::kModelViewProjection, name);
  }
  const char* get_model_view_projection_matrix_uniform_name() const {
    return get_built_in_uniform_name(BuiltInUniform::kModelViewProjection);
  }
  void set_viewport_uniform_name(const char* name) { set_built_in_uniform_name(BuiltInUniform::kViewport, name); }
  const char* get_viewport_uniform_name() const { return get_built_in_uniform_name(BuiltInUniform::kViewport); }

  // The driver's answers for the linked program, by name. The find_ forms tell a name that was never asked for
  // from one that the driver does not know; the _get_ forms give -1 for both. No look-up allocates.

  std::optional<int> find_uniform_location(std::string_view name) const;
  std::optional<int> find_uniform_subroutine_location(std::string_view name) const;
  std::optional<unsigned> find_subroutine_index(std::string_view name) const;
  int _get_uniform_location_from_cache(const char* name) const;
  int _get_uniform_subroutine_location_from_cache(const char* name) const;
  unsigned _get_subroutine_index_from_cache(const char* name) const;
  void _update_uniform_location_cache(const char* name, int location);
  void _update_uniform_subroutine_location_cache(const char* name, int location);
  void _update_subroutine_index_cache(const char* name, unsigned index);
  /// Each also clears the optimised flag.
  void _clear_uniform_location_cache();
  void _clear_uniform_subroutine_location_cache();
  void _clear_subroutine_index_cache();
  /// For a relinked program: the three above, and the stages' subroutine index arrays.
  void _clear_all_uniform_caches();

  // Cached uniform values. A setter marks the entry for upload, except that floats and 4x4 float matrices equal to
  // what was uploaded are left alone; the first value gives a new entry its kind for good (see GpuProgramUniform).
  // Names count up to 63 characters. False for a null name, null values or a negative count.

  bool set_uniform_1i(const char* name, int x);
  bool set_uniform_2i(const char* name, int x, int y);
  bool set_uniform_3i(const char* name, int x, int y, int z);
  bool set_uniform_4i(const char* name, int x, int y, int z, int w);
  bool set_uniform_1ui(const char* name, unsigned x);
  bool set_uniform_2ui(const char* name, unsigned x, unsigned y);
  bool set_uniform_3ui(const char* name, unsigned x, unsigned y, unsigned z);
  bool set_uniform_4ui(const char* name, unsigned x, unsigned y, unsigned z, unsigned w);
  // Inline, as scripts set them for every object that they draw.
  bool set_uniform_1f(const char* name, float x);
  bool set_uniform_2f(const char* name, float x, float y);
  bool set_uniform_3f(const char* name, float x, float y, float z);
  bool set_uniform_4f(const char* name, float x, float y, float z, float w);
  bool set_uniform_1d(const char* name, double x);
  bool set_uniform_2d(const char* name, double x, double y);
  bool set_uniform_3d(const char* name, double x, double y, double z);
  bool set_uniform_4d(const char* name, double x, double y, double z, double w);
  bool set_uniform_1ui64(const char* name, std::uint64_t value);
  bool set_uniform_3x3f(const char* name, const float* matrix);
  bool set_uniform_4x4f(const char* name, const float* matrix);
  bool set_uniform_3x3d(const char* name, const double* matrix);
  bool set_uniform_4x4d(const char* name, const double* matrix);

  /// Arrays of `count` elements of `width` (1 to 4) components.
  bool _set_uniform_iv(const char* name, const int* values, int count, int width);
  bool _set_uniform_fv(const char* name, const float* values, int count, int width);
  bool _set_uniform_dv(const char* name, const double* values, int count, int width);
  bool _set_uniform_ui64v(const char* name, const std::uint64_t* values, int count, int width);
  bool set_uniform_1iv(const char* name, const int* v, int count) { return _set_uniform_iv(name, v, count, 1); }
  bool set_uniform_2iv(const char* name, const int* v, int count) { return _set_uniform_iv(name, v, count, 2); }
  bool set_uniform_3iv(const char* name, const int* v, int count) { return _set_uniform_iv(name, v, count, 3); }
  bool set_uniform_4iv(const char* name, const int* v, int count) { return _set_uniform_iv(name, v, count, 4); }
  bool set_uniform_1fv(const char* name, const float* v, int count) { return _set_uniform_fv(name, v, count, 1); }
  bool set_uniform_2fv(const char* name, const float* v, int count) { return _set_uniform_fv(name, v, count, 2); }
  bool set_uniform_3fv(const char* name, const float* v, int count) { return _set_uniform_fv(name, v, count, 3); }
  bool set_uniform_4fv(const char* name, const float* v, int count) { return _set_uniform_fv(name, v, count, 4); }
  bool set_uniform_1dv(const char* name, const double* v, int count) { return _set_uniform_dv(name, v, count, 1); }
  bool set_uniform_2dv(const char* name, const double* v, int count) { return _set_uniform_dv(name, v, count, 2); }
  bool set_uniform_3dv(const char* name, const double* v, int count) { return _set_uniform_dv(name, v, count, 3); }
  bool set_uniform_4dv(const char* name, const double* v, int count) { return _set_uniform_dv(name, v, count, 4); }
  bool set_uniform_1ui64v(const char* name, const std::uint64_t* v, int count) {
    return _set_uniform_ui64v(name, v, count, 1);
  }

  /// Selects a subroutine for a subroutine uniform of a stage from 0 to 12.
  bool set_uniform_subroutine(GPU_SHADER_TYPE stage, const char* uniform_name, const char* subroutine_name);

  /// Values that are known by a key instead of a name.
  bool gpu_buffer_set_uniform_1i(std::uint64_t key, int x);
  bool gpu_buffer_set_uniform_1f(std::uint64_t key, float x);
  bool gpu_buffer_set_uniform_4f(std::uint64_t key, float x, float y, float z, float w);
  bool gpu_buffer_set_uniform_4x4f(std::uint64_t key, const float* matrix);

  /// The entry of a name or of a key, or null. It keeps its address until kill_uniforms(); its fields are read and
  /// written through lock_uniforms(), as other threads may store values meanwhile.
  GpuProgramUniform* find_uniform(const char* name) const;
  GpuProgramUniform* find_uniform_v2(std::uint64_t key) const;
  /// The number of entries; the list has no empty slots.
  std::size_t get_num_uniforms() const;
  /// Marks every entry for upload and has its location resolved again.
  bool need_bind_uniforms();
  /// Forgets all values and locations.
  void kill_uniforms();

  /// The optimised flag: set by the renderer once every entry has its location, cleared by a new entry.
  bool _are_uniforms_optimized() const;
  void _uniforms_optimization_ok();
  void _uniforms_optimization_dirty();
  /// Sets the flag to whether every entry has a location, and gives it.
  bool _check_uniforms_optimization();

  /// Holds the link lock for the caller's scope. Not recursive: taken before the uniform lock, and not by a holder of
  /// it.
  [[nodiscard]] ScopedLock<WordLock> lock_link() const { return ScopedLock<WordLock>(link_lock_); }
  /// Whether the program is linked, with acquire ordering: when it is, what its link settled may be read.
  bool is_linked() const { return linked.load(std::memory_order_acquire); }

  /// Holds the uniform lock for the caller's scope. Not recursive: no public member of the record is called while it
  /// is held, only those of the Uniforms it gives.
  [[nodiscard]] LockedUniforms lock_uniforms() const;
  /// lock_uniforms() for an upload through `renderer` (Renderer::gpu_program_bind_uniforms()). A program that has
  /// values to send and is not linked is linked first, for linking writes to the log. Inline: every object drawn
  /// comes here, and mostly finds its program linked.
  [[nodiscard]] LockedUniforms lock_uniforms_for_upload(Renderer& renderer);
  /// The uniform state, without taking the lock, for a renderer's upload, whose caller holds it.
  Uniforms uniforms_held_by_caller();

  // Read and written by renderers. From `program_object` on, the link state (see the class).

  /// Plug-in id of the renderer that made the program object. Atomic, as a window that ends asks every program whether
  /// it is its own, while another window may make the object of one of its programs anew.
  std::atomic<int> renderer_id = 0;
  bool valid = false;                        ///< All stages loaded, as the loader reported.
  std::atomic<unsigned> program_object = 0;  ///< The renderer's program object; 0 for none.
  /// Set with release ordering by a link that has settled the rest of the link state; cleared by every change to it.
  std::atomic<bool> linked = false;
  std::atomic<bool> bound = false;
  /// Of the linked program: the lowest location of its pixel stage's outputs; -1 for none. Read by draws without the
  /// lock, while another thread may link the program again.
  std::atomic<int> lowest_pixel_output = -1;
  std::atomic<bool> unreached_outputs_reported = false;  ///< A draw has been refused for them since the link.
  bool vertex_stage_from_spirv = false;                  ///< Attribute names are then not bound.
  bool attrib_check_pending = true;                 ///< Whether the attributes are generic is still to be found out.
  bool numbered_attrib_binding_pending = true;      ///< Active "tve3d_Attrib<n>" are still to be bound to location n.
  bool attrib_binding_pending = true;               ///< The sixteen named attributes are still to be bound.
  bool core_attrib_locations_pending = true;        ///< Likewise attributes 0 to 5...
  bool instancing_attrib_locations_pending = true;  ///< ...and 4 to 8.
  std::array<GpuProgramStage, kNumShaderStages> stages;
  std::vector<GpuProgramVkShaderModule> vulkan_modules;
  std::array<void*, 5> d3d11_shaders{};  ///< By stage, from vertex to tessellation evaluation.
  std::unique_ptr<BackendData> backend;  ///< The renderer's own state for this program.

 private:
  struct UniformLocationCache;
  struct BuiltIn {
    std::optional<std::string> name;
    GpuProgramUniform* entry = nullptr;  ///< The name's entry, once a value was set.
  };

  // The private members below that reach the uniform state expect the uniform lock to be held.

  GpuProgramUniform* get_new_uniform();
  void built_in_names_changed();
  /// set_built_in_uniform() while the uniform has no entry: finds or makes the one of its name, if it has a name.
  [[gnu::noinline]] void set_first_built_in_uniform(BuiltInUniform uniform, const float* values);
  /// The entry of a name (null for a null name) or of a key, made when there is none.
  GpuProgramUniform* named_entry(const char* name);
  /// The entry found or made last if `name`, not null, is its name; else null.
  GpuProgramUniform* last_named(const char* name) const;
  /// The hashed look-up of a name that is not the last one found, and the making of an entry. Kept apart from the
  /// setters, which mostly meet the name that they met before.
  [[gnu::noinline]] GpuProgramUniform* look_up_uniform(const char* name) const;
  [[gnu::noinline]] GpuProgramUniform* look_up_or_add_named_entry(const char* name);
  /// What a float setter does with its `Size` components, which it packs before the lock is taken, so that they do not
  /// wait in registers through the look-up.
  template <std::size_t Size>
  bool store_floats(const char* name, GPU_SHADER_UNIFORM type, const float* components);
  GpuProgramUniform* keyed_entry(std::uint64_t key);
  void clear_uniform_location_cache();
  void clear_all_uniform_caches();
  /// The part of lock_uniforms_for_upload() for a program that is not linked.
  [[gnu::noinline]] void link_for_upload(Renderer& renderer);
  /// Under the link lock.
  bool vertex_attribs_changed();

  std::string name_;
  int program_id_ = -1;
  Thread thread_;
  std::string link_log_;
  std::atomic<bool> generic_attribs_ = false;
  std::array<GpuProgramVertexAttrib, kMaxProgramVertexAttribs> vertex_attribs_;
  std::array<BuiltIn, kNumBuiltInUniforms> built_ins_;
  // What wants_built_in_uniform() answers, a bit for each built-in uniform, kept up to date here because it is asked
  // for every object drawn: those with a name, and those of them that the optimised program does not lack. The second
  // is settled when the flag is set, since only the renderer's optimisation changes locations and every new entry
  // clears the flag.
  unsigned named_built_ins_ = 0;
  unsigned wanted_when_optimized_ = 0;
  /// Those whose names the location cache knows the linked program to lack, so that no entry is made for them.
  unsigned lacking_built_ins_ = 0;
  bool uniforms_optimized_ = false;
  std::size_t num_subroutine_uniforms_ = 0;  ///< Those of the stages added up.
  std::vector<std::unique_ptr<GpuProgramUniform>> uniforms_;
  std::unique_ptr<UniformLocationCache> cache_;
  /// The named entry found or made last, compared before a name is hashed: scripts mostly set one uniform many times
  /// in a row. Null while there is none.
  mutable GpuProgramUniform* last_named_ = nullptr;
  /// Guard the link state and the uniform state (see the class). Locks of their own for each record, so that two
  /// windows that draw different programs never wait for each other.
  mutable WordLock link_lock_;
  mutable WordLock uniforms_lock_;
};

/// The uniform state of a record, for a caller that holds its uniform lock. The members are those of the record
/// of the same names, which take the lock themselves. Not copied, so that none outlives the lock that it was given
/// with.
class GpuProgramData::Uniforms {
 public:
  Uniforms(const Uniforms&) = delete;
  Uniforms& operator=(const Uniforms&) = delete;

  GpuProgramData& program() const { return data_; }

  unsigned wanted_built_in_uniforms() const {
    if (data_.uniforms_optimized_) [[likely]]
      return data_.wanted_when_optimized_;
    return data_.named_built_ins_ & ~data_.lacking_built_ins_;
  }
  /// Caches a matrix (four floats for the viewport) under the uniform's name, without looking the name up once it has
  /// an entry. Inline, for it runs for every object drawn.
  void set_built_in_uniform(BuiltInUniform uniform, const float* values) const {
    GpuProgramUniform* entry = data_.built_ins_[static_cast<std::size_t>(uniform)].entry;
    if (!entry) {
      data_.set_first_built_in_uniform(uniform, values);
    } else if (uniform == BuiltInUniform::kViewport) {
      entry->store_floats_if_changed<4>(GPU_SHADER_UNIFORM_4F, values);
    } else {
      entry->store_floats_if_changed<16>(GPU_SHADER_UNIFORM_4X4F, values);
    }
  }

  /// A built-in uniform's name, or null; it stays where it is while the lock is held.
  const char* get_built_in_uniform_name(BuiltInUniform uniform) const;
  /// The entries in the order they were made. None is null.
  std::span<const std::unique_ptr<GpuProgramUniform>> get_uniforms_list() const { return data_.uniforms_; }
  std::size_t get_num_uniforms() const { return data_.uniforms_.size(); }
  /// Whether any stage has a subroutine choice among the entries.
  bool has_subroutine_uniforms() const { return data_.num_subroutine_uniforms_ > 0; }
  bool _are_uniforms_optimized() const { return data_.uniforms_optimized_; }
  void _uniforms_optimization_ok() const;

  std::optional<int> find_uniform_location(std::string_view name) const;
  std::optional<int> find_uniform_subroutine_location(std::string_view name) const;
  std::optional<unsigned> find_subroutine_index(std::string_view name) const;
  void _update_uniform_location_cache(const char* name, int location) const;
  void _update_uniform_subroutine_location_cache(const char* name, int location) const;
  void _update_subroutine_index_cache(const char* name, unsigned index) const;
  /// For a program that the driver has just linked again: forgets every location, as _clear_all_uniform_caches()
  /// does, and marks every entry for upload, as need_bind_uniforms() does.
  void _relinked() const;

 private:
  friend class GpuProgramData;
  explicit Uniforms(GpuProgramData& data) : data_(data) {}

  GpuProgramData& data_;
};

/// Uniforms that hold the lock for their own lifetime.
class [[nodiscard]] GpuProgramData::LockedUniforms : public Uniforms {
 private:
  friend class GpuProgramData;
  explicit LockedUniforms(GpuProgramData& data) : Uniforms(data), hold_(data.uniforms_lock_) {}

  ScopedLock<WordLock> hold_;
};

inline GpuProgramData::LockedUniforms GpuProgramData::lock_uniforms() const {
  // The state is guarded, not constant: a const record still gives the state to the lock's holder.
  return LockedUniforms(const_cast<GpuProgramData&>(*this));
}

inline GpuProgramData::LockedUniforms GpuProgramData::lock_uniforms_for_upload(Renderer& renderer) {
  if (!is_linked()) [[unlikely]]
    link_for_upload(renderer);
  return lock_uniforms();
}

inline GpuProgramData::Uniforms GpuProgramData::uniforms_held_by_caller() { return Uniforms(*this); }

// The comparison with the last name is inline in every setter. It reads `name` only up to its terminator or the first
// character that differs, so that the common case costs no measuring of the name.
[[gnu::always_inline]] inline GpuProgramUniform* GpuProgramData::last_named(const char* name) const {
  if (!name || !last_named_) return nullptr;
  const std::string& part = last_named_->name;
  std::size_t at = 0;
  while (at < part.size() && part[at] == name[at]) ++at;
  return at == part.size() && (at == kMaxShaderNameLength || name[at] == '\0') ? last_named_ : nullptr;
}

[[gnu::always_inline]] inline GpuProgramUniform* GpuProgramData::named_entry(const char* name) {
  if (GpuProgramUniform* last = last_named(name)) [[likely]] {
    return last;
  }
  return look_up_or_add_named_entry(name);
}

template <std::size_t Size>
[[gnu::always_inline]] inline bool GpuProgramData::store_floats(const char* name, GPU_SHADER_UNIFORM type,
                                                                const float* components) {
  const LockedUniforms locked = lock_uniforms();
  GpuProgramUniform* entry = named_entry(name);
  if (entry) entry->store_floats_if_changed<Size>(type, components);
  return entry != nullptr;
}

inline bool GpuProgramData::set_uniform_1f(const char* name, float x) {
  return store_floats<1>(name, GPU_SHADER_UNIFORM_1F, &x);
}

inline bool GpuProgramData::set_uniform_2f(const char* name, float x, float y) {
  const float components[] = {x, y};
  return store_floats<2>(name, GPU_SHADER_UNIFORM_2F, components);
}

inline bool GpuProgramData::set_uniform_3f(const char* name, float x, float y, float z) {
  const float components[] = {x, y, z};
  return store_floats<3>(name, GPU_SHADER_UNIFORM_3F, components);
}

inline bool GpuProgramData::set_uniform_4f(const char* name, float x, float y, float z, float w) {
  const float components[] = {x, y, z, w};
  return store_floats<4>(name, GPU_SHADER_UNIFORM_4F, components);
}

}  // namespace tvc
