#include "engine/host_api/scripts.h"

#include "core/runtime/data_library.h"
#include "engine/core/core3d.h"
#include "engine/core/demo_files.h"
#include "engine/core/kmod_script.h"
#include "engine/core/live_coding.h"
#include "engine/core/script_threads.h"
#include "engine/core/utils.h"
#include "engine/host_api/loader_input.h"
#include "engine/host_api/lookup.h"

using namespace tve;

namespace {

KmodScript* find_module(int window, int language) {
  return with_window(window, [&](Window3D& w) { return w.get_module(static_cast<SCRIPT_LANGUAGE>(language)); });
}

int run(int window, tvc::ByteView text, int language) {
  // A copy, since the text may free the memory that it came from.
  return !text.empty() && with_window(window, [&](Window3D& w) {
    return ScriptThreads::execute_text(w, static_cast<SCRIPT_LANGUAGE>(language), std::string(tvc::as_text(text)));
  });
}

/// The script with an id or a name, or null.
template <typename Key>
SceneNodeScript* find_script(Key key) {
  const SceneData* scene = Kernel::get()->get_scene_data();
  return scene ? scene->find<SceneNodeScript>(key) : nullptr;
}

SceneNodeScript* script_at(size_t index) {
  const SceneData* scene = Kernel::get()->get_scene_data();
  return scene ? scene->at<SceneNodeScript>(index) : nullptr;
}

}  // namespace

int tve_utils_execute_script(const char* name, int window, bool on_new_thread, bool with_worker_window, unsigned) {
  return with_core([&](Core3D& core) {
    return core.script_threads().execute_script(name, find_window(window), on_new_thread, with_worker_window);
  });
}

int TVE_C_Utils_Core3DExecuteScript(const char* name, int window, bool on_new_thread) {
  return tve_utils_execute_script(name, window, on_new_thread, true, 0);
}

int tve_utils_execute_string(int window, const char* text, int language) {
  return run(window, tvc::as_bytes(tvc::utils::view(text)), language);
}

int tve_utils_execute_from_buffer(int window, const void* buffer, size_t size, int language) {
  // A text that was written into a larger block ends at its first zero byte; a compiled Lua chunk has many.
  std::string_view text = tvc::as_text(caller_bytes(buffer, size));
  if (!text.starts_with('\x1b')) text = text.substr(0, text.find('\0'));
  return run(window, tvc::as_bytes(text), language);
}

int tve_utils_do_file_from_zip(int window, const char* zip, const char* entry, int language) {
  const auto text = zip ? read_demo_zip_entry(zip, entry) : std::nullopt;
  if (!text) return 0;
  if (run(window, *text, language)) return 1;
  if (language == SCRIPT_LANGUAGE_LUA) Utils::tracef_error("script error in file: %s", entry);
  return 0;
}

int tve_utils_do_file_from_sqlite3_blob(int window, int database, int column, int language) {
  return run(window, blob_bytes(database, column), language);
}

int tve_utils_exe_lua_script_dynlib(int window, const char* library, bool absolute_path, const char* entry) {
  if (tvc::utils::is_empty(library) || !entry) return 0;
  const tvc::DynamicLibrary data(demo_path(library, absolute_path));
  return run(window, tvc::data_library_entry(data, entry), SCRIPT_LANGUAGE_LUA);
}

const char* tve_utils_get_scripting_last_error_message(int language) {
  KmodScript* module = find_module(0, language);
  return module ? module->get_error_message() : nullptr;
}

int TVE_C_Script_GetNumOf(size_t* count) {
  const SceneData* scene = Kernel::get()->get_scene_data();
  if (scene) put(count, scene->get_num_script_nodes());
  return scene && count;
}

int TVE_C_Script_GetId_ByIndex(size_t index, int* script) { return script && put_id(script, script_at(index)); }

int TVE_C_Script_GetName_ByIndex(size_t index, char* name) {
  const SceneNodeScript* node = script_at(index);
  if (node) put_name(name, node->get_name());
  return node && name;
}

int TVE_C_Script_GetProperties(int script, SCRIPT_RUN_MODE* run_mode, SCRIPT_LANGUAGE* language) {
  const SceneNodeScript* node = find_script(script);
  if (!node) return 0;
  put(run_mode, node->get_run_mode());
  put(language, node->get_language());
  return 1;
}

int TVE_C_Script_GetSourceCode(int script, char* source, size_t* length) {
  const SceneNodeScript* node = find_script(script);
  if (!node) return 0;
  const std::string_view text = tvc::utils::view(node->get_script()->get_source_code());
  tvc::utils::copy_text(source, text.size() + 1, text);
  put(length, text.size());
  return 1;
}

const char* tve_script_get_error_message(const char* name) {
  const SceneNodeScript* node = name ? find_script(name) : nullptr;
  return node ? node->get_script()->get_error_msg() : nullptr;
}

void tve_utils_livecoding_set_state(bool on) {
  with_core([&](Core3D& core) { core.live_coding().livecoding_set_state(on); });
}

bool tve_utils_livecoding_get_state() {
  return with_core([](Core3D& core) { return core.live_coding().livecoding_get_state(); });
}

int TVE_C_Script_IsValid(SCRIPT_LANGUAGE language, const char* source) {
  return with_core([&](Core3D& core) { return core.live_coding().is_script_valid(language, source, nullptr); });
}

int tve_script_check_file_compilation(SCRIPT_LANGUAGE language, const char* path, const char* name) {
  return with_core(
      [&](Core3D& core) { return core.live_coding().script_check_file_compilation(language, path, name); });
}

int TVE_C_Script_Update(int script, const char* source, SCRIPT_LANGUAGE language, SCRIPT_RUN_MODE run_mode) {
  return source &&
         with_core([&](Core3D& core) { return core.live_coding().update_script(script, source, language, run_mode); });
}

int tve_script_update_from_file(const char* name, const char* path) {
  SceneNodeScript* node = name && path ? find_script(name) : nullptr;
  return node && DemoFiles::load_script_file_live_coding(node, path);
}

int tve_utils_dump_all_funcs_lua(int kind) {
  KmodScript* module = find_module(0, SCRIPT_LANGUAGE_LUA);
  return module && module->dump_all_funcs(kind);
}

int tve_utils_dump_all_funcs_python(int kind) {
  return with_window(0, [&](Window3D& w) {
    for (const SCRIPT_LANGUAGE language : {SCRIPT_LANGUAGE_PYTHON_2, SCRIPT_LANGUAGE_PYTHON_3_8}) {
      if (KmodScript* module = w.get_module(language)) module->dump_all_funcs(kind);
    }
  });
}

int tve_utils_script_plugin_set_param_1i(int window, int language, const char* name, int value) {
  const bool takes_settings = language == SCRIPT_LANGUAGE_LUA || language == SCRIPT_LANGUAGE_PYTHON_2 ||
                              (language >= SCRIPT_LANGUAGE_PYTHON_3_8 && language <= SCRIPT_LANGUAGE_PYTHON_3_11);
  if (KmodScript* module = takes_settings ? find_module(window, language) : nullptr) module->set_param_1i(name, value);
  return 1;
}
