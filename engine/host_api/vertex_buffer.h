#pragma once

// Raw vertex buffers, whose attributes the script lays out. Sizes, offsets and strides are bytes. A buffer belongs to
// no window: the one that is named lends its renderer.

#include <cstddef>

/// Creates a buffer with room for `num_attribs` attribute descriptions. 0 when the GPU memory cannot be had.
int tve_vertex_buffer_create(int window, int* buffer, size_t size, size_t num_attribs);

/// Frees a buffer.
int tve_vertex_buffer_kill(int window, int buffer);

/// Binds the buffer and enables its attributes, for drawing.
int tve_vertex_buffer_bind(int window, int buffer);

/// Disables the buffer's attributes and unbinds it.
int tve_vertex_buffer_unbind(int window, int buffer);

/// Draws `count` vertices of the bound buffer as points. Like the other draws, nothing for a range that leaves it, and
/// 0 with a warning for numbers that no draw takes (see renderer_drawing.h), such as a negative one.
int tve_vertex_buffer_draw_points(int window, int buffer, unsigned count, unsigned first);

/// Draws `count` vertices as lines (`mode` 0), a strip (1) or a loop (2).
int tve_vertex_buffer_draw_lines(int window, int buffer, unsigned count, unsigned first, int mode);

/// Draws `count` vertices as triangles (`primitive` 0), a strip (1) or a fan (9).
int tve_vertex_buffer_draw_triangles(int window, int buffer, unsigned count, unsigned first, int primitive);

/// Describes attribute `index`: one to four components of `type` 1 (float) or 2 (unsigned integer) for the shader's
/// input at `location`. It takes effect at the next bind.
int tve_vertex_buffer_set_vertex_attrib_data(int window, int buffer, size_t index, unsigned location, int type,
                                             int num_components, int stride, int offset);

/// Makes attribute `index` advance once in `divisor` instances; 0 is once for each vertex.
int tve_vertex_buffer_set_vertex_attrib_instancing_divisor(int window, int buffer, size_t index, int divisor);

/// Maps the buffer for "GL_READ_ONLY", "GL_READ_WRITE" or else "GL_WRITE_ONLY". Gives its address, or null, and size.
void* tve_vertex_buffer_map(int window, int buffer, const char* access, size_t* size);

/// Ends the mapping, as drawing requires.
int tve_vertex_buffer_unmap(int window, int buffer);

/// Writes into the mapped buffer. 0 when it is not mapped or the value would not lie wholly inside it.
int tve_vertex_buffer_set_value_1f(int window, int buffer, size_t offset, float x);
int tve_vertex_buffer_set_value_2f(int window, int buffer, size_t offset, float x, float y);
int tve_vertex_buffer_set_value_3f(int window, int buffer, size_t offset, float x, float y, float z);
int tve_vertex_buffer_set_value_4f(int window, int buffer, size_t offset, float x, float y, float z, float w);
int tve_vertex_buffer_set_value_4x4f(int window, int buffer, size_t offset, const float* matrix);
int tve_vertex_buffer_set_value_1ui(int window, int buffer, size_t offset, unsigned value);

/// Lowers the alpha of `count` colours of four floats, the first at `offset`, but not below 0. The buffer is left
/// unmapped.
int tve_vertex_buffer_particles_update_color_alpha(int buffer, int count, int offset, int stride, float decrement);
