#pragma once

#include <cstddef>
#include <cstdint>

// Blocks of bytes that scripts hold pointers to. A block lasts until it is killed or the demo ends. Offsets count
// bytes, and numbers are stored in the machine's byte order. An access that would leave a block does nothing and
// returns 0. Other memory, such as shared memory or a mapped GPU buffer, can be used too, but is not checked.

/// A block of zeros; null for a size of 0 or above 4 GiB.
void* tve_utils_buffer_create(size_t size);

/// A block with the bytes of a file, or of an entry of an archive ("::zip::" is the demo's own). Null when there are
/// none.
void* tve_utils_file_buffer_create(const char* path, size_t* size);
void* tve_utils_zip_buffer_create(const char* zip, const char* entry, size_t* size);

/// Frees a block, however it was made.
int tve_utils_buffer_kill(void* buffer);
int tve_utils_file_buffer_kill(void* buffer);
int tve_utils_zip_buffer_kill(void* buffer);

/// Creates or replaces a file with the first bytes of a block.
int tve_utils_buffer_to_file(const void* buffer, size_t size, const char* path);

/// Copies bytes. The two ranges may overlap.
int tve_utils_buffer_copy(const void* source, size_t source_offset, void* destination, size_t destination_offset,
                          size_t count);

/// Reads or writes one byte.
int tve_utils_buffer_read_byte(const void* buffer, size_t offset, unsigned char* value);
int tve_utils_buffer_write_byte(void* buffer, size_t offset, unsigned char value);

/// Reads or writes an unsigned 32-bit integer.
int tve_utils_buffer_read_u32(const void* buffer, size_t offset, std::uint32_t* value);
int tve_utils_buffer_write_u32(void* buffer, size_t offset, std::uint32_t value);

/// Reads one to four 32-bit floats.
int tve_utils_buffer_read_1f(const void* buffer, size_t offset, float* value);
int tve_utils_buffer_read_2f(const void* buffer, size_t offset, float* values);
int tve_utils_buffer_read_3f(const void* buffer, size_t offset, float* values);
int tve_utils_buffer_read_4f(const void* buffer, size_t offset, float* values);

/// Writes one to four 32-bit floats.
int tve_utils_buffer_write_1f(void* buffer, size_t offset, float value);
int tve_utils_buffer_write_2f(void* buffer, size_t offset, const float* values);
int tve_utils_buffer_write_3f(void* buffer, size_t offset, const float* values);
int tve_utils_buffer_write_4f(void* buffer, size_t offset, const float* values);

/// Writes at most `max_length` characters of a text, without a terminator, and gets their number.
int tve_utils_buffer_write_string(void* buffer, size_t offset, const char* text, size_t max_length, size_t* length);

/// Copies at most `max_length` characters of the text that ends at a zero byte or with the block, without a
/// terminator, and gets their number. With a null `text` it gets the whole text's length.
int tve_utils_buffer_read_string(const void* buffer, size_t offset, char* text, size_t max_length, size_t* length);

/// Gets the length of the line at `position` of the first `size` bytes, plus one: the next line starts that much later.
int tve_utils_buffer_read_line_len(const void* buffer, size_t size, size_t position, size_t* length);

/// Copies that line, without its line feed and without a terminator.
int tve_utils_buffer_read_line(const void* buffer, size_t size, size_t position, char* line);
