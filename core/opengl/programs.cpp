// Compiling, linking and binding GPU programs.

#include <charconv>
#include <cstring>
#include <mutex>
#include <utility>

#include "core/opengl/enum_tables.h"
#include "core/opengl/renderer_opengl.h"
#include "core/opengl/spirv_limits.h"
#include "core/render/gpu_program_data.h"
#include "core/render/shader_check/shader_check.h"
#include "core/render/smolv_format.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

using Gl = TVC_Renderer_OpenGL_Func;

/// A whole number of words behind the magic number and the rest of the header.
bool is_spirv_module(std::span<const unsigned char> bytes) {
  using smolv::Word;
  if (bytes.size() % sizeof(Word) != 0 || bytes.size() < smolv::kSpirvHeaderWords * sizeof(Word)) return false;
  Word magic;
  std::memcpy(&magic, bytes.data(), sizeof magic);
  return magic == smolv::kSpirvMagic;
}

constexpr std::string_view kNumberedAttribPrefix = "tve3d_Attrib";
constexpr const char* kLogRule = "***************************************";

/// In the order of GPU_SHADER_TYPE.
constexpr struct {
  GLenum type;
  gl::Feature feature{};
} kStages[] = {
    {GL_VERTEX_SHADER},
    {GL_FRAGMENT_SHADER},
    {GL_GEOMETRY_SHADER, {32, "GL_ARB_geometry_shader4"}},
    {GL_TESS_CONTROL_SHADER, {40, "GL_ARB_tessellation_shader"}},
    {GL_TESS_EVALUATION_SHADER, {40, "GL_ARB_tessellation_shader"}},
    {GL_COMPUTE_SHADER, {43, "GL_ARB_compute_shader"}},
    {GL_MESH_SHADER_NV, {gl::Feature::kNoVersion, "GL_NV_mesh_shader"}},
    {GL_TASK_SHADER_NV, {gl::Feature::kNoVersion, "GL_NV_mesh_shader"}},
};

/// One of glGetShaderiv and glGetProgramiv.
using GetParameter = gl::EntryPoint<PFNGLGETSHADERIVPROC>;

int parameter(const GetParameter& get, GLuint object, GLenum name) {
  GLint value = 0;
  if (object) get(object, name, &value);
  return value;
}

std::string read_log(const GetParameter& get, const gl::EntryPoint<PFNGLGETSHADERINFOLOGPROC>& get_log, GLuint object) {
  std::string log(parameter(get, object, GL_INFO_LOG_LENGTH), '\0');
  GLsizei length = 0;
  if (!log.empty()) get_log(object, log.size(), &length, log.data());
  log.resize(length);
  return log;
}

std::vector<std::string> active_attribs(const Gl& gl, GLuint program) {
  std::vector<std::string> names;
  for (int i = 0, count = parameter(gl.glGetProgramiv, program, GL_ACTIVE_ATTRIBUTES); i < count; ++i) {
    char name[128] = {};
    GLint size = 0;
    GLenum type = GL_NONE;
    gl.glGetActiveAttrib(program, i, sizeof name, nullptr, &size, &type, name);
    names.emplace_back(name);
  }
  return names;
}

bool has_attrib_slot(const GpuProgramData& program, std::string_view name) {
  for (size_t slot = 0; slot < kMaxProgramVertexAttribs; ++slot) {
    if (utils::view(program.get_vertex_attrib_name(slot)) == name) return true;
  }
  return false;
}

}  // namespace

GLenum gl::shader_type(int stage) {
  return static_cast<size_t>(stage) < std::size(kStages) ? kStages[stage].type : GL_NONE;
}

GLuint RendererOpenGL::compile_shader(GPU_SHADER_TYPE stage, const ShaderCode& code, std::string& log, bool* refused,
                                      std::string* given) {
  if (!gl::shader_type(stage) || !context_.offers(kStages[stage].feature)) {
    log = "this OpenGL context has no such shader stage";
    return 0;
  }
  // The driver expands, unrolls and reserves whatever a text asks for, and may hang or crash on a small one. It
  // compiles the gate's own reading of the text, whose branches are those judged.
  GlslReading reading;
  const GlslLimits limits = code.text ? glsl_limits() : GlslLimits{};
  if (code.text) {
    std::call_once(spirv_limits_once_, [&] { read_spirv_limits(); });
    const DriverMacros defines = [&](std::string_view head, std::string_view name) {
      return driver_defines(stage, head, name);
    };
    reading = GlslVerdicts::user().judge(code.text, stage, &spirv_limits_, limits, defines);
    if (reading.refusal) {
      log = std::move(*reading.refusal);
      if (refused) *refused = true;
      return 0;
    }
  }
  // The driver reports a malformed module only as an error code, without any log.
  if (!code.text && !is_spirv_module(code.spirv)) {
    log = "error: this is no SPIR-V module";
    return 0;
  }
  // What no rule here predicts, the driver itself tells, in a process that may be ended.
  const std::string_view driver_code =
      code.text ? std::string_view(reading.text)
                : std::string_view(reinterpret_cast<const char*>(code.spirv.data()), code.spirv.size());
  const gl::JudgedStage judged{.stage = stage, .spirv = !code.text, .code = driver_code};
  bool answered = false;
  std::optional<std::string> refusal = driver_word({&judged, 1}, false, &answered);
  if (!answered && !refusal && limits.driver_judges) {
    // The judge that the text was read for could not be had: the text is held to every rule.
    const DriverMacros defines = [&](std::string_view head, std::string_view name) {
      return driver_defines(stage, head, name);
    };
    refusal = GlslVerdicts::user().judge(code.text, stage, &spirv_limits_, {}, defines).refusal;
  }
  if (refusal) {
    log = std::move(*refusal);
    if (refused) *refused = true;
    return 0;
  }
  if (given) given->assign(driver_code);
  const GLuint shader = gl_.glCreateShader(gl::shader_type(stage));
  if (code.text) {
    const char* text = reading.text.c_str();
    gl_.glShaderSource(shader, 1, &text, nullptr);
    gl_.glCompileShader(shader);
  } else {
    collect_errors();
    gl_.glShaderBinary(1, &shader, GL_SHADER_BINARY_FORMAT_SPIR_V, code.spirv.data(), code.spirv.size());
    gl_.glSpecializeShader(shader, "main", 0, nullptr, nullptr);
  }
  log = read_log(gl_.glGetShaderiv, gl_.glGetShaderInfoLog, shader);
  if (!code.text) {
    // A module that the driver cannot take raises an error and may leave no log.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && log.empty())
      log = utils::format("error: the driver refused the SPIR-V module (%s)", opengl_error_code_to_str(int(error)));
  }
  if (parameter(gl_.glGetShaderiv, shader, GL_COMPILE_STATUS)) return shader;
  gl_.glDeleteShader(shader);
  return 0;
}

GlslLimits RendererOpenGL::glsl_limits() {
  GlslLimits limits;
  limits.driver_judges = gl::driver_judge_available(gl::current_judge_context());
  // The calls of a function bound the front end's own reading, which checks each against those made before it: 16,384
  // distinct calls take it some two seconds here, 32,768 more than its judge's ten. What the driver then makes of
  // them, inlined, is its judge's to bound.
  if (limits.driver_judges) limits.max_function_calls = kMostJudgedCalls;
  return limits;
}

std::optional<std::string> RendererOpenGL::driver_word(std::span<const gl::JudgedStage> stages, bool link, bool* judged,
                                                       std::span<const gl::BoundAttribute> attributes) {
  if (judged) *judged = false;
  const gl::JudgeContext context = gl::current_judge_context();
  std::string identity;
  {
    const std::scoped_lock lock(macro_probes_mutex_);
    identity = current_macro_probes().identity;
  }
  identity += utils::format("\ncontext %d.%d %d %d", context.major, context.minor, context.profile_mask, context.flags);
  std::string work = link ? "link" : "compile";
  for (const gl::JudgedStage& stage : stages) {
    work += utils::format("\n%d %d %zu\n", static_cast<int>(stage.stage), stage.spirv, stage.code.size());
    work += stage.code;
  }
  for (const auto& [name, location] : attributes) work += utils::format("\nattribute %d ", location).append(name);
  GlslVerdicts& verdicts = GlslVerdicts::user();
  if (std::optional<std::optional<std::string>> kept = verdicts.driver_verdict(identity, work)) {
    if (judged) *judged = true;
    return *kept;
  }
  bool answered = false;
  std::optional<std::string> refusal = gl::driver_refusal(context, stages, link, &answered, attributes);
  if (answered) verdicts.keep_driver_verdict(identity, work, refusal);
  if (judged) *judged = answered;
  return refusal;
}

GlslTicket RendererOpenGL::gpu_program_judge_soon(GPU_SHADER_TYPE stage, const char* text) {
  if (!text || !gl::shader_type(stage) || !context_.offers(kStages[stage].feature)) return {};
  std::call_once(spirv_limits_once_, [&] { read_spirv_limits(); });
  std::string identity;
  {
    const std::scoped_lock lock(macro_probes_mutex_);
    identity = current_macro_probes().identity;
  }
  return GlslVerdicts::user().judge_soon(text, stage, &spirv_limits_, glsl_limits(), std::move(identity));
}

RendererOpenGL::MacroProbes& RendererOpenGL::current_macro_probes() {
  MacroProbes& probes = macro_probes_[gl::current_context()];
  if (probes.identity.empty()) {
    // Whatever may tell two drivers' answers apart; a driver's update changes its version's text.
    const gl::ContextInfo& context = read_current_context();
    probes.extensions = context.extensions;
    for (const GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION})
      probes.identity.append(utils::view(gl::get_string(name))).push_back('\n');
    probes.identity += utils::format("es %d fixed function %d\n", context.es, context.fixed_function);
    for (const std::string& extension : probes.extensions) probes.identity.append(extension).push_back(' ');
  }
  return probes;
}

bool RendererOpenGL::driver_defines(GPU_SHADER_TYPE stage, std::string_view head, std::string_view name) {
  const std::scoped_lock lock(macro_probes_mutex_);
  MacroProbes& probes = current_macro_probes();
  // None for an extension that the context does not name; for one that it names, and for a profile's macro, the
  // driver says by compiling. Its answers are kept for drivers of its identity, which judge texts ahead with them.
  GlslVerdicts& verdicts = GlslVerdicts::user();
  if (const std::optional<bool> known = verdicts.driver_answer(probes.identity, stage, head, name)) return *known;
  if (!is_profile_macro(name) && std::ranges::find(probes.extensions, name) == probes.extensions.end()) {
    verdicts.keep_driver_answer(probes.identity, stage, head, name, false);
    return false;
  }
  const auto compiles = [&](GPU_SHADER_TYPE as, const std::string& body) {
    const std::string text = std::string(head) + body;
    // The version lines come from the texts, so the answers kept are bounded by their number, not by the texts'.
    if (probes.compiled.size() >= kMostMacroProbes) probes.compiled.clear();
    const auto [found, added] = probes.compiled.try_emplace(std::to_string(as) + '\n' + text);
    if (!added) return found->second;
    const char* string = text.c_str();
    const GLuint shader = gl_.glCreateShader(gl::shader_type(as));
    gl_.glShaderSource(shader, 1, &string, nullptr);
    gl_.glCompileShader(shader);
    found->second = parameter(gl_.glGetShaderiv, shader, GL_COMPILE_STATUS) != 0;
    gl_.glDeleteShader(shader);
    return found->second;
  };
  // A text that compiles, and one that stops where the macro is defined; as a vertex stage where the text's own
  // stage takes no such text (a compute stage without its workgroup's size).
  const std::string body = "void main() {}\n";
  bool defined = false;
  for (const GPU_SHADER_TYPE as : {stage, GPU_SHADER_VERTEX}) {
    if (compiles(as, body)) {
      defined = !compiles(as, "#ifdef " + std::string(name) + "\n#error defined\n#endif\n" + body);
      break;
    }
  }
  verdicts.keep_driver_answer(probes.identity, stage, head, name, defined);
  return defined;
}

void RendererOpenGL::delete_shader(GpuProgramData& program, GpuProgramStage& stage) {
  if (!stage.shader_object) return;
  gl_.glDetachShader(program.program_object, stage.shader_object);
  gl_.glDeleteShader(stage.shader_object.exchange(0));
  stage.description.reset();
  stage.driver_code.clear();
}

int RendererOpenGL::load_stage(GpuProgramData* program, GPU_SHADER_TYPE stage, const ShaderCode& code) {
  GpuProgramStage* slot = program ? program->get_stage(stage) : nullptr;
  if (!slot || !gpu_program_create_empty(program)) return 0;
  std::string log, given;
  bool refused = false;
  const GLuint shader = compile_shader(stage, code, log, &refused, &given);
  // A log of an earlier attempt would be reported for this one.
  program->set_shader_info_log(stage, log.data(), log.size());
  slot->refused = refused;
  if (!shader) return 0;

  const auto held = program->lock_link();
  // Another thread may have released the program object since it was made.
  if (!program->program_object) {
    gl_.glDeleteShader(shader);
    return 0;
  }
  delete_shader(*program, *slot);
  gl_.glAttachShader(program->program_object, slot->shader_object = shader);
  if (code.description) slot->description = *code.description;
  slot->driver_code = std::move(given);
  slot->spirv_code = !code.text;
  if (stage == GPU_SHADER_VERTEX) program->vertex_stage_from_spirv = !code.text;
  program->linked = false;
  return 1;
}

int RendererOpenGL::gpu_program_create_empty(GpuProgramData* program) {
  if (!program) return 0;
  const auto held = program->lock_link();
  if (program->program_object && gl_.glIsProgram(program->program_object)) return 1;
  program->update_thread();
  return create_program_object(*program);
}

int RendererOpenGL::create_program_object(GpuProgramData& program) {
  program.program_object = gl_.glCreateProgram();
  program.renderer_id = get_id();
  program.linked = false;
  program.attrib_check_pending = program.numbered_attrib_binding_pending = program.attrib_binding_pending = true;
  program.core_attrib_locations_pending = program.instancing_attrib_locations_pending = true;
  program._clear_all_uniform_caches();
  return program.program_object != 0;
}

int RendererOpenGL::gpu_program_load_shader_from_memory(GpuProgramData* program, GPU_SHADER_TYPE stage,
                                                        const char* text, size_t length) {
  return text && length > 0 && load_stage(program, stage, {.text = text});
}

int RendererOpenGL::gpu_program_load_shader_from_memory_v2(GpuProgramData* program, GPU_SHADER_TYPE stage,
                                                           const char* text, size_t length, const char*) {
  return gpu_program_load_shader_from_memory(program, stage, text, length);
}

void RendererOpenGL::read_spirv_limits() {
  spirv_limits_ = gl::spirv_limits([&](GLenum name, int index) {
    if (index < 0) return optional_integer(name);
    int value = 0;
    collect_errors();
    gl_get_integeri_1i(static_cast<int>(name), index, &value);
    glGetError();
    return value;
  });
  const int count = optional_integer(GL_NUM_SPIR_V_EXTENSIONS);
  for (int i = 0; i < count && gl_.glGetStringi; ++i) {
    if (const auto* name = reinterpret_cast<const char*>(gl_.glGetStringi(GL_SPIR_V_EXTENSIONS, i)))
      spirv_extensions_.emplace_back(name);
  }
}

int RendererOpenGL::gpu_program_load_spirv_shader_from_memory(GpuProgramData* program, GPU_SHADER_TYPE stage,
                                                              const unsigned char* module, size_t size) {
  if (!module || size == 0) return 0;
  if (!gl_.glShaderBinary || !gl_.glSpecializeShader) {
    tracef_warning("Load shader from SPIR-V: glShaderBinary or glSpecializeShader NOT supported.");
    return 0;
  }
  const std::span bytes(module, size);
  GpuProgramStage* slot = program ? program->get_stage(stage) : nullptr;
  std::optional<spirv::Reading> reading;
  if (slot && is_spirv_module(bytes)) {
    // The driver trusts the module to stay within the context's limits, and may crash at link where it does not,
    // or where it declares an extension that the driver does not know.
    const std::vector<std::uint32_t> words = spirv::words_of(std::as_bytes(bytes));
    reading = spirv::read_entry_point(words, stage, "main");
    std::call_once(spirv_limits_once_, [&] { read_spirv_limits(); });
    std::optional<std::string> fault =
        reading->entry_point ? spirv::limit_fault(*reading->entry_point, spirv_limits_) : reading->fault;
    if (!fault) {
      fault = spirv::unoffered_extension(spirv::declarations_of(words).extensions, spirv_extensions_,
                                         "GL_SPIR_V_EXTENSIONS");
    }
    if (fault) {
      program->set_shader_info_log(stage, fault->data(), fault->size());
      slot->refused = true;
      return 0;
    }
  }
  return load_stage(
      program, stage,
      {.spirv = {module, size}, .description = reading && reading->entry_point ? &*reading->entry_point : nullptr});
}

int RendererOpenGL::gpu_program_update_shader(GpuProgramData* program, GPU_SHADER_TYPE stage, const char* text,
                                              size_t length) {
  return gpu_program_load_shader_from_memory(program, stage, text, length) && gpu_program_recreate_program(program);
}

int RendererOpenGL::gpu_program_recreate_program(GpuProgramData* program) {
  if (!program) return 0;
  {
    const auto held = program->lock_link();
    const GLuint old_object = program->program_object;
    if (!old_object) return 0;
    create_program_object(*program);
    for (const GpuProgramStage& stage : program->stages) {
      if (stage.shader_object) gl_.glAttachShader(program->program_object, stage.shader_object);
    }
    state_.delete_program(old_object);
  }
  // A scene may bind its program once and draw with it for ever.
  if (active_program_ == program && !gpu_program_activate(program)) active_program_ = nullptr;
  return 1;
}

int RendererOpenGL::gpu_program_kill(GpuProgramData* program) {
  if (!program) return 0;
  GLuint object = 0;
  {
    const auto held = program->lock_link();
    object = program->program_object;
    if (!object) return 0;
    for (GpuProgramStage& stage : program->stages) delete_shader(*program, stage);
    state_.delete_program(object);
    if (active_program_ == program) active_program_ = nullptr;
    program->program_object = 0;
    program->linked = program->bound = false;
  }
  tracef_debug("GPU program (%s / %d / %u) unloaded from GPU memory", program->get_gpu_program_name(),
               program->get_gpu_program_id(), object);
  return 1;
}

int RendererOpenGL::gpu_program_get_shader_compile_status(GPU_SHADER_TYPE stage, const char* text, char* log_out,
                                                          size_t log_size, bool* refused) {
  if (refused) *refused = false;
  if (!text) return 0;
  std::string log;
  const GLuint shader = compile_shader(stage, {.text = text}, log, refused);
  if (!shader && !log.empty() && log_size > 0) utils::copy_text(log_out, log_size, log);
  gl_.glDeleteShader(shader);
  return shader != 0;
}

bool RendererOpenGL::link_once(GpuProgramData& program) {
  bool linked = false;
  {
    // An upload on another thread sends its values before the link, to the old locations, or after it, once they
    // are forgotten, to the new ones.
    const auto uniforms = program.lock_uniforms();
    gl_.glLinkProgram(program.program_object);
    linked = parameter(gl_.glGetProgramiv, program.program_object, GL_LINK_STATUS);
    // Linking gives uniforms new locations and their initial values.
    uniforms._relinked();
  }

  const char* log = gpu_program_get_info_log(&program);
  const char* reported = program.get_info_log();
  if (!log || (reported && std::string_view(log).starts_with(reported))) return linked;
  program.set_info_log(log, program_log_.size());
  tracef_warning("%s", kLogRule);
  tracef_warning("GPU program (%s) linking info log:", program.get_gpu_program_name());
  tracef_warning("%s", log);
  tracef_warning("%s", kLogRule);
  // The driver's own refusal, such as stages whose interfaces differ, is the one line that the failure reports.
  if (!linked) {
    std::string_view first = utils::trim(utils::view(log));
    first = utils::trim(first.substr(0, first.find('\n')));
    while (first.ends_with('.')) first.remove_suffix(1);
    tracef_error("GPU program (%s) not linked - %.*s.", program.get_gpu_program_name(), int(first.size()),
                 first.data());
  }
  return linked;
}

std::vector<gl::BoundAttribute> RendererOpenGL::attrib_slots(const GpuProgramData& program) {
  std::vector<gl::BoundAttribute> slots;
  if (program.vertex_stage_from_spirv) return slots;
  for (size_t slot = 0; slot < kMaxProgramVertexAttribs; ++slot) {
    const int location = program.get_vertex_attrib_location(slot);
    const std::string_view name = utils::view(program.get_vertex_attrib_name(slot));
    if (location < 0 || location >= max_vertex_attribs_ || name.empty() || name.starts_with("gl_")) continue;
    slots.push_back({name, location});
  }
  return slots;
}

void RendererOpenGL::bind_attrib_slots(GpuProgramData& program) {
  if (!std::exchange(program.attrib_binding_pending, false)) return;
  for (const auto& [name, location] : attrib_slots(program))
    gl_.glBindAttribLocation(program.program_object, location, name.data());
}

bool RendererOpenGL::inspect_attribs(GpuProgramData& program) {
  const std::vector<std::string> names = active_attribs(gl_, program.program_object);
  if (std::exchange(program.attrib_check_pending, false)) {
    const bool fixed_vertex_stage = !program.stages[GPU_SHADER_VERTEX].shader_object &&
                                    program.stages[GPU_SHADER_PIXEL].shader_object &&
                                    !program.stages[GPU_SHADER_MESH].shader_object;
    program.set_use_generic_vertex_attribs_state(!fixed_vertex_stage && std::ranges::count(names, "gl_Vertex") == 0);
  }
  bool moved = false;
  if (!std::exchange(program.numbered_attrib_binding_pending, false)) return moved;
  for (const std::string& name : names) {
    if (!name.starts_with(kNumberedAttribPrefix) || has_attrib_slot(program, name)) continue;
    int location = -1;
    std::from_chars(name.data() + kNumberedAttribPrefix.size(), name.data() + name.size(), location);
    bind_attrib_location(program, name.c_str(), location, moved);
  }
  return moved;
}

int RendererOpenGL::gpu_program_link(GpuProgramData* program) {
  // Every object drawn comes here through its program's binding, and mostly finds it linked.
  if (!program || !program->program_object) return 0;
  if (program->is_linked()) return 1;
  const auto held = program->lock_link();
  return link_held(*program);
}

bool RendererOpenGL::link_held(GpuProgramData& program) {
  // Another thread may have linked the program, or released its object, while this one waited for the lock.
  if (!program.program_object) return false;
  if (program.linked.load(std::memory_order_relaxed)) return true;
  if (const std::optional<std::string> mismatch = stage_mismatch(program)) {
    // The driver takes an input that no output writes, or writes with another type, and reads what it finds.
    const std::string line = "error: " + *mismatch;
    if (utils::view(program.get_info_log()) != line) {
      program.set_info_log(line.data(), line.size());
      tracef_error("GPU program (%s) not linked - %s.", program.get_gpu_program_name(), mismatch->c_str());
    }
    program.linked.store(false, std::memory_order_release);
    return false;
  }
  // The driver may trap, hang or run out of memory as it links a program, or as it first draws with it, whose every
  // stage it compiled: its own judge links and draws it first.
  std::vector<gl::JudgedStage> judged;
  for (int stage = 0; stage < kNumShaderStages; ++stage) {
    const GpuProgramStage& slot = program.stages[stage];
    if (slot.shader_object)
      judged.push_back({.stage = GPU_SHADER_TYPE(stage), .spirv = slot.spirv_code, .code = slot.driver_code});
  }
  if (std::optional<std::string> refusal = driver_word(judged, true, nullptr, attrib_slots(program))) {
    const std::string line = "error: " + *refusal;
    if (utils::view(program.get_info_log()) != line) {
      program.set_info_log(line.data(), line.size());
      tracef_error("GPU program (%s) not linked - %s.", program.get_gpu_program_name(), refusal->c_str());
    }
    program.linked.store(false, std::memory_order_release);
    return false;
  }
  // All locations are settled here: a later link would discard the block bindings and uniforms set meanwhile.
  bind_attrib_slots(program);
  bool linked = link_once(program);
  if (linked && inspect_attribs(program)) linked = link_once(program);
  if (linked) find_built_in_uniforms(program);
  // Without a pixel stage the program's outputs are those of its last stage before the rasteriser, which reach no
  // colour buffer at all.
  const bool pixel_stage = program.stages[GPU_SHADER_PIXEL].shader_object != 0;
  program.lowest_pixel_output.store(linked && pixel_stage ? lowest_output_location(program.program_object) : -1,
                                    std::memory_order_relaxed);
  program.unreached_outputs_reported.store(false, std::memory_order_relaxed);
  // Only now may other threads draw with the program without the lock.
  program.linked.store(linked, std::memory_order_release);
  return linked;
}

std::optional<std::string> RendererOpenGL::stage_mismatch(const GpuProgramData& program) {
  // Only a program whose every stage the rules have read is held to them as a whole.
  std::vector<const spirv::EntryPoint*> stages;
  for (int stage = 0; stage < kNumShaderStages; ++stage) {
    const GpuProgramStage& slot = program.stages[stage];
    if (!slot.shader_object) continue;
    if (!slot.description) return std::nullopt;
    stages.push_back(&*slot.description);
  }
  return spirv::pipeline_mismatch(stages);
}

int RendererOpenGL::lowest_output_location(GLuint program) {
  if (!gl_.glGetProgramInterfaceiv || !gl_.glGetProgramResourceiv) return -1;
  GLint count = 0;
  gl_.glGetProgramInterfaceiv(program, GL_PROGRAM_OUTPUT, GL_ACTIVE_RESOURCES, &count);
  int lowest = -1;
  for (GLint i = 0; i < count; ++i) {
    constexpr GLenum kLocation = GL_LOCATION;
    GLint location = -1;  // for a built-in
    gl_.glGetProgramResourceiv(program, GL_PROGRAM_OUTPUT, i, 1, &kLocation, 1, nullptr, &location);
    if (location >= 0 && (lowest < 0 || location < lowest)) lowest = location;
  }
  return lowest;
}

bool RendererOpenGL::outputs_reach_draw_buffers() {
  GpuProgramData& program = *active_program_;
  const GpuRenderTarget* target = bound_targets_.empty() ? nullptr : bound_targets_.back();
  const int buffers = target ? static_cast<int>(target->num_color_targets) : 1;
  // A target of depth alone takes a program that writes colours, and drops them.
  if (buffers == 0 || program.lowest_pixel_output.load(std::memory_order_relaxed) < buffers) return true;
  if (!program.unreached_outputs_reported.exchange(true, std::memory_order_relaxed)) {
    tracef_error(
        "draw skipped: the pixel shader of GPU program %s writes no output below location %d, and the "
        "framebuffer has %d colour buffer%s.",
        program.get_gpu_program_name(), buffers, buffers, buffers == 1 ? "" : "s");
  }
  return false;
}

void RendererOpenGL::find_built_in_uniforms(GpuProgramData& program) {
  // Objects then neither compute nor cache those that the program lacks. One hold, so that no name changes while it
  // is asked for.
  const auto uniforms = program.lock_uniforms();
  for (size_t i = 0; i < kNumBuiltInUniforms; ++i) {
    if (const char* name = uniforms.get_built_in_uniform_name(BuiltInUniform(i))) location_of(program, name);
  }
}

int RendererOpenGL::gpu_program_get_validate_status(GpuProgramData* program) {
  if (!program || !program->program_object) return 0;
  gl_.glValidateProgram(program->program_object);
  return parameter(gl_.glGetProgramiv, program->program_object, GL_VALIDATE_STATUS) == GL_TRUE;
}

int RendererOpenGL::gpu_program_activate(GpuProgramData* program) {
  if (!program) return gpu_program_deactivate(nullptr);
  if (!gpu_program_link(program)) return 0;
  active_program_ = program;
  state_.use_program(program->program_object);
  return 1;
}

int RendererOpenGL::gpu_program_deactivate(GpuProgramData* program) { return gpu_program_unbind(program); }

int RendererOpenGL::gpu_program_bind(GpuProgramData* program) {
  if (!gpu_program_activate(program)) return 0;
  if (program) program->bound = true;
  return 1;
}

int RendererOpenGL::gpu_program_unbind(GpuProgramData* program) {
  if (program) program->bound = false;
  active_program_ = nullptr;
  state_.use_program(0);
  return 1;
}

// Hot, for every object drawn asks.
[[gnu::hot]] GpuProgramData* RendererOpenGL::gpu_program_get_active_program() { return active_program_; }

void RendererOpenGL::gl_gpu_program_bind(unsigned gl_program) { state_.use_program(gl_program); }

int RendererOpenGL::gl_gpu_program_get_current() { return get_active_gpu_program(); }

int RendererOpenGL::gpu_program_set_max_compiler_threads(unsigned count) {
  if (!gl_.glMaxShaderCompilerThreadsARB) return 0;
  gl_.glMaxShaderCompilerThreadsARB(count);
  return 1;
}

const char* RendererOpenGL::gpu_program_get_shader_info_log(GpuProgramData* program, GPU_SHADER_TYPE stage) {
  const GpuProgramStage* slot = program ? program->get_stage(stage) : nullptr;
  shader_log_ = read_log(gl_.glGetShaderiv, gl_.glGetShaderInfoLog, slot ? slot->shader_object.load() : 0);
  return shader_log_.empty() ? nullptr : shader_log_.c_str();
}

const char* RendererOpenGL::gpu_program_get_info_log(GpuProgramData* program) {
  program_log_ = read_log(gl_.glGetProgramiv, gl_.glGetProgramInfoLog, program ? program->program_object.load() : 0);
  return program_log_.empty() ? nullptr : program_log_.c_str();
}

int RendererOpenGL::gpu_program_get_vertex_attrib_location(GpuProgramData* program, const char* name) {
  if (!program || !name) return -1;
  const auto held = program->lock_link();
  return attrib_location(*program, name);
}

int RendererOpenGL::attrib_location(GpuProgramData& program, const char* name) {
  // The last link's answer holds until the next one, even when that is due.
  const bool answers = parameter(gl_.glGetProgramiv, program.program_object, GL_LINK_STATUS) || link_held(program);
  return answers ? gl_.glGetAttribLocation(program.program_object, name) : -1;
}

int RendererOpenGL::gpu_program_bind_vertex_attrib_location(GpuProgramData* program, const char* name, int location) {
  if (!program || !name) return 0;
  const auto held = program->lock_link();
  bool moved = false;
  return bind_attrib_location(*program, name, location, moved);
}

bool RendererOpenGL::bind_attrib_location(GpuProgramData& program, const char* name, int location, bool& moved) {
  const int present = attrib_location(program, name);
  if (present < 0 || location < 0 || location >= max_vertex_attribs_) return false;
  gl_.glBindAttribLocation(program.program_object, location, name);
  if (present != location) {
    program.linked.store(false, std::memory_order_relaxed);
    moved = true;
  }
  return true;
}

void RendererOpenGL::bind_slots_to_their_numbers(GpuProgramData& program, int first, int last) {
  bool moved = false;
  for (int slot = first; slot <= last; ++slot)
    bind_attrib_location(program, program.get_vertex_attrib_name(slot), slot, moved);
}

int RendererOpenGL::gpu_program_update_core_vertex_attrib_locations(GpuProgramData* program) {
  if (!program) return 0;
  const auto held = program->lock_link();
  if (std::exchange(program->core_attrib_locations_pending, false)) bind_slots_to_their_numbers(*program, 0, 5);
  return 1;
}

int RendererOpenGL::gpu_program_update_instancing_vertex_attrib_locations(GpuProgramData* program) {
  if (!program) return 0;
  const auto held = program->lock_link();
  if (std::exchange(program->instancing_attrib_locations_pending, false)) bind_slots_to_their_numbers(*program, 4, 8);
  return 1;
}

void RendererOpenGL::upload_before_dispatch(GpuProgramData* program) {
  if (!program) return;
  const auto uniforms = program->lock_uniforms_for_upload(*this);
  gpu_program_bind_uniforms(program);
}

bool RendererOpenGL::can_dispatch(const char* entry, unsigned x, unsigned y, unsigned z) {
  int most_x = 0, most_y = 0, most_z = 0;
  capability_get_4i("GL_MAX_COMPUTE_WORK_GROUP_COUNT", &most_x, &most_y, &most_z, nullptr);
  // GL would refuse the dispatch and run nothing, with no word to the script.
  if (x <= unsigned(most_x) && y <= unsigned(most_y) && z <= unsigned(most_z)) return true;
  tracef_warning("%s refused: %u x %u x %u work groups, where this GPU runs up to %d x %d x %d", entry, x, y, z, most_x,
                 most_y, most_z);
  return false;
}

int RendererOpenGL::gpu_program_run_compute(GpuProgramData* program, unsigned x, unsigned y, unsigned z) {
  if (!gl_.glDispatchCompute) return 0;
  // Even for a dispatch that is refused, as when GL refused it.
  upload_before_dispatch(program);
  if (!can_dispatch(__func__, x, y, z)) return 0;
  gl_.glDispatchCompute(x, y, z);
  return 1;
}

int RendererOpenGL::gpu_program_run_compute_group_size(GpuProgramData* program, unsigned x, unsigned y, unsigned z,
                                                       unsigned size_x, unsigned size_y, unsigned size_z) {
  if (!gl_.glDispatchComputeGroupSizeARB) return 0;
  upload_before_dispatch(program);
  if (!can_dispatch(__func__, x, y, z)) return 0;
  gl_.glDispatchComputeGroupSizeARB(x, y, z, size_x, size_y, size_z);
  return 1;
}

}  // namespace tvc
