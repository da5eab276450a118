#pragma once

#include <cstddef>
#include <cstdint>

// Paths, files and zip archives. Paths are used as they stand: put the demo's folder in front of a demo's own files.
// A buffer with a `max_length` holds that many characters and a terminator.

// --- Paths

/// Gets what follows the last '/' or '\' of a path.
int tve_utils_extract_file_name(const char* path, char* name, size_t max_length);
int tve_utils_extract_file_name_w(const wchar_t* path, wchar_t* name, size_t max_length);

/// Gets the folder that holds a path, with its closing slash.
int tve_utils_extract_dir_from_filename(const char* path, char* directory, size_t max_length);
int tve_utils_extract_dir_from_filename_w(const wchar_t* path, wchar_t* directory, size_t max_length);

/// Gets the path of the zip archive that the demo came from; 0 when it came from none.
int tve_utils_get_demo_zip_filename(char* path, size_t max_length);

/// Gets the number of files that were dropped on the window; 0, and no count, when there are none.
int tve_utils_drop_files_get_num_files(size_t* count);

/// Gets the path of a dropped file, counted from 0.
int tve_utils_drop_files_get_file_by_index(size_t index, char* path, size_t max_length);
int tve_utils_drop_files_get_file_by_index_w(size_t index, wchar_t* path, size_t max_length);

// --- Files

/// The size of a file or, unless `zip` is empty, of the entry `file` of the archive `zip` ("::zip::" is the demo's own
/// archive), else of the demo's own archive, else of the demo's file of that name, on disk; 0 when there is none.
std::int64_t tve_utils_file_size(const char* zip, const char* file);

/// Whether tve_utils_file_size finds the entry with a byte or, when `zip` is empty, the file can be read.
int tve_utils_file_check(const char* zip, const char* file);

/// Creates a file, or empties it.
int tve_utils_file_create(const char* path);

/// A whole file followed by a zero byte, to be freed with tve_utils_file_free_buffer. Null for a missing or empty one.
char* tve_utils_file_read(const char* path, size_t* size);
void tve_utils_file_free_buffer(unsigned char* buffer);

/// Creates or replaces a file. With no bytes it does nothing and returns 0.
int tve_utils_file_write(const char* path, const void* data, size_t size);

/// Writes a file's size and its bytes in hexadecimal, 15 to a line, into another file.
int tve_utils_convert_file_to_bin(const char* input, const char* output);

/// Writes a copy of a file through the engine's cipher, which only obscures, or undoes that. 0 without a key.
int tve_utils_cypher_file(const char* input, const char* output, const void* key, size_t key_length);
int tve_utils_decypher_file(const char* input, const char* output, const void* key, size_t key_length);

/// Compresses a SPIR-V file into a SMOL-V file, or expands one. Flag 1 strips the debug information.
int tve_utils_spirv_to_smolv(const char* spirv_path, const char* smolv_path, unsigned flags);
int tve_utils_smolv_to_spirv(const char* smolv_path, const char* spirv_path);

// --- Zip archives

/// Extracts an entry into a file. The archive "::zip::" is the demo's own.
int tve_utils_zip_to_file(const char* zip, const char* entry, const char* path);

/// Has every entry that is extracted from now on deciphered with this key. An empty key ends that.
int tve_utils_zip_set_decypher_key(const void* key, size_t key_length);

/// Keeps an archive in memory under its path, deciphered as a whole when a key is given. One that is open stays as is.
int tve_utils_memory_zip_open(const char* path, const void* key, size_t key_length);

/// Forgets one archive that is kept in memory, or all.
int tve_utils_memory_zip_close(const char* path);
int tve_utils_memory_zip_close_all();
