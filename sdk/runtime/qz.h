#pragma once

// The demo SDK's whole interface to a host program. It needs no other header of the project.
//
// A host sets parameters, registers its demos, and calls init(), prepare_display() once the parameters name the demo,
// zip_assets_init(), run_demo() and terminate(), all on its main thread. An int result is 1 for success and 0 for
// failure unless said otherwise.

#include <cstdint>

namespace qz {

/// The values of `demo_info::type`.
enum DemoType : int {
  kScriptedDemo = 1000,  ///< A scene that the engine runs.
  kBuiltInDemo = 2000,   ///< A demo class of the SDK, chosen by its code.
};

struct app_init_params {
  int argc = 0;
  char** argv = nullptr;
  const char* command_line = nullptr;
  bool gpumon_console_mode = false;  ///< The host only monitors the GPUs, without a demo.
};

/// A parameter that is set when its demo is created, over whatever the host set before.
struct demo_extra_param {
  char name[64] = {};
  char type[32] = "integer";  ///< "bool", "integer", "float", "vec4" or "string".
  bool value_bool = false;
  int value_int = 0;
  float value_vec4[4] = {};  ///< A "float" uses the first.
  char value_str[256] = {};

  void clear() { *this = {}; }
};

/// The registration of one demo.
struct demo_info {
  static constexpr std::uint64_t kMaxParams = 32;

  int type = kBuiltInDemo;
  int id = 0;                     ///< The benchmark id; 0 for a demo that is no benchmark.
  bool osi_enabled = true;        ///< Not taken over by add_demo().
  bool benchmark_allowed = true;  ///< Not taken over by add_demo().
  bool submit_score_allowed = false;
  bool spare_flag = false;
  char code[128] = {};
  char display_name[128] = {};
  char description[256] = {};
  char filename[256] = {};             ///< Of a scripted demo, from the application directory.
  char renderer_type[128] = "OpenGL";  ///< Or "Vulkan".
  char info_url[128] = {};
  char scores_server_name[128] = {};
  char scores_url[128] = {};
  char scores_submit_url[128] = {};
  demo_extra_param params[kMaxParams];  ///< The SDK keeps the first 16.
  std::uint64_t param_count = 0;

  void clear_all_params() {
    for (demo_extra_param& param : params) param.clear();
    param_count = 0;
  }
  void reset() { *this = {}; }
};

/// A request to run_demo(). An empty code or file name keeps the configured one; the other fields always apply.
struct demo_params {
  char code[128] = {};
  char filename[512] = {};  ///< From the application directory.
  int width = 1280;
  int height = 720;
  int gpu_index = 0;
  char msaa_text[68] = {};  ///< "Off", "2X MSAA", "4X MSAA" or "8X MSAA".
  bool fullscreen = false;
};

/// Starts the engine and the plug-ins and prints the reports that were asked for. `params` may be null.
int init(app_init_params* params);
/// 0 when a score file or sensor log that was asked for could not be written.
int terminate();
/// Runs one demo to its end: that of `params`, or with null the one that "demo_name" or "demo_filename" chose.
/// 0 when it was refused or failed to start. `reserved` is not read.
int run_demo(demo_params* params, const char* reserved);

/// Registers a copy of `info`, and resets `info` for the next demo.
void add_demo(demo_info* info);
/// Whether a demo is registered and, if it is scripted, its file is there and has the expected digests.
int demo_check_file_validity(const char* code);

/// Begins to ready the display for the window of the demo that the parameters name, while the caller goes on; the
/// window takes it. Nothing is begun for a demo of another API, or for one that is neither listed nor a file that is
/// there. Call it between init() and run_demo().
void prepare_display();
/// Opens the demos' assets archive; for null or an empty path, k.dz in the application directory.
int zip_assets_init(const char* path);
void zip_assets_terminate();
/// Loads the optional library of meshes and buffers. It stays loaded over terminate().
int data_dylib_init(const char* path);
int data_dylib_free();

// Parameters. The result is 0 for an unknown key or a refused value; the later call wins.
int app_set_param_bool(const char* key, bool value);
int app_set_param_1i(const char* key, int value);
int app_set_param_4i(const char* key, int a, int b, int c, int d);
int app_set_param_1f(const char* key, float value);
int app_set_param_4f(const char* key, float x, float y, float z, float w);
int app_set_param_str(const char* key, const char* value);

// Demo parameters share the keys of the application's.
int demo_set_param_1i(const char* key, int value);
int demo_set_param_4i(const char* key, int a, int b, int c, int d);
int demo_set_param_1f(const char* key, float value);
int demo_set_param_4f(const char* key, float x, float y, float z, float w);
int demo_set_param_str(const char* key, const char* value);

// What follows may be used at any time. Formatted texts are cut at 8191 characters.

/// A line to the log.
int trace(const char* text);
int tracef(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// A line to the console and the log, unless "enable_traces" is off. Null gives an empty line.
int println(const char* text = nullptr);
int printfln(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// What went wrong, to the log and to the standard error after the program's name, unless "enable_traces" is off.
int errorfln(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Asks a web server for the latest version, which has four numbers like the current one. 1 when it is newer,
/// 0 when it is not, -1 on any error.
int check_for_new_version(const char* host, unsigned short port, const char* path, const char* user_agent,
                          int* current_version, int* latest_version, unsigned long wait_ms, int connect_timeout_s);
/// Opens an address with the desktop's default handler.
int open_url(const char* url);

/// Ends with a slash; never null.
const char* get_app_dir();
/// Whether the path names a file that can be read.
int check_file(const char* path);

}  // namespace qz
