#pragma once

// A demo's own native code: a shared object that may export any of these, with C linkage.
//
//   int tve_dylib_start(TVE_DyLibWindow* window, int a, int b, const char* message, int reserved);
//   int tve_dylib_stop(const char* message, int reserved);
//   int tve_dylib_frame(float time, const char* message, int reserved);
//   int tve_dylib_resize(int width, int height, const char* message, int reserved);
//   int tve_dylib_set_message(const char* message);
//   const char* tve_dylib_get_message(void);
//
// The engine calls none of them by itself. The functions that do return 0 for an unknown library, and get the entry
// point's result, which is 0 when the library lacks it.

/// What a library is told about the window.
struct TVE_DyLibWindow {
  void* display;           ///< The X `Display*`.
  unsigned long x_window;  ///< The X `Window`.
  void* gl_context;        ///< The address of the `GLXContext`; null without OpenGL.
};

/// Loads a library, and logs which entry points it has. It stays until it is unloaded.
int tve_utils_dylib_load(int window, const char* path, int* library);

/// Unloads a library, without calling its stop entry point.
int tve_utils_dylib_unload(int window, int library);

/// Unloads every library that is still loaded, the last loaded first, without calling their stop entry points, so
/// that each does its exit work (its static destructors and the handlers that it gave `atexit`) even in a program
/// that ends without running the process's own. A library that a thread is still calling is unloaded once that call
/// returns. The end of the process (tvc::utils::end_process) does it once a library was loaded. A library that the
/// system keeps loaded (one linked with "-z nodelete", or one that defines unique symbols) does its exit work only in
/// an ordinary exit of the process.
void tve_utils_dylib_unload_all();

/// Calls the entry point of that name.
int tve_utils_dylib_start(int window, int library, int a, int b, const char* message, int* result);
int tve_utils_dylib_stop(int window, int library, const char* message, int* result);
int tve_utils_dylib_frame(int window, int library, const char* message, int* result, float time);
int tve_utils_dylib_resize(int window, int library, int width, int height, const char* message, int* result);
int tve_utils_dylib_set_message(int window, int library, const char* message, int* result);

/// The library's message; null when it has none.
const char* tve_utils_dylib_get_message(int window, int library);
