#pragma once

// Editors of bytes. Each owns its buffer, of at most 1 GiB; a size beyond that, or a negative one, counts as 0.
// The user clicks a byte, in the hexadecimal or the text columns, and types over it. Unknown ids change nothing.

#include <cstddef>

namespace tvc::imgui {

/// Makes an editor with `size` zeros and gives its id.
int memory_editor_create(size_t size);
/// Destroys an editor and its bytes.
int memory_editor_kill(int id);
void memory_editor_killall();
/// Replaces the bytes with `size` zeros, unless that is their number already.
int memory_editor_resize(int id, size_t size);

/// Overwrites the first `size` bytes. The buffer grows if it has fewer.
int memory_editor_set_data(int id, const void* data, size_t size);
/// Overwrites one byte, if the buffer has it.
void memory_editor_set_data_1u8(int id, size_t index, unsigned char value);
/// Copies the first `size` bytes, or as many as there are.
int memory_editor_get_data(int id, void* data, size_t size);
size_t memory_editor_get_data_size(int id);
/// The bytes stay at this address until their number changes.
unsigned char* memory_editor_get_data_buffer(int id);

/// Shows an editor in a window of its own, or in the rest of the current one.
int memory_editor_draw_window(int id, const char* title);
int memory_editor_draw_contents(int id);

}  // namespace tvc::imgui
