#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/runtime/text.h"
#include "engine/core/scene_node_window.h"
#include "engine/core/window3d_desc.h"

namespace tvc {
class Plugin;
class Renderer;
class RendererGpu;
class RenderWindow;
namespace utils {
class ZipArchive;
}
}  // namespace tvc

namespace tve {

struct JoystickData;

/// The object through which a host drives the engine. It has no state: every instance acts on the one Kernel.
///
/// A host sets its version and names, then calls `init_traces`, `init` and `core3d_start`; loads a scene; for each
/// window node creates a window, connects it, and initialises and compiles the scene for it; renders frames; and
/// ends with `core3d_stop` and `cleanup`.
///
/// An int result is 1 for success and 0 for failure unless said otherwise. Without an engine core (before `init`,
/// after `cleanup`) or for an unknown window, operations change nothing and answer 0 or null. Setters ignore a null
/// text. Window id 0 is the current window: the only one, or else the calling thread's.
class AppEngine {
 public:
  // --- Start and stop, on the host's main thread

  /// Starts the core library and creates the engine core.
  int init();
  int cleanup();
  /// Hands the settings to the engine core and creates its scene. Does nothing when it runs already.
  int core3d_start();
  /// Ends the demo: releases its windows, scene, scripts and script modules.
  int core3d_stop();

  // --- Versions

  void setVersion(int major, int minor, int patch, int build);
  int getVersionMajor() const;
  int getVersionMinor() const;
  int getVersionPatch() const;
  int getVersionBuild() const;
  /// Keeps 127 characters. The default is the library's own "date@time".
  void setBuildDate(const char* text);
  const char* getBuildDate() const;
  /// Whether the version above is at least the one that the scene requires.
  int isRequiredVersionSupported() const;
  /// -1 when the scene does not say, and without an engine core.
  int getRequiredVersionMajor() const;
  int getRequiredVersionMinor() const;
  int getRequiredVersionPatch() const;
  int getRequiredVersionBuild() const;
  /// These read the required version without loading the scene.
  int readXmlSceneVersionRequired(const char* path);
  int readXmlSceneVersionRequiredFromMemory(const char* text);

  // --- Names, directories and settings

  void set_app_name(const char* name);
  const char* get_app_name() const;
  void set_platform_name(const char* name);
  const char* get_platform_name() const;
  void set_xml_root_node_name(const char* name);
  const char* get_xml_root_node_name() const;
  int set_scripting_module_lib_prefix(const char* prefix);
  void set_lua_scripts_share_state(bool share);
  /// `tvc::BUFFER_OBJECT_USAGE` codes, for the renderers of windows created from now on.
  int set_forced_buffer_object_usage(unsigned vbo, unsigned ibo);
  const char* get_copyright_info() const;
  void display_new_version_window(bool show, const char* title, const char* text, const char* link);
  void set_command_line(const char* line);
  int set_app_directory(const char* directory);
  const char* get_app_directory() const;
  int set_scripting_libs_directory(const char* directory);
  const char* get_scripting_libs_directory() const;
  int set_demo_dir(const char* directory);
  void set_hw_platform(const char* name);
  const char* get_hw_platform() const;
  /// One state, under two names: whether the first error ends a frame or a compilation.
  void set_state_quit_demo_at_first_error(bool on);
  void core3d_abort_compile_at_first_error(bool on) { set_state_quit_demo_at_first_error(on); }
  int get_state_quit_demo_at_first_error() const;
  int set_check_opengl_errors_state(int unused, bool on);

  // --- The default log. Formatted messages are cut to 4,095 characters.

  /// Opens the log and captures its lines for `get_traces`. `level` is 1 (errors only) to 4 (debug); others mean 3.
  int init_traces(const char* path, int level, bool enabled);
  void open_tracefile(const char* path, bool append);
  void close_tracefile();
  /// 0: date, time and line counter; 1: time; 2: time and line counter.
  int traces_set_header_type(int type);
  void write_traces_to_file(bool on);
  void send_traces_to_terminal(bool on);
  void trace(const char* text);
  /// The log's last line, if `text` is not empty: no line follows it, from any thread.
  void trace_last(const char* text);
  void simple_tracef(const char* format, ...) TVC_PRINTF(2, 3);
  void tracef(const char* format, ...) TVC_PRINTF(2, 3);
  void tracef_warning(const char* format, ...) TVC_PRINTF(2, 3);
  void tracef_error(const char* format, ...) TVC_PRINTF(2, 3);
  void tracef_debug(const char* format, ...) TVC_PRINTF(2, 3);
  /// A null callback captures the lines again, starting from an empty text.
  void trace_install_callback(void (*callback)(const char* line, void* user), void* user);
  void trace_uninstall_callback();
  /// The newest megabyte of captured lines; valid until the calling thread asks again.
  const char* get_traces() const;
  int clear_traces();
  int cleanup_traces() { return clear_traces(); }

  // --- What scripts print: a second log, and a text in memory

  int init_scripting_traces(const char* path, bool enabled);
  /// Not while scripts run.
  int free_scripting_traces();
  /// These write to both logs, and do nothing while the second does not exist.
  void scripting_trace(const char* text);
  void scripting_tracef(const char* format, ...) TVC_PRINTF(2, 3);
  int add_scripting_trace(const char* text, bool newline);
  int clear_scripting_traces();
  /// Valid until the calling thread asks again.
  const char* get_scripting_traces() const;

  // --- Creating windows. The answer is the new window's id, or 0. Its context is current on the calling thread.
  // `shared_id` names the window whose context objects are shared; negative for none.

  int core3d_create_window3d(const Window3DDesc& desc, int shared_id = -1);
  /// Why the last window that the calling thread asked for could not be made, where the engine can tell: "a window of
  /// 20000 x 120 pixels is larger than GPU 0 draws with Vulkan, 16384 x 16384 at most". Empty otherwise.
  std::string core3d_window3d_failure() const;
  /// The forms with positional arguments; see Window3DDesc and ContextFlags. `params` may be null.
  int core3d_create_window3d_v5(const char* renderer_file, void* display, void* window, bool worker, int shared_id,
                                int width, int height, int color_bits, int depth_bits, const char* msaa,
                                bool fullscreen, int gl_major, int gl_minor, bool core_profile, bool debug,
                                bool forward_compatible, bool no_error, bool robust, bool release_none,
                                bool software_renderer, bool vsync, unsigned long gpu_index,
                                const create_window3d_params* params);
  int core3d_create_window3d_v4(const char* renderer_file, void* display, void* window, bool worker, int shared_id,
                                int width, int height, int color_bits, int depth_bits, const char* msaa, int gl_major,
                                int gl_minor, bool core_profile, bool debug, bool forward_compatible, bool no_error,
                                bool robust, bool release_none, bool software_renderer, bool vsync,
                                unsigned long gpu_index, const create_window3d_params* params);
  int core3d_create_window3d_v3(const char* renderer_file, void* display, void* window, bool worker, int shared_id,
                                int width, int height, int color_bits, int depth_bits, const char* msaa, int gl_major,
                                int gl_minor, bool core_profile, bool debug, bool forward_compatible,
                                bool software_renderer, bool vsync, unsigned long gpu_index,
                                const create_window3d_params* params);
  /// Always makes an OpenGL window on the first GPU: it drops the renderer file and its last three arguments.
  int core3d_create_window3d_v2(const char* renderer_file, void* display, void* window, bool worker, int shared_id,
                                int width, int height, int color_bits, int depth_bits, const char* msaa, int gl_major,
                                int gl_minor, bool core_profile, bool debug, bool software_renderer, bool unused,
                                unsigned long gpu_index, const create_window3d_params* params);
  int core3d_create_window3d(void* display, void* window, bool worker, int shared_id, int width, int height,
                             int color_bits, int depth_bits, const char* msaa, int gl_major, int gl_minor,
                             bool core_profile, bool debug, bool software_renderer);
  /// This platform has no such views.
  int core3d_create_window3d_osx(void*) { return 0; }
  /// An off-screen window for the calling thread that shares the context objects of window `id`.
  int core3d_create_worker_window3d(int id);
  void core3d_set_renderer_options(const char* options);

  // --- Windows

  /// Runs the window's TERMINATE scripts and destroys it.
  int core3d_kill_window3d(int id);
  int core3d_get_window3d_from_handle(void* display, void* window) const;
  /// The id of the window that is connected to the window node of that name.
  int core3d_get_window3d_id(const char* name) const;
  /// Gives a window the name and the layer of the window node at `index`.
  int core3d_connect_window3d_with_scene3d(int id, size_t index);
  /// Makes the window's context current on the calling thread, or releases it.
  int core3d_apply_window3d_ctx(int id, bool bind);
  /// With `drop`, waits until the render thread of an OpenGL window has released its context; its frames then do
  /// nothing until the request is withdrawn. Not to be called on that thread.
  int core3d_drop_window3d_render_contex(int id, bool drop);
  int core3d_display_window3d_framebuffer(int id);
  tvc::Renderer* core3d_get_renderer(int id) const;
  tvc::RenderWindow* core3d_get_render_window(int id) const;
  tvc::RendererGpu* core3d_get_renderer_gpu(int id) const;
  int core3d_init_scene3d(int id);
  int core3d_cleanup_scene3d(int id);
  /// Chooses the window whose renderer `core3d_cleanup_server_scene_graph` uses; -1 for none.
  int core3d_set_server_window3d(int id);
  int core3d_cleanup_server_scene_graph();
  /// From any thread. The renderer learns of it when the window's context is next applied, as every frame does,
  /// and the SIZE scripts run in the next frame.
  int core3d_update_window_size(int id, int width, int height);
  int core3d_window3d_get_mouse_cursor_mode(int id, int* mode) const;
  int core3d_window3d_enable_mouse_control(int id, int enabled);
  int core3d_window3d_set_focus_state(int id, bool focus);
  /// Asks the window (every window for 0) to stop: a script of its that has not returned a second from now is
  /// interrupted. For a window that is closing while its frame may be stuck in a script. From any thread.
  int core3d_window3d_ask_scripts_to_stop(int id);
  /// The same `delay_ms` from now, for a run's time limit; a later call replaces the time, and a negative delay takes
  /// it back. For every window (0), the time lasts until no window is left.
  int core3d_window3d_ask_scripts_to_stop_in(int id, std::int64_t delay_ms);
  /// 1 when a script of the window has been interrupted so, else 0 (also for no such window).
  int core3d_window3d_scripts_interrupted(int id) const;
  int core3d_win32_set_window_style_and_menu(int id, unsigned style, bool menu);
  int core3d_win32_set_window_size_no_dpi_scaling(int id, int width, int height);
  int core3d_syphon_get_gl_texture_name(int id) const;
  int core3d_syphon_get_gl_texture_width(int id) const;
  int core3d_syphon_get_gl_texture_height(int id) const;
  int core3d_syphon_blit_render_target_color_buffer(int id);

  // --- Frames, on the thread that renders the window. `dt` is in seconds. See FrameLoop for the steps.

  int core3d_render_frame_v3(int id, double dt, bool swap, bool window_frame, bool vr);
  int core3d_render_frame_v2(int id, double dt, bool swap) { return core3d_render_frame_v3(id, dt, swap, true, true); }
  int core3d_render_frame(int id, double dt) { return core3d_render_frame_v2(id, dt, true); }
  int core3d_render_preframe(int id, double dt);
  void core3d_enable_preframe_scripts(int id, bool enabled);
  /// Makes the TIMER scripts due. From any thread.
  int core3d_render_frame_can_run_scripts_timer(int id);

  // The steps of a frame, in their order, for a host that drives them itself.
  int core3d_update_window3d_scene_data(int id);
  int core3d_render_frame_begin_v2(int id, double dt, bool bind, bool window_frame, bool vr);
  int core3d_render_frame_begin(int id, double dt, bool bind) {
    return core3d_render_frame_begin_v2(id, dt, bind, true, true);
  }
  int core3d_render_frame_run_scripts_init(int id, double dt);
  int core3d_render_frame_live_coding_update(int id);
  int core3d_render_frame_run_scripts_size(int id, double dt);
  int core3d_render_frame_run_im_scripts(int id);
  int core3d_render_frame_run_scripts_timer(int id);
  int core3d_render_frame_run_scripts_frame(int id, double dt);
  int core3d_render_frame_run_scripts_frame2(int id, double dt);
  int core3d_render_frame_end_v3(int id, double dt, bool window_frame, bool swap, bool vr);
  int core3d_render_frame_end(int id, double dt) { return core3d_render_frame_end_v3(id, dt, true, true, true); }

  /// Makes the context current and runs the INIT scripts ahead of the first frame; 0 when they have run already.
  int core3d_run_scripts_init(int id);
  int lua_scripts_init_master_state(int id);
  int core3d_render_wait_screen(int id);
  int core3d_set_render_black_screen_state(bool on);
  int core3d_get_num_active_frame_scripts() const;

  // --- Signals and input, from any thread

  /// Signals are non-zero; the getters answer 0 for an empty queue.
  int core3d_post_signal(int signal);
  int core3d_get_signal();
  int core3d_peek_signal_win3d(int id) const;
  int core3d_get_signal_win3d(int id);

  int core3d_event_mouse_down(int id, INPUT_MOUSE_BUTTON button, int x, int y, unsigned flags);
  int core3d_event_mouse_up(int id, INPUT_MOUSE_BUTTON button, int x, int y, unsigned flags);
  int core3d_event_mouse_move(int id, int x, int y, unsigned flags);
  int core3d_event_mouse_move_with_delta(int id, int x, int y, unsigned flags, int dx, int dy);
  int core3d_event_mouse_wheel(int id, int x, int y, int delta, unsigned flags);
  /// Hosts have joysticks 0 and 1: events of others are ignored, and their data is that of joystick 0.
  int core3d_joystick_set_initialized_state(int joystick, int state);
  void core3d_set_num_joysticks(int count);
  int core3d_get_num_joysticks() const;
  JoystickData* core3d_get_joystick_data(int joystick) const;
  int core3d_event_joystick_button_state(int unused, int joystick, int button, int state);
  int core3d_event_joystick_move(int unused, int joystick, float x, float y);
  int core3d_event_joystick_zmove(int unused, int joystick, float z);
  /// For the current window. `key` is an X key symbol.
  int keyboard_clear_key_buffer_current_wind3d();
  int keyboard_set_virtual_key_state_current_wind3d(int key, char state);
  /// Not 0 unless a script has switched the key code off.
  int app_is_key_enabled(int key) const;

  // --- What the loaded scene says about its windows, by the index of the window node

  int core3d_get_num_window3d() const;
  /// The loaded scene's scripts that run on windows of this layer, of every run mode.
  int core3d_get_num_scripts_on_layer(int layer) const;
  /// All attributes at once; null past the end. Valid until the scene is cleaned up.
  const SceneNodeWindow* core3d_get_window3d_node(size_t index) const;
  int core3d_get_window3d_id_by_index(size_t index) const;
  const char* core3d_get_window3d_name_by_index(size_t index) const;
  /// Of the connected window. The caption is valid until the calling thread asks again.
  float core3d_get_window3d_progress_bar_percent_by_index(size_t index) const;
  const char* core3d_get_window3d_progress_bar_caption_by_index(size_t index) const;
  /// Null when it is empty.
  const char* core3d_get_window3d_renderer_options(size_t index) const;

  // Single attributes, each with its answer for an index past the end.
  int core3d_get_window3d_width_by_index(size_t i) const { return value(i, &Attrs::width); }
  int core3d_get_window3d_height_by_index(size_t i) const { return value(i, &Attrs::height); }
  int core3d_get_window3d_x_offset_by_index(size_t i) const { return value(i, &Attrs::x_offset); }
  int core3d_get_window3d_y_offset_by_index(size_t i) const { return value(i, &Attrs::y_offset); }
  int core3d_get_window3d_init_delay_by_index(size_t i) const { return value(i, &Attrs::init_delay); }
  int core3d_get_window3d_build_gl_ext_list_by_index(size_t i) const {
    return value(i, &Attrs::build_opengl_extensions_list);
  }
  bool core3d_get_window3d_display_waitscreen_by_index(size_t i) const {
    return value(i, &Attrs::display_progress_bar);
  }
  bool core3d_get_window3d_resizable_by_index(size_t i) const { return value(i, &Attrs::resizable); }
  bool core3d_get_window3d_menubar_by_index(size_t i) const { return value(i, &Attrs::menubar); }
  const char* core3d_get_window3d_vulkan_instance_layers_by_index(size_t i) const {
    return text(i, &Attrs::vulkan_instance_layers);
  }
  const char* core3d_get_window3d_vulkan_instance_extensions_by_index(size_t i) const {
    return text(i, &Attrs::vulkan_instance_extensions);
  }
  const char* core3d_get_window3d_vulkan_device_layers_by_index(size_t i) const {
    return text(i, &Attrs::vulkan_device_layers);
  }
  const char* core3d_get_window3d_vulkan_device_extensions_by_index(size_t i) const {
    return text(i, &Attrs::vulkan_device_extensions);
  }
  int core3d_get_window3d_style_by_index(size_t i) const { return value(i, &Attrs::style); }
  bool core3d_get_window3d_fullscreen_by_index(size_t i) const { return value(i, &Attrs::fullscreen); }
  bool core3d_get_window3d_use_desktop_resolution_by_index(size_t i) const {
    return value(i, &Attrs::use_desktop_resolution);
  }
  bool core3d_get_window3d_update_title_bar_by_index(size_t i) const { return value(i, &Attrs::update_title_bar); }
  const char* core3d_get_window3d_title_by_index(size_t i) const { return text(i, &Attrs::caption); }
  const char* core3d_get_window3d_shared_win3d_name_by_index(size_t i) const { return text(i, &Attrs::shared_window); }
  int core3d_get_window3d_gl_version_major_by_index(size_t i) const { return value(i, &Attrs::gl_version_major, 2); }
  int core3d_get_window3d_gl_version_minor_by_index(size_t i) const { return value(i, &Attrs::gl_version_minor, 1); }
  bool core3d_get_window3d_gl_core_profile_by_index(size_t i) const { return value(i, &Attrs::gl_core_profile); }
  bool core3d_get_window3d_gl_debug_profile_by_index(size_t i) const { return value(i, &Attrs::gl_debug_profile); }
  bool core3d_get_window3d_gl_forward_compatible_by_index(size_t i) const {
    return value(i, &Attrs::gl_forward_compatible);
  }
  bool core3d_get_window3d_gl_context_no_error_by_index(size_t i) const {
    return value(i, &Attrs::gl_context_no_error);
  }
  bool core3d_get_window3d_gl_context_robustness_by_index(size_t i) const {
    return value(i, &Attrs::gl_context_robustness);
  }
  bool core3d_get_window3d_gl_context_release_none_by_index(size_t i) const {
    return value(i, &Attrs::gl_context_release_none);
  }
  bool core3d_get_window3d_double_buffer_by_index(size_t i) const { return value(i, &Attrs::double_buffer); }
  bool core3d_get_window3d_sw_renderer_by_index(size_t i) const { return value(i, &Attrs::sw_renderer); }
  const char* core3d_get_window3d_msaa_by_index(size_t i) const { return text(i, &Attrs::msaa); }
  int core3d_get_window3d_vsync_by_index(size_t i) const { return value(i, &Attrs::vsync); }
  uint64_t core3d_get_window3d_gpu_index_by_index(size_t i) const { return value(i, &Attrs::gpu_index); }
  float core3d_get_window3d_alpha_by_index(size_t i) const { return value(i, &Attrs::alpha, 1.0f); }
  float core3d_get_window3d_dpi_scale_by_index(size_t i) const { return value(i, &Attrs::dpi_scale, -1.0f); }
  int core3d_get_window3d_rpi_alpha_flag_by_index(size_t i) const { return value(i, &Attrs::rpi_alpha_flag, 1); }
  int core3d_get_window3d_render_timer_interval(size_t i) const { return value(i, &Attrs::render_timer_interval, -1); }
  bool core3d_get_window3d_separate_render_thread(size_t i) const { return value(i, &Attrs::separate_render_thread); }
  int core3d_get_window3d_color_bits(size_t i) const { return value(i, &Attrs::color_bits, 32); }
  int core3d_get_window3d_depth_bits(size_t i) const { return value(i, &Attrs::depth_bits, 24); }
  bool core3d_get_window3d_syphon_enabled_state(size_t i) const { return value(i, &Attrs::osx_syphon_enabled); }
  const char* core3d_get_window3d_renderer_type(size_t i) const { return text(i, &Attrs::renderer_type, "OpenGL"); }
  int core3d_get_window3d_vk_present_mode(size_t i) const { return value(i, &Attrs::vk_present_mode); }
  int core3d_get_window3d_vk_get_max_concurrent_frames(size_t i) const {
    return value(i, &Attrs::vk_max_concurrent_frames);
  }
  bool core3d_get_window3d_topmost_state(size_t i) const { return value(i, &Attrs::topmost); }

  // --- Telling what a file holds; see scene_detection.h

  int core3d_is_binary_scene_file(const char* path) const;
  int core3d_is_binary_scene_buffer(const unsigned char* data, size_t length) const;
  int core3d_is_xml_valid(const char* path) const;
  int core3d_is_xml_valid_from_memory(const char* text, size_t length) const;
  int core3d_is_xml_scene_graph(const char* path) const;
  int core3d_is_xml_scene_graph_from_memory(const char* text, size_t length) const;
  int core3d_is_tarvon_xml(const char* path) const;
  int core3d_is_tarvon_xml_from_memory(const char* text, size_t length) const;
  int core3d_is_scene_file_from_memory(const unsigned char* data, size_t length, bool xml) const;
  int core3d_is_ciphered_scene_file(const char* path) const;
  int core3d_is_zip_scene_file(const char* zip, const char* entry, bool xml) const;
  int core3d_is_zip_scene_file_from_memory(const unsigned char* zip, size_t length, const char* entry, bool xml) const;

  // --- Loading and compiling, after `core3d_start`

  /// `width` and `height` size the default scene, which is loaded for a null or empty path or text.
  int core3d_load_xml_scene_graph(const char* path, int width, int height);
  int core3d_load_xml_scene_graph_from_memory(const char* text, size_t length, int width, int height);
  int core3d_load_error_xml_scene_graph();
  int core3d_import_binary_scene_file(const char* path, const unsigned char* key1, size_t key1_length,
                                      const unsigned char* key2, size_t key2_length);
  /// Unscrambles `data` in place.
  int core3d_import_binary_scene_buffer(unsigned char* data, size_t length, const unsigned char* key1,
                                        size_t key1_length, const unsigned char* key2, size_t key2_length);
  int core3d_export_binary_scene_file(const char* path, const unsigned char* key1, size_t key1_length,
                                      const unsigned char* key2, size_t key2_length);
  /// Compiles the GPU programs, textures and scripts of the window's layer. Its context must be current.
  int core3d_compile_scene_window(int id);
  /// The archive in which the demo's files are looked for first. Null stands for none, both ways.
  void core3d_set_main_scene_zip_filename(const char* path);
  /// The same for an archive that the caller has opened from `path` already.
  void core3d_set_main_scene_zip_archive(const char* path, std::unique_ptr<tvc::utils::ZipArchive> archive);
  const char* core3d_get_main_scene_zip_filename() const;
  /// The same in memory. The caller keeps the buffer alive.
  void core3d_set_main_scene_zip_buffer(unsigned char* data, size_t length);
  unsigned char* core3d_get_main_scene_zip_buffer(size_t* length) const;

  // --- Talking to a running demo

  int core3d_drop_files_add(const char* path);
  int core3d_drop_files_add_w(const wchar_t* path);
  /// The next frame runs the DRAG_N_DROP scripts.
  int core3d_drop_files_notify();
  /// Queues a text for the next frame to run.
  int core3d_execute_script_command(const char* text, SCRIPT_LANGUAGE language);
  /// Checks the syntax of a Lua text, or of a Python text against 3.13 down to 3.7.
  int core3d_check_script_command(const char* text, SCRIPT_LANGUAGE language);
  /// Compiles a stage's source alone with the renderer of window `id`, and writes the compiler's log.
  int core3d_is_gpu_program_shader_valid(int id, GPU_SHADER_TYPE stage, const char* source, char* log, size_t log_size);
  /// Queues a stage's new source for the next frame. A `length` of 0 means up to the terminator.
  int core3d_update_gpu_program_shader(int program, const char* name, GPU_SHADER_TYPE stage, const char* source,
                                       size_t length);
  /// Calls a global Lua function of the current window, or with `check_only` tests that it exists.
  int lua_call_func(const char* name, bool check_only);

  /// A script's request for another scene, pending while the length of its file name is not 0.
  size_t load_new_scene_get_filename_len() const;
  /// `filename` holds 1,024 characters and `msaa` 64. Any pointer may be null.
  void load_new_scene_get_data(char* filename, int* width, int* height, int* fullscreen, char* msaa) const;
  void load_new_scene_reset_data();

  // --- Plug-ins

  void set_load_plugin_use_seach_path_state(bool on);
  int get_load_plugin_use_seach_path_state() const;
  /// The directory needs its closing slash.
  int add_dir_to_plugin_search_path(const char* directory);
  /// Notes the file from which the plug-in of that name ("PhysX4", "GpuMonitor", ...) is loaded at its first use.
  int register_plugin_filename(const char* name, const char* file);
  /// Loads and starts a plug-in; answers its id, or 0.
  int load_plugin(const char* file);
  /// -1 for an unknown id.
  int unload_plugin(int id);
  int initialize_all_plugins();
  int terminate_all_plugins();
  int start_all_plugins();
  int stop_all_plugins();
  int unload_all_plugins();
  int plugins_unload_all() { return unload_all_plugins(); }
  /// These answer 1 whether or not the plug-ins are installed.
  int load_plugins_3d_loader();
  int unload_plugins_3d_loader();
  int load_plugins_image_codec();
  int unload_plugins_image_codec();
  int load_core_image_plugins();
  /// The GPU monitor, loaded at the first request; null when it cannot be.
  tvc::Plugin* gpumon_get_plugin();
  void gpumon_kill_plugin();

  // --- Script modules. The loaders answer the module's plug-in id, or 0.

  int load_lua_core_plugin();
  int unload_lua_core_plugin();
  int core3d_set_python_plugin_filename(const char* file, int major, int minor);
  int load_python_plugin(const char* file, int major, int minor);
  int unload_python_plugin(int major, int minor);
  int core3d_python_init(const char* file, int major, int minor);
  int core3d_python_cleanup(int major, int minor);
  /// These two must come before the module is loaded.
  int python_set_home_dir(const char* directory, int major, int minor);
  int python_set_path(const char* path, int major, int minor);
  /// Releases the Python 3 modules, which otherwise outlive scenes.
  void python_plugins_unload();
  int core3d_set_python_27_plugin_filename(const char* file) { return core3d_set_python_plugin_filename(file, 2, 7); }
  int load_python_27_plugin(const char* file) { return load_python_plugin(file, 2, 7); }
  int unload_python_27_plugin() { return unload_python_plugin(2, 7); }
  int core3d_python_27_init(const char* file) { return core3d_python_init(file, 2, 7); }
  int core3d_python_27_cleanup() { return core3d_python_cleanup(2, 7); }
  int python27_set_home_dir(const char* directory) { return python_set_home_dir(directory, 2, 7); }

  // --- The errors collected from GPU programs and scripts, and a log file for them

  int log_messages_init(const char* path, bool enabled);
  /// Forgets the messages and closes the log.
  int log_messages_free();
  /// Starts the file afresh.
  void log_messages_open_file();
  void log_messages_close_file();
  void log_messages_write_to_file();
  void log_messages_clear_all();
  /// A message is null past the end, and valid until the messages are cleared.
  size_t log_messages_gpu_program_get_num() const;
  const char* log_messages_gpu_program_get(size_t index) const;
  size_t log_messages_script_lua_get_num() const;
  const char* log_messages_script_lua_get(size_t index) const;
  size_t log_messages_script_python_get_num() const;
  const char* log_messages_script_python_get(size_t index) const;
  size_t log_messages_texture_get_num() const;
  const char* log_messages_texture_get(size_t index) const;
  /// Files that scripts asked for and the demo lacks; they are not among the errors of log_messages_first_line().
  size_t log_messages_missing_file_get_num() const;
  const char* log_messages_missing_file_get(size_t index) const;
  /// The first line of the message that tells best why a scene stopped: a GPU program's first, then a texture's, a Lua
  /// and a Python script's; empty when there is none.
  std::string log_messages_first_line() const;

 private:
  using Attrs = WindowAttributes;

  template <typename T>
  T value(size_t index, T Attrs::*attribute, T fallback = {}) const {
    const Attrs* window = core3d_get_window3d_node(index);
    return window ? window->*attribute : fallback;
  }
  const char* text(size_t index, std::string Attrs::*attribute, const char* fallback = nullptr) const {
    const Attrs* window = core3d_get_window3d_node(index);
    return window ? (window->*attribute).c_str() : fallback;
  }
};

}  // namespace tve
