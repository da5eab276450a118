#pragma once

// Editors of bytes. Each owns its buffer, of at most 1 GiB; a size beyond that, or a negative one, counts as 0.
// The user clicks a byte, in the hexadecimal or the text columns, and types over it. Unknown ids change nothing.

#include <cstddef>

/// Makes an editor with `size` zeros and gives its id.
int tve_imgui_memory_editor_create(size_t size, int* id);
/// Destroys an editor and its bytes.
void tve_imgui_memory_editor_kill(int id);
/// Replaces the bytes with `size` zeros, unless that is their number already.
void tve_imgui_memory_editor_resize(int id, size_t size);

/// Overwrites the first `size` bytes. The buffer grows if it has fewer.
void tve_imgui_memory_editor_set_data(int id, const void* data, size_t size);
void tve_imgui_memory_editor_read_data_from_buffer(int id, const void* data, size_t size);
/// Overwrites the first bytes with the pixels that a texture has in main memory. The buffer grows if it has fewer.
void tve_imgui_memory_editor_set_data_from_texture(int id, int texture);
/// Overwrites the first bytes with a whole file's. The buffer grows if it has fewer.
int tve_imgui_memory_editor_read_data_from_file(int id, const char* path);
/// Copies the first `size` bytes, or as many as there are, into a buffer of that size.
void tve_imgui_memory_editor_write_data_to_buffer(int id, void* buffer, size_t size);
/// Writes all the bytes to a file; fails when there are none.
int tve_imgui_memory_editor_write_data_to_file(int id, const char* path);
/// Overwrites one byte, if the buffer has it.
void tve_imgui_memory_editor_set_data_1u8(int id, size_t index, unsigned char value);

/// Shows an editor in a window of its own, or in the rest of the current one.
void tve_imgui_memory_editor_draw_window(int id, const char* title);
void tve_imgui_memory_editor_draw_contents(int id);
