#include "engine/host_api/memory_buffer.h"

#include <algorithm>
#include <cstring>

#include "core/runtime/files.h"
#include "engine/core/core3d.h"
#include "engine/core/memory_buffers.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/files.h"
#include "engine/host_api/lookup.h"

using namespace tve;

namespace {

constexpr size_t kMaxSize = size_t{1} << 32;

/// How many bytes may be touched from `offset` on.
size_t room_at(const void* buffer, size_t offset) {
  const size_t size = reachable_bytes(buffer);
  return size - std::min(offset, size);
}

const char* text_at(const void* buffer, size_t offset) { return static_cast<const char*>(buffer) + offset; }

int read_bytes(const void* buffer, size_t offset, void* out, size_t count) {
  if (!buffer || !out || count > room_at(buffer, offset)) return 0;
  if (count > 0) std::memmove(out, text_at(buffer, offset), count);
  return 1;
}

int write_bytes(void* buffer, size_t offset, const void* in, size_t count) {
  if (!buffer || !in || count > room_at(buffer, offset)) return 0;
  if (count > 0) std::memmove(static_cast<char*>(buffer) + offset, in, count);
  return 1;
}

std::optional<std::string_view> line_at(const void* buffer, size_t size, size_t position) {
  size = std::min(size, reachable_bytes(buffer));
  if (position >= size) return std::nullopt;
  std::string_view rest(text_at(buffer, position), size - position);
  return tvc::utils::take_until(rest, '\n');
}

}  // namespace

void* tve_utils_buffer_create(size_t size) {
  return size <= kMaxSize ? keep_for_scripts(tvc::Bytes(size), nullptr) : nullptr;
}

void* tve_utils_file_buffer_create(const char* path, size_t* size) {
  return keep_for_scripts(path ? tvc::utils::file_content_read(path) : std::nullopt, size);
}

void* tve_utils_zip_buffer_create(const char* zip, const char* entry, size_t* size) {
  return keep_for_scripts(zip ? read_demo_zip_entry(zip, entry) : std::nullopt, size);
}

int tve_utils_buffer_kill(void* buffer) {
  return buffer && with_core([&](Core3D& core) { core.memory_buffers().memory_buffer_del(buffer); });
}

int tve_utils_file_buffer_kill(void* buffer) { return tve_utils_buffer_kill(buffer); }
int tve_utils_zip_buffer_kill(void* buffer) { return tve_utils_buffer_kill(buffer); }

int tve_utils_buffer_to_file(const void* buffer, size_t size, const char* path) {
  return tve_utils_file_write(path, buffer, size);
}

int tve_utils_buffer_copy(const void* source, size_t source_offset, void* destination, size_t destination_offset,
                          size_t count) {
  if (count == 0) return source && destination;
  return count <= room_at(source, source_offset) &&
         write_bytes(destination, destination_offset, text_at(source, source_offset), count);
}

int tve_utils_buffer_read_byte(const void* buffer, size_t offset, unsigned char* value) {
  return read_bytes(buffer, offset, value, sizeof *value);
}

int tve_utils_buffer_write_byte(void* buffer, size_t offset, unsigned char value) {
  return write_bytes(buffer, offset, &value, sizeof value);
}

int tve_utils_buffer_read_u32(const void* buffer, size_t offset, std::uint32_t* value) {
  return read_bytes(buffer, offset, value, sizeof *value);
}

int tve_utils_buffer_write_u32(void* buffer, size_t offset, std::uint32_t value) {
  return write_bytes(buffer, offset, &value, sizeof value);
}

int tve_utils_buffer_read_1f(const void* buffer, size_t offset, float* value) {
  return read_bytes(buffer, offset, value, sizeof *value);
}

int tve_utils_buffer_write_1f(void* buffer, size_t offset, float value) {
  return write_bytes(buffer, offset, &value, sizeof value);
}

int tve_utils_buffer_read_2f(const void* buffer, size_t offset, float* values) {
  return read_bytes(buffer, offset, values, 2 * sizeof(float));
}

int tve_utils_buffer_write_2f(void* buffer, size_t offset, const float* values) {
  return write_bytes(buffer, offset, values, 2 * sizeof(float));
}

int tve_utils_buffer_read_3f(const void* buffer, size_t offset, float* values) {
  return read_bytes(buffer, offset, values, 3 * sizeof(float));
}

int tve_utils_buffer_write_3f(void* buffer, size_t offset, const float* values) {
  return write_bytes(buffer, offset, values, 3 * sizeof(float));
}

int tve_utils_buffer_read_4f(const void* buffer, size_t offset, float* values) {
  return read_bytes(buffer, offset, values, 4 * sizeof(float));
}

int tve_utils_buffer_write_4f(void* buffer, size_t offset, const float* values) {
  return write_bytes(buffer, offset, values, 4 * sizeof(float));
}

int tve_utils_buffer_write_string(void* buffer, size_t offset, const char* text, size_t max_length, size_t* length) {
  const size_t count = std::min(tvc::utils::view(text).size(), max_length);
  if (!length || !write_bytes(buffer, offset, text, count)) return 0;
  *length = count;
  return 1;
}

int tve_utils_buffer_read_string(const void* buffer, size_t offset, char* text, size_t max_length, size_t* length) {
  const size_t room = room_at(buffer, offset);
  if (!length || room == 0) return 0;
  *length = strnlen(text_at(buffer, offset), text ? std::min(room, max_length) : room);
  if (text) std::memcpy(text, text_at(buffer, offset), *length);
  return 1;
}

int tve_utils_buffer_read_line_len(const void* buffer, size_t size, size_t position, size_t* length) {
  const auto line = line_at(buffer, size, position);
  if (line) put(length, line->size() + 1);
  return line.has_value();
}

int tve_utils_buffer_read_line(const void* buffer, size_t size, size_t position, char* line) {
  const auto found = line ? line_at(buffer, size, position) : std::nullopt;
  if (found) found->copy(line, found->size());
  return found.has_value();
}
