#pragma once

// The texts of GPU programs: adding and replacing stages, live coding, logs, and the list of programs. Each function
// gives 1, or 0 for an unknown window or program.
//
// As a number, a stage is 0 vertex, 1 pixel, 2 geometry, 3 tessellation control, 4 tessellation evaluation, 5 compute,
// 6 mesh or 7 task. Their names are "vertex", "pixel", "geometry", "tess_control", "tess_eval", "compute", "mesh" and
// "task"; any other name means the vertex stage, and none is a failure.

#include <cstddef>

/// Compiles `size` characters of GLSL as a stage of a program. The stage is a number: 0 vertex, 1 pixel, 2 geometry,
/// 3 tessellation control, 4 tessellation evaluation, 5 compute, 6 mesh or 7 task.
int tve_gpu_program_add_shader_from_buffer(int window, int program, const char* buffer, size_t size, int stage);

/// Compiles a version line, a common file and a stage's own file, in this order, as a stage of a program. The first two
/// may be left out. The paths are taken as they are. The stage is numbered as for
/// tve_gpu_program_add_shader_from_buffer.
int tve_gpu_program_add_shader_from_file(int window, int program, const char* path, const char* version_line,
                                         const char* common_path, int stage);

/// Compiles a version line, a common file and a stage's own file from a zip archive as a stage of a program. The stage
/// is numbered as for tve_gpu_program_add_shader_from_buffer.
int tve_gpu_program_add_shader_from_zip_file(int window, int program, const char* zip, const char* file,
                                             const char* version_line, const char* common_file, int stage);

/// Sets a line such as "#version 330 core" that is put before the text of this stage in every program made from now on.
/// The stage is named as for tve_gpu_program_update_from_memory.
int tve_gpu_program_set_glsl_version(const char* line, const char* stage_name);

/// Sets how many threads the driver may use to compile shaders.
int tve_gpu_program_set_max_compiler_threads(int window, unsigned count);

// --- Live coding. A new text takes effect with the next frame; one that does not compile changes nothing.

/// Has a live-coded stage read this file now and from now on; an empty name keeps its file. 0 when the stage is not
/// live-coded, the text is the same as before or it does not compile. The stage is named as for
/// tve_gpu_program_update_from_memory.
int tve_gpu_program_update_from_file(int window, int program, const char* path, bool absolute, const char* stage_name);

/// Replaces the text of a stage from the next frame on; 0 when it does not compile. The stage is named "vertex",
/// "pixel", "geometry", "tess_control", "tess_eval", "compute", "mesh" or "task", in small letters as here: any other
/// name, such as "Pixel", "fragment" or "ps", means the vertex stage, which then gets the text.
int tve_gpu_program_update_from_memory(int window, int program, const char* text, const char* stage_name);

/// Switches whether one stage is compiled again whenever its file changes. The stage is numbered as for
/// tve_gpu_program_add_shader_from_buffer.
int tve_gpu_program_set_livecoding_state(int program, int stage, bool state);

/// Switches whether every stage is compiled again whenever its file changes.
int tve_gpu_program_enable_livecoding(int program, bool state);

// --- Logs. The buffer holds `max_length` characters and a terminator, and is left alone when there is no log.

/// Gets what the compiler said about a stage, named as for tve_gpu_program_update_from_memory.
int tve_gpu_program_get_shader_info_log(int window, int program, const char* stage_name, char* log, size_t max_length);
/// Gets what the compiler said about a stage, numbered as for tve_gpu_program_add_shader_from_buffer.
int tve_gpu_program_get_shader_info_log_v2(int window, int program, int stage, char* log, size_t max_length);

/// Gets what the linker said about a program.
int tve_gpu_program_get_info_log(int window, int program, char* log, size_t max_length);

// --- The programs of the whole scene, oldest first

/// Gets the number of programs.
int TVE_C_GpuProgram_GetNumOf(size_t* count);

/// Gets the id, or the name (at most 127 characters), of a program; 0 past the last.
int TVE_C_GpuProgram_GetId_ByIndex(size_t index, int* program);
int TVE_C_GpuProgram_GetName_ByIndex(size_t index, char* name);

/// Gets the length of a stage's text and copies the text without a terminator; either pointer may be null. 0 when the
/// program has not kept such a text.
int TVE_C_GpuProgram_GetSourceCodeByShaderType(int program, int stage, char* text, size_t* length);
