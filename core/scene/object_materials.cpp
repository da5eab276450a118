// An object's materials and the texture files that they wait for.

#include <algorithm>

#include <memory>

#include "core/runtime/id.h"
#include "core/runtime/log.h"
#include "core/runtime/text.h"
#include "core/runtime/zip.h"
#include "core/scene/material.h"
#include "core/scene/object.h"

namespace tvc {
namespace {

/// How many materials an object searches before it keeps an index of them.
constexpr std::size_t kSearchedMaterials = 16;

template <class Predicate>
Material* find_material(const std::vector<Ref<Material>>& materials, Predicate matches) {
  const auto found = std::ranges::find_if(materials, [&](const Ref<Material>& material) { return matches(*material); });
  return found == materials.end() ? nullptr : found->get();
}

void collect_materials(const Object& object, const Node* start, NodeList& materials) {
  for (std::size_t i = 0; i < object.get_num_materials(); ++i) materials.push_back(object.get_material_by_index(i));
  for_each_child<Object>(start, [&](Object& child) { collect_materials(child, &child, materials); });
}

/// Visits the materials of an object and of those below `start`, a shared one only once.
template <class Action>
void for_each_material(const Object& object, const Node* start, Action action) {
  NodeList materials;
  collect_materials(object, start, materials);
  for (Node* material : materials) action(*static_cast<Material*>(material));
}

std::size_t load_all(const Object& object, Renderer* renderer, const TextureSource& source, const Node* start) {
  std::size_t loaded = 0;
  for_each_material(object, start, [&](Material& material) {
    while (material.async_loading_get_num_waiting() > 0) {
      loaded += material.async_loading_process_next_texture(renderer, source);
    }
  });
  return loaded;
}

FileReader entries_of(const utils::ZipArchive& archive) {
  return [&archive](const std::string& entry) { return archive.extract(entry); };
}

/// How a line names the object whose materials are loaded: by its id, as scripts know it, and by the name that it was
/// given, if any.
std::string describe(const Object& object) {
  const char* kind = object.get_type() == NodeType::kModel ? "model" : "object";
  const std::string id = utils::format("%s %d", kind, object.getid());
  const bool named = object.get_name() != "node_" + std::to_string(object.getid());
  return named ? utils::format("%s (\"%s\")", id.c_str(), object.get_name()) : id;
}

TextureSource source_in(const Object& object, const char* directory, PIXEL_FORMAT format, bool flip, FileReader read,
                        const char* origin) {
  // A source without a name is one of its own, told from every other by a number.
  return {.directory = std::string(utils::view(directory)),
          .format = format,
          .flip = flip,
          .read = std::move(read),
          .owner = describe(object),
          .origin = utils::is_empty(origin) ? utils::format("source %d", utils::gen_id()) : std::string(origin)};
}

}  // namespace

int Object::add_material(Material* material, Node* start) {
  if (!material) return 0;
  if (!get_material(material->getid())) {
    materials_.emplace_back(material);
    if (!materials_by_id_.empty()) {
      materials_by_id_.emplace(material->getid(), material);
    } else if (materials_.size() > kSearchedMaterials) {
      for (const Ref<Material>& held : materials_) materials_by_id_.emplace(held->getid(), held.get());
    }
  }
  for_each_child<Object>(start, [&](Object& child) { child.add_material(material, &child); });
  return 1;
}

int Object::remove_material(Material* material, Node* start) {
  if (!material) return 0;
  // Held for the walk, in which the last other reference may go.
  Ref<Material> removed(material);
  const bool had_references = material->get_ref() > 1;
  if (std::erase(materials_, removed) > 0) materials_by_id_.erase(material->getid());
  for_each_child<Object>(start, [&](Object& child) { child.remove_material(material, &child); });
  if (!had_references) removed.detach();
  return 1;
}

void Object::remove_all_materials(Renderer* renderer, Node* start) {
  for (Ref<Material>& material : materials_) material.reset(renderer);
  materials_.clear();
  materials_by_id_.clear();
  for_each_child<Object>(start, [&](Object& child) { child.remove_all_materials(renderer, &child); });
}

void Object::set_all_materials_texture_unit_offset(std::size_t offset, Node* start) {
  for_each_material(*this, start, [&](Material& material) { material.set_texture_unit_offset(offset); });
}

// Hot, for every mesh drawn without subsets asks for its first material.
[[gnu::hot]] Material* Object::get_material_by_index(std::size_t index) const {
  return index < materials_.size() ? materials_[index].get() : nullptr;
}

Material* Object::get_material(int id) const {
  if (!materials_by_id_.empty()) {
    const auto found = materials_by_id_.find(id);
    return found == materials_by_id_.end() ? nullptr : found->second;
  }
  return find_material(materials_, [&](const Material& material) { return material.getid() == id; });
}

Material* Object::get_material_by_name(const char* name) const {
  return find_material(materials_, [&](const Material& material) { return material.has_name(name); });
}

std::size_t Object::async_texture_loading_reset_counters() {
  std::size_t files = 0;
  for_each_material(*this, this, [&](Material& material) {
    material.async_loading_reset_counter();
    files += material.async_loading_get_num_waiting();
  });
  return files;
}

std::size_t Object::async_texture_loading_process_next_texture(Renderer* renderer, const char* directory,
                                                               PIXEL_FORMAT format, const FileReader& read,
                                                               const char* origin) {
  std::size_t waiting = 0;
  bool done = false;
  for_each_material(*this, this, [&](Material& material) {
    if (!done && material.async_loading_get_num_waiting() > 0) {
      material.async_loading_process_next_texture(renderer, source_in(*this, directory, format, false, read, origin));
      done = true;
    }
    waiting += material.async_loading_get_num_waiting();
  });
  return waiting;
}

std::size_t Object::async_texture_loading_process_all_materials(Renderer* renderer, const char* directory,
                                                                PIXEL_FORMAT format, bool flip, Node* start,
                                                                const FileReader& read, const char* origin) {
  return load_all(*this, renderer, source_in(*this, directory, format, flip, read, origin), start);
}

std::size_t Object::async_texture_loading_process_all_materials_from_archive(Renderer* renderer,
                                                                             const FileReader& archive,
                                                                             const char* directory, PIXEL_FORMAT format,
                                                                             bool flip, Node* start,
                                                                             const char* origin) {
  if (!archive) return 0;
  TextureSource source = source_in(*this, directory, format, flip, nullptr, origin);
  source.archive = archive;
  return load_all(*this, renderer, source, start);
}

std::size_t Object::async_texture_loading_process_all_materials_v2(Renderer* renderer, const char* zip_file,
                                                                   const char* directory, PIXEL_FORMAT format,
                                                                   bool flip, Node* start) {
  const std::unique_ptr<utils::ZipArchive> archive = zip_file ? utils::ZipArchive::open_file(zip_file) : nullptr;
  if (!archive && !utils::is_empty(zip_file)) tracef_error("Material - %s is no archive that can be read", zip_file);
  return archive ? async_texture_loading_process_all_materials_from_archive(renderer, entries_of(*archive), directory,
                                                                            format, flip, start, zip_file)
                 : 0;
}

std::size_t Object::async_texture_loading_process_all_materials_v3(Renderer* renderer, const unsigned char* zip,
                                                                   std::size_t zip_size, const char* directory,
                                                                   PIXEL_FORMAT format, bool flip, Node* start) {
  const std::unique_ptr<utils::ZipArchive> archive =
      zip && zip_size > 0 ? utils::ZipArchive::open_memory({zip, zip_size}) : nullptr;
  if (!archive && zip && zip_size > 0) tracef_error("Material - the archive in memory cannot be read");
  return archive ? async_texture_loading_process_all_materials_from_archive(renderer, entries_of(*archive), directory,
                                                                            format, flip, start)
                 : 0;
}

}  // namespace tvc
