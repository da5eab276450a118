#include "host/container.h"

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
  if (!bytes || bytes->size() <= kHeaderSize || !tvc::as_text(*bytes).starts_with(kMagic)) return std::nullopt;
  bytes->erase(bytes->begin(), bytes->begin() + kHeaderSize);
  tvc::utils::decypher_buffer_xor_rot(*bytes, key);
  return bytes;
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
