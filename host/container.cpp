#include "host/container.h"

#include <utility>

#include "core/runtime/cipher.h"
#include "core/runtime/files.h"
#include "host/whole_files.h"

namespace host {
namespace {

constexpr std::string_view kMagic = "TVEZ";
constexpr size_t kHeaderSize = 8;

}  // namespace

std::optional<tvc::Bytes> host_read_ciphered_scene(const std::string& path, tvc::ByteView key) {
  std::optional<tvc::Bytes> bytes = tvc::utils::file_content_read(path);
  return bytes ? host_decipher_scene(std::move(*bytes), key) : std::nullopt;
}

bool host_is_ciphered_scene(tvc::ByteView file) {
  return file.size() > kHeaderSize && tvc::as_text(file).starts_with(kMagic);
}

std::optional<tvc::Bytes> host_decipher_scene(tvc::Bytes file, tvc::ByteView key) {
  if (!host_is_ciphered_scene(file)) return std::nullopt;
  file.erase(file.begin(), file.begin() + kHeaderSize);
  tvc::utils::decypher_buffer_xor_rot(file, key);
  return file;
}

int host_write_ciphered_scene(const std::string& source_path, const std::string& container_path, tvc::ByteView key) {
  std::optional<tvc::Bytes> archive = tvc::utils::file_content_read(source_path);
  if (!archive) return 0;
  tvc::utils::cypher_buffer_xor_rot(*archive, key);
  std::string container(kMagic);
  container.resize(kHeaderSize);
  return replace_file(container_path, container.append(tvc::as_text(*archive)));
}

}  // namespace host
