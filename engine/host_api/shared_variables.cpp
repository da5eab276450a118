#include "engine/host_api/shared_variables.h"

#include <algorithm>

#include "engine/core/core3d.h"
#include "engine/core/shared_variables.h"
#include "engine/host_api/lookup.h"

using namespace tve;

namespace {

using Variable = SharedVariables::Variable;

constexpr size_t kMaxElements = size_t{1} << 26;

/// `use(Variable&)` under the lock, for a name or an id.
template <typename Key, typename Use>
int with_variable(Key key, Use use) {
  return with_core([&](Core3D& core) { return core.shared_variables().with(key, use); });
}

template <typename Key, typename Setter, typename... Values>
int set(Key key, Setter setter, Values... values) {
  return with_variable(key, [&](Variable& variable) { (variable.*setter)(values...); });
}

template <typename T>
void hand_out(T* out, T value) {
  *out = value;
}

template <typename T>
void hand_out(T* out, const std::array<T, 4>& values) {
  std::ranges::copy(values, out);
}

/// Another thread may change the variable as soon as the lock is released, so the caller gets a copy.
template <typename Char>
void hand_out(const Char** out, const Char* text) {
  thread_local std::basic_string<Char> copy;
  *out = copy.assign(text).c_str();
}

template <typename Key, typename Out, typename Getter, typename... Index>
int get(Key key, Out* out, Getter getter, Index... index) {
  return out && with_variable(key, [&](Variable& variable) { hand_out(out, (variable.*getter)(index...)); });
}

}  // namespace

int tve_utils_shared_variable_create(int, int* id, const char* name) {
  return name && with_core([&](Core3D& core) { put(id, core.shared_variables().create(name)); });
}

int tve_utils_shared_variable_create_v2(int, int* id, const char* name, const char* type, size_t count) {
  if (!name || !type || count == 0 || count > kMaxElements) return 0;
  return with_core([&](Core3D& core) { put(id, core.shared_variables().create(name, type, count)); });
}

int tve_utils_shared_variable_kill(int, const char* name) {
  return with_core([&](Core3D& core) { return core.shared_variables().kill(name); });
}

int tve_utils_shared_variable_killall(int) {
  return with_core([](Core3D& core) { return core.shared_variables().shared_variable_killall(); });
}

int tve_utils_shared_variable_is_exist(int, const char* name) {
  return with_variable(name, [](Variable&) {});
}

int tve_utils_shared_variable_get_id(int, const char* name, int* id) { return get(name, id, &Variable::getid); }

int tve_utils_shared_variable_set_value_buffer(int, const char* name, void* buffer, size_t size) {
  return set(name, &Variable::setValueBuffer, buffer, size);
}

int tve_utils_shared_variable_get_value_buffer(int, const char* name, void** buffer, size_t* size) {
  return buffer && size && with_variable(name, [&](Variable& variable) {
           *buffer = variable.getValueBuffer();
           *size = variable.getValueBufferSize();
         });
}

int tve_utils_shared_variable_set_value_4f(int, const char* name, float x, float y, float z, float w) {
  return set(name, &Variable::setValue4f, x, y, z, w);
}

int tve_utils_shared_variable_set_value_4f_v2(int, int id, float x, float y, float z, float w) {
  return set(id, &Variable::setValue4f, x, y, z, w);
}

int tve_utils_shared_variable_get_value_4f(int, const char* name, float* values) {
  return get(name, values, &Variable::getValue4f);
}

int tve_utils_shared_variable_get_value_4f_v2(int, int id, float* values) {
  return get(id, values, &Variable::getValue4f);
}

int tve_utils_shared_variable_set_value_4i(int, const char* name, int x, int y, int z, int w) {
  return set(name, &Variable::setValue4i, x, y, z, w);
}

int tve_utils_shared_variable_set_value_4i_v2(int, int id, int x, int y, int z, int w) {
  return set(id, &Variable::setValue4i, x, y, z, w);
}

int tve_utils_shared_variable_get_value_4i(int, const char* name, int* values) {
  return get(name, values, &Variable::getValue4i);
}

int tve_utils_shared_variable_get_value_4i_v2(int, int id, int* values) {
  return get(id, values, &Variable::getValue4i);
}

int tve_utils_shared_variable_set_value_str(int, const char* name, const char* text) {
  return set(name, &Variable::setValueStr, text);
}

int tve_utils_shared_variable_set_value_str_v2(int, int id, const char* text) {
  return set(id, &Variable::setValueStr, text);
}

int tve_utils_shared_variable_get_value_str(int, const char* name, const char** text) {
  return get(name, text, &Variable::getValueStr);
}

int tve_utils_shared_variable_get_value_str_v2(int, int id, const char** text) {
  return get(id, text, &Variable::getValueStr);
}

int tve_utils_shared_variable_set_value_wstr(int, const char* name, const wchar_t* text) {
  return set(name, &Variable::setValueWstr, text);
}

int tve_utils_shared_variable_set_value_wstr_v2(int, int id, const wchar_t* text) {
  return set(id, &Variable::setValueWstr, text);
}

int tve_utils_shared_variable_get_value_wstr(int, const char* name, const wchar_t** text) {
  return get(name, text, &Variable::getValueWstr);
}

int tve_utils_shared_variable_get_value_wstr_v2(int, int id, const wchar_t** text) {
  return get(id, text, &Variable::getValueWstr);
}

int tve_utils_shared_variable_set_value_ptr(int, const char* name, void* pointer) {
  return set(name, &Variable::setValuePtr, pointer);
}

int tve_utils_shared_variable_set_value_ptr_v2(int, int id, void* pointer) {
  return set(id, &Variable::setValuePtr, pointer);
}

int tve_utils_shared_variable_get_value_ptr(int, const char* name, void** pointer) {
  return get(name, pointer, &Variable::getValuePtr);
}

int tve_utils_shared_variable_get_value_ptr_v2(int, int id, void** pointer) {
  return get(id, pointer, &Variable::getValuePtr);
}

int tve_utils_shared_variable_set_array_value_1f(int, const char* name, size_t index, float value) {
  return set(name, &Variable::set_value_float, index, value);
}

int tve_utils_shared_variable_set_array_value_1f_v2(int, int id, size_t index, float value) {
  return set(id, &Variable::set_value_float, index, value);
}

int tve_utils_shared_variable_get_array_value_1f(int, const char* name, size_t index, float* value) {
  return get(name, value, &Variable::get_value_float, index);
}

int tve_utils_shared_variable_get_array_value_1f_v2(int, int id, size_t index, float* value) {
  return get(id, value, &Variable::get_value_float, index);
}

int tve_utils_shared_variable_set_array_value_1i(int, const char* name, size_t index, int value) {
  return set(name, &Variable::set_value_int, index, value);
}

int tve_utils_shared_variable_set_array_value_1i_v2(int, int id, size_t index, int value) {
  return set(id, &Variable::set_value_int, index, value);
}

int tve_utils_shared_variable_get_array_value_1i(int, const char* name, size_t index, int* value) {
  return get(name, value, &Variable::get_value_int, index);
}

int tve_utils_shared_variable_get_array_value_1i_v2(int, int id, size_t index, int* value) {
  return get(id, value, &Variable::get_value_int, index);
}

int tve_utils_shared_variable_set_array_value_str(int, const char* name, size_t index, const char* text) {
  return set(name, &Variable::set_value_str, index, text);
}

int tve_utils_shared_variable_set_array_value_str_v2(int, int id, size_t index, const char* text) {
  return set(id, &Variable::set_value_str, index, text);
}

int tve_utils_shared_variable_get_array_value_str(int, const char* name, size_t index, const char** text) {
  return get(name, text, &Variable::get_value_str, index);
}

int tve_utils_shared_variable_get_array_value_str_v2(int, int id, size_t index, const char** text) {
  return get(id, text, &Variable::get_value_str, index);
}

int tve_utils_shared_variable_set_array_value_wstr(int, const char* name, size_t index, const wchar_t* text) {
  return set(name, &Variable::set_value_wstr, index, text);
}

int tve_utils_shared_variable_set_array_value_wstr_v2(int, int id, size_t index, const wchar_t* text) {
  return set(id, &Variable::set_value_wstr, index, text);
}

int tve_utils_shared_variable_get_array_value_wstr(int, const char* name, size_t index, const wchar_t** text) {
  return get(name, text, &Variable::get_value_wstr, index);
}

int tve_utils_shared_variable_get_array_value_wstr_v2(int, int id, size_t index, const wchar_t** text) {
  return get(id, text, &Variable::get_value_wstr, index);
}

int tve_utils_shared_variable_set_array_value_ptr(int, const char* name, size_t index, void* pointer) {
  return set(name, &Variable::set_value_ptr, index, pointer);
}

int tve_utils_shared_variable_set_array_value_ptr_v2(int, int id, size_t index, void* pointer) {
  return set(id, &Variable::set_value_ptr, index, pointer);
}

int tve_utils_shared_variable_get_array_value_ptr(int, const char* name, size_t index, void** pointer) {
  return get(name, pointer, &Variable::get_value_ptr, index);
}

int tve_utils_shared_variable_get_array_value_ptr_v2(int, int id, size_t index, void** pointer) {
  return get(id, pointer, &Variable::get_value_ptr, index);
}
