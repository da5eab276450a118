#pragma once

#include <cstddef>

// Named values through which the scripts of all windows and threads exchange data. A variable has one value of each
// kind and, when created with a type, an array. The `_v2` forms take its id in place of its name; of two variables
// with one name, the name finds the older. The window is ignored. Each function returns 0 when there is no such
// variable. A text that is handed out is a copy, valid until the calling thread gets the next.

/// Creates a variable without an array.
int tve_utils_shared_variable_create(int window, int* id, const char* name);

/// Creates a variable with `count` elements of the type "integer", "float" (or "real"), "string", "wstring" or
/// "pointer". Another word gives it no array. 0 for a count of 0 or above 2^26.
int tve_utils_shared_variable_create_v2(int window, int* id, const char* name, const char* type, size_t count);

/// Removes a variable, or all.
int tve_utils_shared_variable_kill(int window, const char* name);
int tve_utils_shared_variable_killall(int window);

/// Whether there is a variable of this name.
int tve_utils_shared_variable_is_exist(int window, const char* name);

/// Gets a variable's id.
int tve_utils_shared_variable_get_id(int window, const char* name, int* id);

/// Sets or gets the pointer together with a size. The bytes are not copied.
int tve_utils_shared_variable_set_value_buffer(int window, const char* name, void* buffer, size_t size);
int tve_utils_shared_variable_get_value_buffer(int window, const char* name, void** buffer, size_t* size);

/// Sets or gets the four floats.
int tve_utils_shared_variable_set_value_4f(int window, const char* name, float x, float y, float z, float w);
int tve_utils_shared_variable_set_value_4f_v2(int window, int id, float x, float y, float z, float w);
int tve_utils_shared_variable_get_value_4f(int window, const char* name, float* values);
int tve_utils_shared_variable_get_value_4f_v2(int window, int id, float* values);

/// Sets or gets the four integers.
int tve_utils_shared_variable_set_value_4i(int window, const char* name, int x, int y, int z, int w);
int tve_utils_shared_variable_set_value_4i_v2(int window, int id, int x, int y, int z, int w);
int tve_utils_shared_variable_get_value_4i(int window, const char* name, int* values);
int tve_utils_shared_variable_get_value_4i_v2(int window, int id, int* values);

/// Sets or gets the text. Setting it empties the wide text.
int tve_utils_shared_variable_set_value_str(int window, const char* name, const char* text);
int tve_utils_shared_variable_set_value_str_v2(int window, int id, const char* text);
int tve_utils_shared_variable_get_value_str(int window, const char* name, const char** text);
int tve_utils_shared_variable_get_value_str_v2(int window, int id, const char** text);

/// Sets or gets the wide text. Setting it empties the text.
int tve_utils_shared_variable_set_value_wstr(int window, const char* name, const wchar_t* text);
int tve_utils_shared_variable_set_value_wstr_v2(int window, int id, const wchar_t* text);
int tve_utils_shared_variable_get_value_wstr(int window, const char* name, const wchar_t** text);
int tve_utils_shared_variable_get_value_wstr_v2(int window, int id, const wchar_t** text);

/// Sets or gets the pointer.
int tve_utils_shared_variable_set_value_ptr(int window, const char* name, void* pointer);
int tve_utils_shared_variable_set_value_ptr_v2(int window, int id, void* pointer);
int tve_utils_shared_variable_get_value_ptr(int window, const char* name, void** pointer);
int tve_utils_shared_variable_get_value_ptr_v2(int window, int id, void** pointer);

// Elements count from 0. Outside the array, or in one of another type, nothing is set and what is read is 0 or empty.

/// Sets or gets an element of an array of the type "float".
int tve_utils_shared_variable_set_array_value_1f(int window, const char* name, size_t index, float value);
int tve_utils_shared_variable_set_array_value_1f_v2(int window, int id, size_t index, float value);
int tve_utils_shared_variable_get_array_value_1f(int window, const char* name, size_t index, float* value);
int tve_utils_shared_variable_get_array_value_1f_v2(int window, int id, size_t index, float* value);

/// Sets or gets an element of an array of the type "integer".
int tve_utils_shared_variable_set_array_value_1i(int window, const char* name, size_t index, int value);
int tve_utils_shared_variable_set_array_value_1i_v2(int window, int id, size_t index, int value);
int tve_utils_shared_variable_get_array_value_1i(int window, const char* name, size_t index, int* value);
int tve_utils_shared_variable_get_array_value_1i_v2(int window, int id, size_t index, int* value);

/// Sets or gets an element of an array of the type "string".
int tve_utils_shared_variable_set_array_value_str(int window, const char* name, size_t index, const char* text);
int tve_utils_shared_variable_set_array_value_str_v2(int window, int id, size_t index, const char* text);
int tve_utils_shared_variable_get_array_value_str(int window, const char* name, size_t index, const char** text);
int tve_utils_shared_variable_get_array_value_str_v2(int window, int id, size_t index, const char** text);

/// Sets or gets an element of an array of the type "wstring".
int tve_utils_shared_variable_set_array_value_wstr(int window, const char* name, size_t index, const wchar_t* text);
int tve_utils_shared_variable_set_array_value_wstr_v2(int window, int id, size_t index, const wchar_t* text);
int tve_utils_shared_variable_get_array_value_wstr(int window, const char* name, size_t index, const wchar_t** text);
int tve_utils_shared_variable_get_array_value_wstr_v2(int window, int id, size_t index, const wchar_t** text);

/// Sets or gets an element of an array of the type "pointer".
int tve_utils_shared_variable_set_array_value_ptr(int window, const char* name, size_t index, void* pointer);
int tve_utils_shared_variable_set_array_value_ptr_v2(int window, int id, size_t index, void* pointer);
int tve_utils_shared_variable_get_array_value_ptr(int window, const char* name, size_t index, void** pointer);
int tve_utils_shared_variable_get_array_value_ptr_v2(int window, int id, size_t index, void** pointer);
