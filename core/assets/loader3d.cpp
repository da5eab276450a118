#include "core/assets/loader3d.h"

namespace tvc {

int Loader3D::load_from_memory_v2(Model*, const unsigned char*, std::size_t, const char*) { return 0; }

int Loader3D::load_from_memory_v3(Model* model, const unsigned char* data, std::size_t size, const char*,
                                  const unsigned char*, std::size_t, const char* options) {
  return load_from_memory_v2(model, data, size, options);
}

int Loader3D::is_extension_supported(const char*) { return 0; }

void Loader3D::set_model_dir(const char* directory) {
  if (directory) model_dir_ = directory;
}

void Loader3D::set_resource_dir(const char* directory) {
  if (directory) resource_dir_ = directory;
}

std::optional<std::string> Loader3D::full_path_of_type(const char* path, std::string_view type) const {
  const std::string_view name = utils::view(path);
  if (name.size() <= type.size() + 1 || !utils::ends_with_ignoring_case(name, type)) return std::nullopt;
  return model_dir_ + path;
}

std::optional<Bytes> Loader3D::read_file(const std::string& path) const {
  if (file_reader_) return file_reader_(path);
  if (!utils::file_check(path)) return std::nullopt;
  return utils::file_content_read(path).value_or(Bytes());
}

bool Loader3D::is_extension_of_type(const char* extension, std::string_view type) {
  const std::string_view text = utils::view(extension);
  return text.starts_with('.') && utils::equals_ignoring_case(text.substr(1, type.size()), type);
}

bool Loader3D::is_whole_extension(std::string_view extension, std::string_view type) {
  return extension.starts_with('.') && utils::equals_ignoring_case(extension.substr(1), type);
}

}  // namespace tvc
