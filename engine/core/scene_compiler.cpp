#include "engine/core/scene_compiler.h"

#include <algorithm>
#include <set>

#include "core/image/image_codec.h"
#include "core/render/gpu_program_mgr.h"
#include "core/render/texture.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/files.h"
#include "core/runtime/text.h"
#include "engine/core/core3d.h"
#include "engine/core/default_nodes.h"
#include "engine/core/demo_files.h"
#include "engine/core/kmod_script.h"
#include "engine/core/log_messages.h"
#include "engine/core/run_points.h"
#include "engine/core/scene_data.h"
#include "engine/core/scene_node_gpu_program.h"
#include "engine/core/scene_node_window.h"
#include "engine/core/script_modules.h"
#include "engine/core/shader_sources.h"
#include "engine/core/utils.h"
#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"

namespace tve {
namespace {

using tvc::utils::format;

/// What a failed build of a combined program says of each stage, after the program's name.
constexpr const char* kStageErrors[SceneNodeGpuProgram::kNumStages] = {"- Vertex shader error:",
                                                                       "- Pixel shader error:",
                                                                       "- Geometry shader error:",
                                                                       "- Tessellation control shader error:",
                                                                       "- Tessellation eval shader error:",
                                                                       "- Compute shader error:",
                                                                       "- Mesh shader error:",
                                                                       "- Task shader error:"};

/// Windows with render threads of their own compile the one scene at the same time.
tvc::ThreadLock compile_lock;

/// The window that a node is compiled for while `window` is being compiled; null when it is left for another call.
Window3D* claim(const SceneData& scene, SceneNode& node, Window3D& window) {
  if (node.is_compiled()) return nullptr;
  if (node.get_layer_id() == window.get_layer_id()) return &window;
  if (node.get_layer_id() != 0) return nullptr;

  const SceneNodeWindow* first_node = scene.at<SceneNodeWindow>(0);
  Window3D* first = first_node && first_node->get_win3d() ? first_node->get_win3d() : &window;
  if (first != &window && first->get_thread() != tvc::Thread()) return nullptr;  // its context is not ours to use
  node.set_layer_id(first->get_layer_id());
  return first;
}

/// The walk that GPU programs and textures share.
template <typename Kind>
int compile_resources(Core3D& core, Window3D* window, int (*compile)(Core3D&, Kind*, Window3D*)) {
  const SceneData* scene = core.get_scene_data();
  if (!scene || !window) return 0;
  const tvc::ScopedLock lock(compile_lock);
  const bool succeeded = scene->for_each<Kind>([&](Kind& node) {
    Window3D* target = claim(*scene, node, *window);
    if (!target) return true;
    target->apply_ctx(true);
    if (!compile(core, &node, target) && core.get_state_quit_demo_at_first_error()) return false;
    target->add_scene_node(&node);
    return true;
  });
  window->apply_ctx(true);
  return succeeded;
}

bool gpu_program_node_load_shader(Core3D& core, SceneNodeGpuProgram& node, GPU_SHADER_TYPE type) {
  GpuProgramStage& stage = node.stages[type];
  if (stage.filename.empty()) return true;
  const DemoFiles& files = core.demo_files();
  std::optional<std::string> text = read_stage_from_node_zip(files, node, stage);
  if (text) {
    stage.livecoding = false;
  } else {
    text = read_stage_from_disk(files, stage, true);
  }
  if (!text) {
    core.log_messages().add(LogMessages::List::kGpuProgram,
                            format("GPU program %s - %s shader error - unable to open %s", node.get_name(),
                                   SceneNodeGpuProgram::get_shader_type_string(type),
                                   files.path_of(stage.filename, stage.absolute_path).c_str()));
    return false;
  }
  stage.source = std::move(*text);
  return true;
}

bool load_stages(Core3D& core, SceneNodeGpuProgram& node) {
  for (int i = 0; i < SceneNodeGpuProgram::kNumStages; ++i) {
    const auto type = static_cast<GPU_SHADER_TYPE>(i);
    if (!gpu_program_node_load_shader(core, node, type)) return false;
    node.update_source_code_checksum(node.stages[i].source.c_str(), node.stages[i].source.size(), type);
  }
  return true;
}

bool is_combined(const SceneNodeGpuProgram& node) {
  const auto is_unused = [](const GpuProgramStage& stage) { return stage.source.empty() && stage.filename.empty(); };
  return !node.filename.empty() || (!node.combined_source.empty() && std::ranges::all_of(node.stages, is_unused));
}

/// The file that a stage's text was read from, as the scene names it; null for a text of the scene's own.
const char* file_of(const SceneNodeGpuProgram& node, int stage) {
  const std::string& file = is_combined(node) ? node.filename : node.stages[stage].filename;
  return file.empty() ? nullptr : file.c_str();
}

bool build_from_stages(const SceneNodeGpuProgram& node, tvc::GpuProgram& program, tvc::Renderer* renderer) {
  tvc::GpuProgramMgr::StagePaths texts, files;
  for (int i = 0; i < SceneNodeGpuProgram::kNumStages; ++i) {
    texts[i] = node.stages[i].source.c_str();
    files[i] = file_of(node, i);
  }
  return tvc::GpuProgramMgr::get()->init_gpu_program_from_read_shaders(renderer, &program, texts, files,
                                                                       node.get_name());
}

/// Builds from the node's combined file, or without one from its combined text.
bool build_from_combined(Core3D& core, SceneNodeGpuProgram& node, tvc::GpuProgram& program, tvc::Renderer* renderer) {
  tvc::GpuProgramMgr& manager = *tvc::GpuProgramMgr::get();
  const auto [path, packed] = core.demo_files().find(node.filename, node.absolute_path);
  const std::string text(packed ? tvc::as_text(*packed) : node.combined_source);
  const bool built =
      packed || node.filename.empty()
          ? manager.init_gpu_program_from_memory(renderer, &program, text.c_str(), text.size(), node.get_name(),
                                                 packed ? node.filename.c_str() : nullptr)
          : manager.init_gpu_program_from_file(renderer, &program, path.c_str(), node.get_name());

  for (int i = 0; i < SceneNodeGpuProgram::kNumStages; ++i) {
    const tvc::GpuProgramStage& stage = program.get_data_ptr()->stages[i];
    if (built && !stage.source.empty()) node.stages[i].source = stage.source;
  }
  return built;
}

/// Begins the checks of the stage texts of every program that `window` is about to compile, side by side on other
/// threads, before it compiles the first: each program's load then waits only for what is left of its own. The texts
/// are those that compiling the program reads.
void judge_program_texts_soon(Core3D& core, Window3D& window) {
  const SceneData* scene = core.get_scene_data();
  tvc::Renderer* renderer = window.get_renderer();
  if (!scene || !renderer) return;
  const tvc::ScopedLock lock(compile_lock);
  window.apply_ctx(true);
  const tvc::GpuProgramMgr& manager = *tvc::GpuProgramMgr::get();
  scene->for_each<SceneNodeGpuProgram>([&](SceneNodeGpuProgram& node) {
    auto* program = tvc::node_cast<tvc::GpuProgram>(node.get_TVC_node());
    if (!program || node.is_compiled() || node.get_layer_id() != window.get_layer_id() || is_combined(node))
      return true;
    for (int i = 0; i < SceneNodeGpuProgram::kNumStages; ++i) {
      const auto type = static_cast<GPU_SHADER_TYPE>(i);
      GpuProgramStage& stage = node.stages[i];
      std::optional<std::string> text = stage.source;
      if (!stage.filename.empty()) text = read_stage_from_node_zip(core.demo_files(), node, stage);
      if (!stage.filename.empty() && !text) text = read_stage_from_disk(core.demo_files(), stage, true);
      if (!text || text->empty()) continue;
      program->shader_set_glsl_version(manager.gpu_program_get_glsl_version(type), type);
      program->shader_judge_soon(renderer, type, text->c_str(), text->size());
    }
    return true;
  });
}

/// Hands the host what the compiler said of each stage of a program that failed, with the file that the stage was
/// read from, or what the driver said of its link when every stage compiled.
void collect_stage_errors(Core3D& core, const SceneNodeGpuProgram& node, tvc::GpuProgram& program) {
  bool any = false;
  for (int i = 0; i < SceneNodeGpuProgram::kNumStages; ++i) {
    // A stage that compiled keeps the driver's warnings as its log: only a stage that failed speaks for the program.
    const tvc::GpuProgramStage& stage = program.get_data_ptr()->stages[i];
    const std::string& log = stage.info_log;
    if (stage.loaded || log.empty()) continue;
    std::string error = kStageErrors[i];
    if (const char* file = file_of(node, i)) error.insert(error.size() - 1, format(" in %s", file));
    core.log_messages().add(LogMessages::List::kGpuProgram,
                            format("GPU program %s %s %s", node.get_name(), error.c_str(), log.c_str()));
    any = true;
  }
  std::string_view link = tvc::utils::view(program.get_data_ptr()->get_info_log());
  if (any || link.empty()) return;
  link = tvc::utils::trim(tvc::utils::take_until(link, '\n'));
  core.log_messages().add(LogMessages::List::kGpuProgram,
                          format("GPU program %s not linked - %.*s", node.get_name(), int(link.size()), link.data()));
}

/// Starts the modules that the scene's scripts need, and answers the language that stands for "any Python 3".
SCRIPT_LANGUAGE start_python_modules(ScriptModules& modules, const std::set<SCRIPT_LANGUAGE>& used) {
  if (used.contains(SCRIPT_LANGUAGE_PYTHON_2)) modules.start_python_module(2, 7, true);
  SCRIPT_LANGUAGE newest = SCRIPT_LANGUAGE_PYTHON_3;
  for (int minor = kNewestPython3Minor; minor >= kOldestPython3Minor; --minor) {
    const SCRIPT_LANGUAGE language = *python_language(3, minor);
    const bool none_yet = newest == SCRIPT_LANGUAGE_PYTHON_3;
    const bool needed = used.contains(language) || (none_yet && used.contains(SCRIPT_LANGUAGE_PYTHON_3));
    if (modules.start_python_module(3, minor, needed) && none_yet) newest = language;
  }
  return newest;
}

/// Windows on one layer run the same scripts, and so must see the same globals.
void adopt_lua_state_of_layer(const Core3D& core, Window3D& window) {
  core.windows().for_each([&](const Window3D& other) {
    if (!window.get_lua_master_state() && !other.is_worker() && other.get_layer_id() == window.get_layer_id()) {
      window.set_lua_master_state(other.get_lua_master_state());
    }
  });
}

void prepare_modules(Core3D& core, const std::vector<std::shared_ptr<SceneNodeScript>>& scripts, Window3D& window) {
  std::set<SCRIPT_LANGUAGE> used;
  for (const auto& node : scripts) used.insert(node->get_language());
  const SCRIPT_LANGUAGE python3 = start_python_modules(core.script_modules(), used);
  for (const auto& node : scripts) {
    const bool resolves = node->get_language() == SCRIPT_LANGUAGE_PYTHON_3 && python3 != SCRIPT_LANGUAGE_PYTHON_3;
    if (resolves) node->set_language(python3);
  }
  core.script_modules().init_window3d_scripting_plugins(&window);
  adopt_lua_state_of_layer(core, window);
  if (used.contains(SCRIPT_LANGUAGE_LUA)) lua_scripts_init_master_state(&window);
}

std::string name_of(SCRIPT_LANGUAGE language) {
  if (language == SCRIPT_LANGUAGE_PYTHON_2) return "Python 2.7";
  if (language == SCRIPT_LANGUAGE_PYTHON_3) return "Python 3";
  if (language == SCRIPT_LANGUAGE_WREN) return "Wren";
  for (int minor = kOldestPython3Minor; minor <= kNewestPython3Minor; ++minor) {
    if (language == python_language(3, minor)) return format("Python 3.%d", minor);
  }
  return format("language %d", language);
}

/// Gives a script its place in a window. Answers the module that runs it, or null.
KmodScript* attach_script(Core3D& core, SceneNodeScript& node, Window3D& window) {
  core.script_modules().init_window3d_scripting_plugins(&window);
  if (node.get_language() == SCRIPT_LANGUAGE_LUA && lua_scripts_init_master_state(&window)) {
    node.get_script()->set_script_state(window.get_lua_master_state());
  }
  KmodScript* module = window.get_module(node.get_language());
  if (!module) {
    Utils::tracef_error("script %s: there is no scripting module for %s. Script skipped.", node.get_name(),
                        name_of(node.get_language()).c_str());
  }
  return module;
}

}  // namespace

int compile_scene_graph_window(Core3D& core, Window3D* window) {
  const int programs = compile_gpu_program_nodes(core, window);
  const int textures = compile_texture_nodes(core, window);
  const int scripts = compile_script_nodes(core, window);
  return programs && textures && scripts;
}

int compile_gpu_program_nodes(Core3D& core, Window3D* window) {
  if (window) judge_program_texts_soon(core, *window);
  return compile_resources(core, window, compile_gpu_program_node);
}

int compile_texture_nodes(Core3D& core, Window3D* window) {
  return compile_resources(core, window, compile_texture_node);
}

int compile_gpu_program_node(Core3D& core, SceneNodeGpuProgram* node, Window3D* window) {
  tvc::GpuProgram* program = node ? tvc::node_cast<tvc::GpuProgram>(node->get_TVC_node()) : nullptr;
  if (!program) return 0;
  tvc::Renderer* renderer = window ? window->get_renderer() : nullptr;
  const bool combined = is_combined(*node);
  if (!combined && !load_stages(core, *node)) return 0;
  const bool built =
      combined ? build_from_combined(core, *node, *program, renderer) : build_from_stages(*node, *program, renderer);
  if (!built) collect_stage_errors(core, *node, *program);
  node->set_compiled(true);
  return built;
}

int compile_texture_node(Core3D& core, SceneNodeTexture* node, Window3D* window) {
  tvc::Texture* texture = node ? tvc::node_cast<tvc::Texture>(node->get_TVC_node()) : nullptr;
  if (!texture) return 0;
  tvc::TextureMgr& manager = *tvc::TextureMgr::get();
  const auto [path, packed] = node->raw_data.empty()
                                  ? core.demo_files().find(node->filename, node->absolute_path)
                                  : DemoFiles::Found{core.demo_files().path_of(node->filename, node->absolute_path)};
  const tvc::ByteView bytes = packed ? tvc::ByteView(*packed) : tvc::ByteView(node->raw_data);
  const auto format = packed ? tvc::PIXEL_FORMAT_RGB_U8 : static_cast<tvc::PIXEL_FORMAT>(node->pixel_format);
  const bool loaded = bytes.empty()
                          ? manager.load_texture_2d_from_file(texture, path.c_str(), false, tvc::PIXEL_FORMAT_RGB_U8)
                          : manager.load_texture_2d_from_memory(texture, bytes.data(), bytes.size(), false, format);
  const auto fail = [&](const std::string& reason) {
    std::string message =
        tvc::utils::format("Texture %s error: %s %s", node->get_name(),
                           node->filename.empty() ? "its data" : node->filename.c_str(), reason.c_str());
    Utils::tracef_error("%s", message.c_str());
    core.log_messages().add(LogMessages::List::kTexture, std::move(message));
    return 0;
  };
  if (!loaded) {
    const std::string& refusal = tvc::image_refusal();
    return fail(bytes.empty() && !tvc::utils::file_check(path) ? "cannot be opened"
                : refusal.empty()                              ? "is not an image"
                                                               : "cannot be loaded: " + refusal);
  }
  node->set_compiled(true);
  if (texture->upload(window ? window->get_renderer() : nullptr, 0, false)) return 1;
  return fail("was refused by the renderer at its upload");
}

int compile_script_nodes(Core3D& core, Window3D* window) {
  const SceneData* scene = core.get_scene_data();
  if (!scene || !window || !window->get_scene_data()) return 0;
  if (scene->get_num_script_nodes() == 0) {
    Utils::tracef_error("The scene has no script.");
    return 0;
  }
  const tvc::ScopedLock lock(compile_lock);
  const auto scripts = scene->nodes<SceneNodeScript>();
  prepare_modules(core, scripts, *window);

  bool any_failed = false;
  bool any_skipped = false;
  for (const auto& node : scripts) {
    Window3D* target = node->get_run_mode() == SCRIPT_RUN_MODE_ZOMBIE ? nullptr : claim(*scene, *node, *window);
    if (!target) continue;
    KmodScript* module = attach_script(core, *node, *target);
    if (!module) {
      any_skipped = true;
    } else if (compile_script_node(core, node.get(), module)) {
      target->get_scene_data()->add_node(node.get());
    } else {
      any_failed = true;
    }
  }
  if (any_skipped && !any_failed && std::ranges::none_of(scripts, &SceneNode::is_compiled)) {
    Utils::tracef_error("number of compiled scripts: %d", 0);
    return 0;
  }
  return !any_failed;
}

int compile_script_node(Core3D& core, SceneNodeScript* node, KmodScript* module) {
  if (!node || !module) return 0;
  if (!core.demo_files().load_script_file(node)) {
    const char* file = node->get_script()->get_filename();
    const std::string problem = file ? format("its file %s is missing or empty", file) : "it has no source and no file";
    core.log_messages().add_script_error(module->get_language(), node->get_name(), problem.c_str());
    return 0;
  }
  if (!module->compile_script(node->get_script(), false)) {
    core.log_messages().add_script_error(module->get_language(), node->get_name(), module->get_error_message());
    return 0;
  }
  node->set_compiled(true);
  return 1;
}

int compile_window_nodes(Core3D& core) {
  SceneData* scene = core.get_scene_data();
  if (!scene) return 0;
  SceneNodeWindow* node = scene->at<SceneNodeWindow>(0);
  if (!node) node = scene_graph_create_default_node_window(*scene);
  if (Window3D* window = core.windows().get_last_win3d()) node->set_win3d(window);
  return 1;
}

}  // namespace tve
