// AppEngine: loading scenes, talking to the running demo, and its collected error messages.

#include <cstring>

#include "core/runtime/log.h"
#include "engine/core/app_engine.h"
#include "engine/core/app_engine_support.h"
#include "engine/core/binary_scene.h"
#include "engine/core/builtin_scenes.h"
#include "engine/core/demo_files.h"
#include "engine/core/dropped_files.h"
#include "engine/core/kmod_script.h"
#include "engine/core/live_coding.h"
#include "engine/core/log_messages.h"
#include "engine/core/run_points.h"
#include "engine/core/scene_compiler.h"
#include "engine/core/scene_detection.h"
#include "engine/core/scene_switch.h"
#include "engine/core/script_commands.h"
#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"
#include "engine/core/xml_scene.h"

namespace tve {
namespace {

using List = LogMessages::List;

constexpr int kNewestCheckedPython3Minor = 13;
constexpr size_t kSeparatorLength = 61;

constexpr struct {
  List list;
  const char* header;
} kMessageSections[] = {
    {List::kGpuProgram, ">>> GPU Programs"},   {List::kLua, ">>> Lua scripts"},
    {List::kPython, ">>> Python scripts"},     {List::kTexture, ">>> Textures"},
    {List::kMissingFile, ">>> Missing files"},
};

/// As `with_core`, for what also needs the scene.
template <typename Action>
int with_scene(Action action) {
  return with_core([&](Core3D& core) { return core.get_scene3d() && action(core); });
}

SceneKeys keys(const unsigned char* first, size_t first_length, const unsigned char* second, size_t second_length) {
  return {{first, first ? first_length : 0}, {second, second ? second_length : 0}};
}

bool accepts(KmodScript* module, const char* text) {
  return module && module->check_script_validity(text, nullptr, false);
}

size_t count_messages(List list) {
  return with_core([&](Core3D& core) { return core.log_messages().get_num(list); });
}

const char* get_message(List list, size_t index) {
  return with_core([&](Core3D& core) { return core.log_messages().get(list, index); });
}

}  // namespace

// --- Telling what a file holds

int AppEngine::core3d_is_binary_scene_file(const char* path) const {
  return with_core([&](Core3D&) { return check_binary_scene_file(path); });
}

int AppEngine::core3d_is_binary_scene_buffer(const unsigned char* data, size_t length) const {
  return with_core([&](Core3D&) { return check_binary_scene_buffer(data, length); });
}

int AppEngine::core3d_is_xml_valid(const char* path) const {
  return with_core([&](Core3D&) { return is_xml_valid(path); });
}

int AppEngine::core3d_is_xml_valid_from_memory(const char* text, size_t length) const {
  return with_core([&](Core3D&) { return is_xml_valid_from_memory(text, length); });
}

int AppEngine::core3d_is_xml_scene_graph(const char* path) const {
  return with_core([&](Core3D&) { return is_xml_scene_graph(path); });
}

int AppEngine::core3d_is_xml_scene_graph_from_memory(const char* text, size_t length) const {
  return with_core([&](Core3D&) { return is_xml_scene_graph_from_memory(text, length); });
}

int AppEngine::core3d_is_tarvon_xml(const char* path) const {
  return with_core([&](Core3D&) { return is_tarvon_xml(path); });
}

int AppEngine::core3d_is_tarvon_xml_from_memory(const char* text, size_t length) const {
  return with_core([&](Core3D&) { return is_tarvon_xml_from_memory(text, length); });
}

int AppEngine::core3d_is_scene_file_from_memory(const unsigned char* data, size_t length, bool xml) const {
  return with_core([&](Core3D&) { return is_scene_file_from_memory(data, length, xml); });
}

int AppEngine::core3d_is_ciphered_scene_file(const char* path) const {
  return with_core([&](Core3D&) { return is_ciphered_scene_file(path); });
}

int AppEngine::core3d_is_zip_scene_file(const char* zip, const char* entry, bool xml) const {
  return with_core([&](Core3D&) { return is_zip_scene_file(zip, entry, xml); });
}

int AppEngine::core3d_is_zip_scene_file_from_memory(const unsigned char* zip, size_t length, const char* entry,
                                                    bool xml) const {
  return with_core([&](Core3D&) { return is_zip_scene_file_from_memory(zip, length, entry, xml); });
}

// --- Loading and compiling

int AppEngine::core3d_load_xml_scene_graph(const char* path, int width, int height) {
  return with_scene([&](Core3D& core) { return load_xml_scene_graph(core, path, width, height); });
}

int AppEngine::core3d_load_xml_scene_graph_from_memory(const char* text, size_t length, int width, int height) {
  return with_scene(
      [&](Core3D& core) { return load_xml_scene_graph_from_memory_v2(core, text, length, width, height); });
}

int AppEngine::core3d_load_error_xml_scene_graph() { return with_scene(load_default_error_xml_scene_graph); }

int AppEngine::core3d_import_binary_scene_file(const char* path, const unsigned char* key1, size_t key1_length,
                                               const unsigned char* key2, size_t key2_length) {
  return with_scene(
      [&](Core3D& core) { return import_scene_file(core, path, keys(key1, key1_length, key2, key2_length)); });
}

int AppEngine::core3d_import_binary_scene_buffer(unsigned char* data, size_t length, const unsigned char* key1,
                                                 size_t key1_length, const unsigned char* key2, size_t key2_length) {
  return with_scene([&](Core3D& core) {
    return import_scene_buffer(core, data, length, keys(key1, key1_length, key2, key2_length));
  });
}

int AppEngine::core3d_export_binary_scene_file(const char* path, const unsigned char* key1, size_t key1_length,
                                               const unsigned char* key2, size_t key2_length) {
  return with_scene(
      [&](Core3D& core) { return export_scene_file(core, path, keys(key1, key1_length, key2, key2_length)); });
}

int AppEngine::core3d_compile_scene_window(int id) {
  return with_scene([&](Core3D& core) { return compile_scene_graph_window(core, core.get_win3d(id)); });
}

void AppEngine::core3d_set_main_scene_zip_filename(const char* path) {
  with_core([&](Core3D& core) { core.demo_files().set_main_scene_zip_filename(path); });
}

void AppEngine::core3d_set_main_scene_zip_archive(const char* path, std::unique_ptr<tvc::utils::ZipArchive> archive) {
  with_core([&](Core3D& core) { core.demo_files().set_main_scene_zip_filename(path, std::move(archive)); });
}

const char* AppEngine::core3d_get_main_scene_zip_filename() const {
  return with_core([&](Core3D& core) { return core.demo_files().get_main_scene_zip_filename(); });
}

void AppEngine::core3d_set_main_scene_zip_buffer(unsigned char* data, size_t length) {
  with_core([&](Core3D& core) { core.demo_files().set_main_scene_zip_buffer(data, length); });
}

unsigned char* AppEngine::core3d_get_main_scene_zip_buffer(size_t* length) const {
  return with_core([&](Core3D& core) { return core.demo_files().get_main_scene_zip_buffer(length); });
}

// --- Talking to a running demo

int AppEngine::core3d_drop_files_add(const char* path) {
  return with_core([&](Core3D& core) { return core.dropped_files().drop_files_add(path); });
}

int AppEngine::core3d_drop_files_add_w(const wchar_t* path) {
  return with_core([&](Core3D& core) { return core.dropped_files().drop_files_add_w(path); });
}

int AppEngine::core3d_drop_files_notify() {
  return with_core([&](Core3D& core) {
    core.dropped_files().notify_drop_files();
    return 1;
  });
}

int AppEngine::core3d_execute_script_command(const char* text, SCRIPT_LANGUAGE language) {
  return with_core([&](Core3D& core) { return core.script_commands().script_send_im_command(text, language); });
}

int AppEngine::core3d_check_script_command(const char* text, SCRIPT_LANGUAGE language) {
  const Window3D* window = with_core([](Core3D& core) { return core.windows().get_first_win3d(false); });
  if (!window) return 0;
  if (language == SCRIPT_LANGUAGE_LUA) return accepts(window->get_lua_module(), text);
  if (language < SCRIPT_LANGUAGE_PYTHON_3 || language > SCRIPT_LANGUAGE_PYTHON_3_13) return 0;
  for (int minor = kNewestCheckedPython3Minor; minor >= kOldestPython3Minor; --minor) {
    if (accepts(window->get_python_module(3, minor), text)) return 1;
  }
  return 0;
}

int AppEngine::core3d_is_gpu_program_shader_valid(int id, GPU_SHADER_TYPE stage, const char* source, char* log,
                                                  size_t log_size) {
  return with_core(
      [&](Core3D& core) { return core.live_coding().is_gpu_program_shader_valid(id, stage, source, log, log_size); });
}

int AppEngine::core3d_update_gpu_program_shader(int program, const char* name, GPU_SHADER_TYPE stage,
                                                const char* source, size_t length) {
  if (!source) return 0;
  const std::string text(source, length > 0 ? strnlen(source, length) : std::strlen(source));
  return with_core(
      [&](Core3D& core) { return core.live_coding().update_gpu_program_shader(program, name, stage, text.c_str()); });
}

int AppEngine::lua_call_func(const char* name, bool check_only) {
  return with_window3d(0, [&](Window3D& window) { return tve::lua_call_func(&window, name, check_only); });
}

size_t AppEngine::load_new_scene_get_filename_len() const {
  return with_core([&](Core3D& core) { return core.scene_switch().load_new_scene_get_filename_len(); });
}

void AppEngine::load_new_scene_get_data(char* filename, int* width, int* height, int* fullscreen, char* msaa) const {
  with_core(
      [&](Core3D& core) { core.scene_switch().load_new_scene_get_data(filename, width, height, fullscreen, msaa); });
}

void AppEngine::load_new_scene_reset_data() {
  with_core([&](Core3D& core) { core.scene_switch().load_new_scene_reset_data(); });
}

// --- Collected error messages

int AppEngine::log_messages_init(const char* path, bool enabled) {
  Kernel& kernel = *Kernel::get();
  if (kernel.message_log) return 1;
  if (!kernel.get_core3d() || !path) return 0;
  kernel.message_log = tvc::LogMgr::get()->create_log(path, enabled);
  if (!kernel.message_log) return 0;
  kernel.message_log_path = path;
  kernel.message_log->set_trace_level_threshold(tvc::LogLevel::kInfo);
  kernel.message_log->set_trace_header_mode(tvc::LogHeader::kTime);
  return 1;
}

int AppEngine::log_messages_free() {
  Kernel& kernel = *Kernel::get();
  log_messages_clear_all();
  if (kernel.message_log) tvc::LogMgr::get()->kill_log(kernel.message_log);
  kernel.message_log = nullptr;
  return kernel.get_core3d() != nullptr;
}

void AppEngine::log_messages_open_file() {
  const Kernel& kernel = *Kernel::get();
  if (kernel.message_log) kernel.message_log->open(kernel.message_log_path.c_str(), false);
}

void AppEngine::log_messages_close_file() {
  if (tvc::Log* log = Kernel::get()->message_log) log->close();
}

void AppEngine::log_messages_write_to_file() {
  tvc::Log* log = Kernel::get()->message_log;
  if (!log) return;
  const std::string separator(kSeparatorLength, '-');
  for (const auto& [list, header] : kMessageSections) {
    if (count_messages(list) == 0) continue;
    for (const char* line : {separator.c_str(), header, separator.c_str()}) log->trace(tvc::LogLevel::kInfo, line);
    for (size_t i = 0; const char* message = get_message(list, i); ++i) log->trace(tvc::LogLevel::kInfo, message);
  }
}

void AppEngine::log_messages_clear_all() {
  with_core([&](Core3D& core) { core.log_messages().log_message_clear_all(); });
}

size_t AppEngine::log_messages_gpu_program_get_num() const { return count_messages(List::kGpuProgram); }

const char* AppEngine::log_messages_gpu_program_get(size_t index) const {
  return get_message(List::kGpuProgram, index);
}

size_t AppEngine::log_messages_script_lua_get_num() const { return count_messages(List::kLua); }

const char* AppEngine::log_messages_script_lua_get(size_t index) const { return get_message(List::kLua, index); }

size_t AppEngine::log_messages_script_python_get_num() const { return count_messages(List::kPython); }

const char* AppEngine::log_messages_script_python_get(size_t index) const { return get_message(List::kPython, index); }

size_t AppEngine::log_messages_texture_get_num() const { return count_messages(List::kTexture); }

const char* AppEngine::log_messages_texture_get(size_t index) const { return get_message(List::kTexture, index); }

size_t AppEngine::log_messages_missing_file_get_num() const { return count_messages(List::kMissingFile); }

const char* AppEngine::log_messages_missing_file_get(size_t index) const {
  return get_message(List::kMissingFile, index);
}

std::string AppEngine::log_messages_first_line() const {
  for (const List list : {List::kGpuProgram, List::kTexture, List::kLua, List::kPython}) {
    if (const char* message = get_message(list, 0)) {
      std::string_view text(message);
      return std::string(tvc::utils::take_until(text, '\n'));
    }
  }
  return {};
}

}  // namespace tve
