#include "core/kernel/model_loading.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/assets/loader3d.h"
#include "core/drawables/model.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"
#include "core/runtime/log_hold.h"
#include "core/runtime/plugin_mgr.h"
#include "core/runtime/zip.h"

namespace tvc {
namespace {

/// A loader keeps its settings between being told them and loading.
ThreadLock loading_lock;
std::string obj_loader_name = "ObjLoaderV1";

const char* or_empty(const char* text) { return text ? text : ""; }

Loader3D* find_loader(const char* name) {
  return name ? static_cast<Loader3D*>(PluginMgr::get()->find_plugin(PLUGIN_TYPE_LOADER_3D, name)) : nullptr;
}

Loader3D* require_loader(const char* name) {
  Loader3D* loader = find_loader(name);
  if (!loader) tracef_error("There is no 3D loader named %s.", or_empty(name));
  return loader;
}

/// Tells the loader the settings of one load, and forgets the reader once it is done: what stands behind that may go.
class Configured {
 public:
  Configured(Loader3D& loader, const ModelSettings& settings) : loader_(loader) {
    loader.set_model_dir(or_empty(settings.model_dir));
    loader.set_resource_dir(or_empty(settings.resource_dir));
    loader.set_scale_factor(settings.scale);
    loader.set_file_reader(settings.read);
  }
  ~Configured() { loader_.set_file_reader(nullptr); }
  Configured(const Configured&) = delete;
  Configured& operator=(const Configured&) = delete;

 private:
  Loader3D& loader_;
};

/// A new model if `load` fills it.
template <typename Load>
Ref<Model> try_loader(Loader3D& loader, const ModelSettings& settings, Load load) {
  const ScopedLock lock(loading_lock);
  const Configured configured(loader, settings);
  Ref<Model> model = settings.params ? make_ref<Model>(*settings.params) : make_ref<Model>();
  if (!load(model.get())) return nullptr;
  model->bounding_volume_update(true);
  return model;
}

Ref<Model> try_file(Loader3D& loader, const char* path, const ModelSettings& settings) {
  return try_loader(loader, settings, [&](Model* model) {
    if (!path) return 0;
    return settings.options ? loader.load_from_file_v2(model, path, settings.options)
                            : loader.load_from_file(model, path);
  });
}

/// Names a model that did not load, unless a loader has named it since `errors` lines had been logged.
Ref<Model> reported(Ref<Model> model, const char* directory, const char* name, std::uint64_t errors) {
  if (!model && errors_logged_by_this_thread() == errors) {
    tracef_error("Unable to load the model %s%s.", or_empty(directory), or_empty(name));
  }
  return model;
}

/// The settings of a load from the file `name`, whose reader hands the first loader that asks the bytes read here;
/// none, with the one line that says so, when the file is nowhere that the settings' reader looks, so that no loader
/// tries.
std::optional<ModelSettings> found_file(const char* name, const ModelSettings& settings) {
  if (!name) {
    tracef_error("Unable to load a model: no file is named.");
    return std::nullopt;
  }
  const std::string path = std::string(or_empty(settings.model_dir)) + name;
  if (!settings.read) {
    if (utils::file_check(path)) return settings;
  } else if (std::optional<Bytes> file = settings.read(path)) {
    // The first loader that asks for the file takes these bytes, so that they are not held twice while it reads
    // them; a loader after it reads the file again.
    ModelSettings found = settings;
    found.read = [path, kept = std::make_shared<std::optional<Bytes>>(std::move(file)),
                  read = settings.read](const std::string& wanted) -> std::optional<Bytes> {
      if (wanted != path || !*kept) return read(wanted);
      return std::exchange(*kept, std::nullopt);
    };
    return found;
  }
  // A folder or a file that cannot be read is named as such; anything else is missing.
  const std::string failure = utils::file_check_failure(path);
  const bool missing = failure.empty() || failure == "no such file";
  tracef_error("Unable to load the model %s: %s.", path.c_str(), missing ? "there is no such file" : failure.c_str());
  return std::nullopt;
}

/// The extension of the file that `path` names, with its point; empty for none.
std::string_view extension_of(std::string_view path) {
  const std::size_t point = path.find_last_of('.');
  if (point == std::string_view::npos || path.find('/', point) != std::string_view::npos) return {};
  return path.substr(point);
}

}  // namespace

Ref<Model> load_model_from_file(const char* path, const ModelSettings& given) {
  const std::optional<ModelSettings> settings = found_file(path, given);
  if (!settings) return nullptr;
  const std::uint64_t errors = errors_logged_by_this_thread();
  const std::string_view extension = extension_of(or_empty(path));
  // Each loader's lines are held until it is known which of them speak: those of the loader that reads the file, or
  // when none does, those of the first loader that claims the file's kind, else those of every loader.
  std::vector<std::unique_ptr<LinesHeld>> failed;
  LinesHeld* claimant = nullptr;
  for (Plugin* plugin : PluginMgr::get()->get_plugins(PLUGIN_TYPE_LOADER_3D)) {
    auto& loader = static_cast<Loader3D&>(*plugin);
    auto lines = std::make_unique<LinesHeld>();
    Ref<Model> model = try_file(loader, path, *settings);
    lines->stop();
    if (model) {
      for (const auto& other : failed) other->drop();
      return model;
    }
    if (!claimant && loader.claims_extension(extension)) claimant = lines.get();
    failed.push_back(std::move(lines));
  }
  for (const auto& lines : failed) {
    if (claimant && lines.get() != claimant) lines->drop();
    lines->release();
  }
  return reported(nullptr, settings->model_dir, path, errors);
}

Ref<Model> load_model_from_file_v2(const char* loader_name, const char* path, const ModelSettings& given) {
  Loader3D* loader = require_loader(loader_name);
  if (!loader) return nullptr;
  const std::optional<ModelSettings> settings = found_file(path, given);
  if (!settings) return nullptr;
  const std::uint64_t errors = errors_logged_by_this_thread();
  return reported(try_file(*loader, path, *settings), settings->model_dir, path, errors);
}

Ref<Model> load_model_from_file_obj(const char* path, const ModelSettings& settings) {
  const std::string loader_name = [] {
    const ScopedLock lock(loading_lock);
    return obj_loader_name;
  }();
  return load_model_from_file_v2(loader_name.c_str(), path, settings);
}

Ref<Model> load_model_from_file_v3(const char* loader_name, const char* archive_path, const char* entry,
                                   const ModelSettings& settings) {
  const std::optional<Bytes> data = utils::zip_extract_file(or_empty(archive_path), or_empty(entry));
  if (data) return load_model_from_memory_v2(loader_name, *data, settings, archive_path);
  tracef_error("Unable to extract the model %s from %s.", or_empty(entry), or_empty(archive_path));
  return nullptr;
}

Ref<Model> load_model_from_memory_v2(const char* loader_name, ByteView data, const ModelSettings& settings,
                                     const char* archive_path, ByteView archive) {
  Loader3D* loader = require_loader(loader_name);
  if (!loader) return nullptr;
  const auto load = [&](Model* model) {
    return loader->load_from_memory_v3(model, data.data(), data.size(), archive_path, archive.data(), archive.size(),
                                       settings.options);
  };
  const std::uint64_t errors = errors_logged_by_this_thread();
  return reported(try_loader(*loader, settings, load), nullptr, "in memory", errors);
}

int load_scene_from_file(const char* loader_name, Scene* scene, const char* path, const ModelSettings& settings) {
  Loader3D* loader = scene && path ? require_loader(loader_name) : nullptr;
  if (!loader) return 0;
  const ScopedLock lock(loading_lock);
  const Configured configured(*loader, settings);
  const std::uint64_t errors = errors_logged_by_this_thread();
  if (loader->load_scene_from_file(scene, path, "material + mesh + camera")) return 1;
  // A loader that named its reason has named the failure.
  if (errors_logged_by_this_thread() == errors) {
    tracef_error("Unable to load the scene %s%s.", or_empty(settings.model_dir), path);
  }
  return 0;
}

void set_current_3d_obj_loader_name(const char* name) {
  const ScopedLock lock(loading_lock);
  if (name) obj_loader_name = name;
}

int loader3d_is_extension_supported(const char* loader_name, const char* extension) {
  Loader3D* loader = find_loader(loader_name);
  return loader && extension && loader->is_extension_supported(extension);
}

}  // namespace tvc
