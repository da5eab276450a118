#pragma once

#include <cstddef>

#include "engine/core/types.h"

// Running scripts and script text, and looking into and changing the scene's scripts. A `language` is a
// tve::SCRIPT_LANGUAGE: 1 for Lua. For a language without a module the result is 0.

// --- Running

/// Runs the scene's script of that name: at once, or on a new thread with globals of its own. A thread
/// `with_worker_window` also gets a rendering context that shares the window's objects. Such a context is a window of
/// the engine, which holds 16 in all: beside one window, at most 15 such threads live at once, and a further one logs
/// "script NAME: unable to create a worker window." and ends without running the script.
int tve_utils_execute_script(const char* name, int window, bool on_new_thread, bool with_worker_window,
                             unsigned unused);

/// Runs the scene's script of that name: at once, or on a new thread with globals of its own and a rendering context
/// that shares the window's objects. Such a context is a window of the engine, which holds 16 in all: beside one
/// window, at most 15 such threads live at once, and a further one logs "script NAME: unable to create a worker
/// window." and ends without running the script.
int TVE_C_Utils_Core3DExecuteScript(const char* name, int window, bool on_new_thread);

/// Runs a text among the globals of the window's scripts or, on a script thread, of that thread's script. 0 when it
/// is empty or fails.
int tve_utils_execute_string(int window, const char* text, int language);

/// Runs the text in a block of memory, in an entry of an archive ("::zip::" is the demo's own), or in a blob of a
/// database's current row, in the same way.
int tve_utils_execute_from_buffer(int window, const void* buffer, size_t size, int language);
int tve_utils_do_file_from_zip(int window, const char* zip, const char* entry, int language);
int tve_utils_do_file_from_sqlite3_blob(int window, int database, int column, int language);

/// Runs the Lua text in an entry of a data library, whose path starts at the demo's folder unless it is absolute.
int tve_utils_exe_lua_script_dynlib(int window, const char* library, bool absolute_path, const char* entry);

/// The last error of any script of the language; null when there is none.
const char* tve_utils_get_scripting_last_error_message(int language);

// --- The scene's scripts

/// Gets their number.
int TVE_C_Script_GetNumOf(size_t* count);

/// Gets the id of the script at an index, or its name into a buffer of 128 characters.
int TVE_C_Script_GetId_ByIndex(size_t index, int* script);
int TVE_C_Script_GetName_ByIndex(size_t index, char* name);

/// Gets when a script runs and what it is written in.
int TVE_C_Script_GetProperties(int script, tve::SCRIPT_RUN_MODE* run_mode, tve::SCRIPT_LANGUAGE* language);

/// Gets the length of a script's source and, unless `source` is null, the source with a terminator.
int TVE_C_Script_GetSourceCode(int script, char* source, size_t* length);

/// The last error of the live-coded script of that name; null when there is none.
const char* tve_script_get_error_message(const char* name);

// --- Live coding

/// Turns the reloading of changed shaders and scripts on or off.
void tve_utils_livecoding_set_state(bool on);

/// Whether changed shaders and scripts are reloaded.
bool tve_utils_livecoding_get_state();

/// Whether a text compiles.
int TVE_C_Script_IsValid(tve::SCRIPT_LANGUAGE language, const char* source);

/// Whether a file compiles. `name` stands for it in the log.
int tve_script_check_file_compilation(tve::SCRIPT_LANGUAGE language, const char* path, const char* name);

/// Replaces a script's source from the next frame on. Any thread may call it.
int TVE_C_Script_Update(int script, const char* source, tve::SCRIPT_LANGUAGE language, tve::SCRIPT_RUN_MODE run_mode);

/// Replaces the source of the script of that name with a file's text.
int tve_script_update_from_file(const char* name, const char* path);

// --- The language modules

/// Writes to the log, as plain lines, the names of the functions that each script library lists first: 0 as they are
/// (tv_renderer.get_api_name), 1 as calls, 2 as HTML items, 3 as links, with a line "<br>" between two libraries. The
/// libraries tv_app, tv_as, tv_dl and tv_gpumon are left out, and so are the later names of a library, such as most of
/// tv_window's: the script reference lists every function.
int tve_utils_dump_all_funcs_lua(int kind);
int tve_utils_dump_all_funcs_python(int kind);

/// Hands a setting to a window's module for Lua, Python 2 or Python 3.8 to 3.11. Lua has none. Always returns 1.
int tve_utils_script_plugin_set_param_1i(int window, int language, const char* name, int value);
