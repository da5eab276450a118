#include "engine/host_api/files.h"

#include <algorithm>

#include "core/render/gpu_program.h"
#include "core/runtime/cipher.h"
#include "core/runtime/files.h"
#include "core/runtime/zip.h"
#include "engine/core/core3d.h"
#include "engine/core/demo_files.h"
#include "engine/core/dropped_files.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/loader_input.h"
#include "engine/host_api/lookup.h"

using namespace tve;
namespace utils = tvc::utils;

namespace {

int put_text(char* out, size_t max_length, std::string_view text) {
  utils::copy_text(out, max_length + 1, text);
  return out != nullptr;
}

int put_text(wchar_t* out, size_t max_length, std::string_view text) {
  if (out) out[utils::utf8_to_wide(text).copy(out, max_length)] = 0;
  return out != nullptr;
}

template <typename Cipher>
int copy_through(Cipher cipher, const char* input, const char* output, tvc::ByteView key) {
  if (!input || !output || key.empty()) return 0;
  auto bytes = utils::file_content_read(input);
  if (!bytes) return 0;
  cipher(*bytes, key);
  return utils::file_content_write(output, *bytes);
}

}  // namespace

int tve_utils_extract_file_name(const char* path, char* name, size_t max_length) {
  return path && put_text(name, max_length, utils::extract_file_name(path));
}

int tve_utils_extract_file_name_w(const wchar_t* path, wchar_t* name, size_t max_length) {
  return path && put_text(name, max_length, utils::extract_file_name(utils::wide_to_utf8(path)));
}

int tve_utils_extract_dir_from_filename(const char* path, char* directory, size_t max_length) {
  return path && put_text(directory, max_length, utils::extract_dir_from_filename(path));
}

int tve_utils_extract_dir_from_filename_w(const wchar_t* path, wchar_t* directory, size_t max_length) {
  return path && put_text(directory, max_length, utils::extract_dir_from_filename(utils::wide_to_utf8(path)));
}

int tve_utils_get_demo_zip_filename(char* path, size_t max_length) {
  const char* zip = with_core([](Core3D& core) { return core.demo_files().get_main_scene_zip_filename(); });
  return zip && put_text(path, max_length, zip);
}

int tve_utils_drop_files_get_num_files(size_t* count) {
  const size_t found = with_core([](Core3D& core) {
    const size_t narrow = core.dropped_files().drop_files_get_num_files();
    return narrow ? narrow : core.dropped_files().drop_files_get_num_files_w();
  });
  if (found) put(count, found);
  return count && found;
}

int tve_utils_drop_files_get_file_by_index(size_t index, char* path, size_t max_length) {
  return with_core(
      [&](Core3D& core) { return core.dropped_files().drop_files_get_file_by_index(index, path, max_length + 1); });
}

int tve_utils_drop_files_get_file_by_index_w(size_t index, wchar_t* path, size_t max_length) {
  return with_core(
      [&](Core3D& core) { return core.dropped_files().drop_files_get_file_by_index_w(index, path, max_length + 1); });
}

std::int64_t tve_utils_file_size(const char* zip, const char* file) {
  if (!file) return 0;
  if (utils::is_empty(zip)) return utils::file_size(file);
  std::string missing;  // a question, which is answered without a line
  const auto bytes = read_demo_zip_entry(zip, file, &missing);
  return bytes ? bytes->size() : 0;
}

int tve_utils_file_check(const char* zip, const char* file) {
  return file && (utils::is_empty(zip) ? utils::file_check(file) : tve_utils_file_size(zip, file) > 0);
}

int tve_utils_file_create(const char* path) { return path && utils::file_create(path); }

char* tve_utils_file_read(const char* path, size_t* size) {
  const auto text = path ? utils::file_text_read(path) : std::nullopt;
  if (text) put(size, text->size());
  if (!text || text->empty()) return nullptr;
  char* copy = new char[text->size() + 1];
  std::copy_n(text->c_str(), text->size() + 1, copy);
  return copy;
}

void tve_utils_file_free_buffer(unsigned char* buffer) { delete[] reinterpret_cast<char*>(buffer); }

int tve_utils_file_write(const char* path, const void* data, size_t size) {
  return path && utils::file_content_write(path, caller_bytes(data, size));
}

int tve_utils_convert_file_to_bin(const char* input, const char* output) {
  constexpr size_t kBytesPerLine = 15;
  const auto bytes = input && output ? utils::file_text_read(input) : std::nullopt;
  if (!bytes) return 0;
  std::string dump = utils::format("\n%zu BYTES\n", bytes->size());
  for (size_t count = 0; const std::uint8_t byte : tvc::as_bytes(*bytes)) {
    dump += utils::format("%.2X", byte);
    if (++count % kBytesPerLine == 0) dump += '\n';
  }
  return utils::file_content_write(output, tvc::as_bytes(dump));
}

int tve_utils_cypher_file(const char* input, const char* output, const void* key, size_t key_length) {
  return copy_through(utils::cypher_buffer_xor_rot, input, output, caller_bytes(key, key_length));
}

int tve_utils_decypher_file(const char* input, const char* output, const void* key, size_t key_length) {
  return copy_through(utils::decypher_buffer_xor_rot, input, output, caller_bytes(key, key_length));
}

int tve_utils_spirv_to_smolv(const char* spirv_path, const char* smolv_path, unsigned flags) {
  return tvc::GpuProgram::spirv_to_smolv(spirv_path, smolv_path, flags);
}

int tve_utils_smolv_to_spirv(const char* smolv_path, const char* spirv_path) {
  return tvc::GpuProgram::smolv_to_spirv(smolv_path, spirv_path);
}

int tve_utils_zip_to_file(const char* zip, const char* entry, const char* path) {
  const auto bytes = zip && path ? read_demo_zip_entry(zip, entry) : std::nullopt;
  return bytes && utils::file_content_write(path, *bytes);
}

int tve_utils_zip_set_decypher_key(const void* key, size_t key_length) {
  utils::zip_set_decypher_key(caller_bytes(key, key_length));
  return 1;
}

int tve_utils_memory_zip_open(const char* path, const void* key, size_t key_length) {
  return path && (utils::memory_zip_get(path) || utils::memory_zip_open(path, caller_bytes(key, key_length)));
}

int tve_utils_memory_zip_close(const char* path) {
  return path && utils::memory_zip_close(utils::memory_zip_get(path));
}

int tve_utils_memory_zip_close_all() {
  utils::memory_zip_close_all();
  return 1;
}
