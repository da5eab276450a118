#include "engine/host_api/model.h"

#include "core/drawables/model.h"

#include "core/drawables/scene.h"
#include "core/image/pixel_format_code.h"
#include "core/kernel/model_loading.h"
#include "core/runtime/text.h"
#include "core/scene/camera.h"
#include "engine/core/core3d.h"
#include "engine/core/demo_files.h"
#include "engine/core/model_loading.h"
#include "engine/host_api/creation.h"
#include "engine/host_api/demo_files.h"

using namespace tve;
using tvc::Model;
using tvc::Renderer;
using tvc::utils::is_empty;

namespace {

/// The entries of the archive `zip` as every zip call reads them (read_demo_zip_entry): the archive is found as a
/// scene node's is, and an empty name or kMainZip is the demo's own. The loader names a file that it lacks.
tvc::FileReader zip_entries(const char* zip) {
  return [zip = std::string(tvc::utils::view(zip))](const std::string& entry) {
    std::string missing;
    return read_demo_zip_entry(zip.c_str(), entry.c_str(), &missing);
  };
}

tvc::Ref<Model> load_file(const Core3D& core, int kind, const char* file, const ModelOptions& options) {
  switch (kind) {
    case TVE_MODEL_3DS:
      return load_model3d_3ds(core, file, options);
    case TVE_MODEL_OBJ:
      return load_model3d_obj(core, file, options);
    case TVE_MODEL_FBX:
      return load_model3d_fbx(core, file, options);
    case TVE_MODEL_STL:
      return load_model3d_stl(core, file, options);
    case TVE_MODEL_ASSIMP:
      return load_model3d_assimp(core, file, options);
    case TVE_MODEL_GLTF:
      return load_model3d_gltf(core, file, options);
    default:
      return load_model3d(core, file, {options.model_dir, options.resource_dir});
  }
}

tvc::Ref<Model> load_entry(const Core3D& core, int kind, const char* zip, const char* file, ModelOptions options) {
  const std::string entry = std::string(tvc::utils::view(options.model_dir)) + file;
  const std::optional<tvc::Bytes> bytes = read_demo_zip_entry(zip, entry.c_str());
  if (bytes && kind == TVE_MODEL_ASSIMP) return load_model3d_assimp_v4(core, *bytes, options);
  if (!bytes || kind != TVE_MODEL_GLTF) return nullptr;
  // The buffers and images come from where the file came from.
  options.read = zip_entries(zip);
  return load_model3d_gltf_v3(core, *bytes, options, nullptr, {});
}

/// Gives a model, which may be null, to the window, and makes its materials and textures findable by their ids.
int add_model(Core3D& core, int window, Model* loaded, int* model) {
  if (!loaded || !adopt<SceneNodeModel>(window, *loaded, model)) return 0;
  core.update_scenegraph_material_texture_nodes();
  return 1;
}

/// Writes what `load(Model&, Renderer*, const DemoFiles&)` returns, and makes the new textures findable by their ids.
template <typename Load>
int load_textures(int window, int model, size_t* count, Load load) {
  return with<Model>(window, model, [&](Model& m, Window3D& w) {
    Core3D& core = *Kernel::get()->get_core3d();
    put(count, load(m, w.get_renderer(), core.demo_files()));
    core.update_scenegraph_material_texture_nodes();
  });
}

const char* or_demo_folder(const char* folder, const DemoFiles& files) {
  return is_empty(folder) ? files.get_scenegraph_directory() : folder;
}

/// A texture that is not on disk is looked for in the demo's archive, as the model's own files are.
tvc::FileReader demo_reader(const DemoFiles& files) {
  return [&files](const std::string& path) { return files.read_path(path); };
}

/// What the demo's reader reads, as the materials' textures tell it from other sources.
std::string demo_origin(const DemoFiles& files) {
  const char* zip = files.get_main_scene_zip_filename();
  return std::string("the demo's archive ") + (zip ? zip : "");
}

/// The archive that zip_entries(zip) reads.
std::string zip_origin(const char* zip) { return "the archive " + std::string(tvc::utils::view(zip)); }

int draw_list(int window, int model, void (Model::*draw)(Renderer*, tvc::Node*)) {
  return with<Model>(window, model, [&](Model& m, Window3D& w) { (m.*draw)(w.get_renderer(), nullptr); });
}

}  // namespace

int tve_model_set_current_3d_obj_loader(int /*window*/, const char* loader) {
  tvc::set_current_3d_obj_loader_name(loader);
  return 1;
}

int tve_model_is_extension_supported(const char* loader, const char* extension) {
  return tvc::loader3d_is_extension_supported(loader, extension);
}

// --- Loading

int tve_model_create_from_file(int window, int* model, const char* file, const char* model_folder,
                               const char* resource_folder, int kind, float scale) {
  return tve_model_create_from_file_v2(window, model, file, model_folder, resource_folder, kind, nullptr, scale);
}

int tve_model_create_from_file_v2(int window, int* model, const char* file, const char* model_folder,
                                  const char* resource_folder, int kind, const char* options, float scale) {
  return find_window(window) && with_core([&](Core3D& core) {
           return add_model(core, window,
                            load_file(core, kind, file, {model_folder, resource_folder, options, scale}).get(), model);
         });
}

int tve_model_create_from_zip_file(int window, int* model, const char* zip, const char* file, const char* model_folder,
                                   const char* resource_folder, int kind, const char* options, float scale) {
  return file && find_window(window) && with_core([&](Core3D& core) {
           return add_model(core, window,
                            load_entry(core, kind, zip, file, {model_folder, resource_folder, options, scale}).get(),
                            model);
         });
}

int tve_scene_load_from_file_v1(int window, int* model, int* camera, const char* file, const char* model_folder,
                                const char* resource_folder, int kind) {
  const auto load = kind == TVE_MODEL_3DS ? load_scene_3ds : kind == TVE_MODEL_FBX ? load_scene_fbx : nullptr;
  return load && find_window(window) && with_core([&](Core3D& core) {
           tvc::Scene scene;
           if (!load(core, &scene, file, {model_folder, resource_folder})) return 0;
           add_model(core, window, scene.model_get_by_index(0), model);
           if (tvc::Camera* first = scene.camera_get_by_index(0)) adopt<SceneNodeCamera>(window, *first, camera);
           return 1;
         });
}

// --- The textures that a model's materials name. An empty folder is the demo's.

int tve_model_load_textures(int window, int model, const char* folder, int pixel_format, bool flip, size_t* loaded) {
  return load_textures(window, model, loaded, [&](Model& m, Renderer* renderer, const DemoFiles& files) {
    return m.async_texture_loading_process_all_materials(renderer, or_demo_folder(folder, files),
                                                         tvc::ConvertInt2Pf(pixel_format), flip, &m, demo_reader(files),
                                                         demo_origin(files).c_str());
  });
}

int tve_model_load_textures_from_zip_file(int window, int model, const char* zip, const char* folder, int pixel_format,
                                          bool flip, size_t* loaded) {
  return load_textures(window, model, loaded, [&](Model& m, Renderer* renderer, const DemoFiles&) {
    return m.async_texture_loading_process_all_materials_from_archive(
        renderer, zip_entries(zip), folder, tvc::ConvertInt2Pf(pixel_format), flip, &m, zip_origin(zip).c_str());
  });
}

int tve_model_load_textures_reset_counters(int window, int model, size_t* count) {
  return with<Model>(window, model, [&](Model& m) { put(count, m.async_texture_loading_reset_counters()); });
}

int tve_model_load_texture_next(int window, int model, const char* folder, bool /*flip*/, size_t* remaining) {
  return load_textures(window, model, remaining, [&](Model& m, Renderer* renderer, const DemoFiles& files) {
    return m.async_texture_loading_process_next_texture(renderer, or_demo_folder(folder, files),
                                                        tvc::PIXEL_FORMAT_UNKNOWN, demo_reader(files),
                                                        demo_origin(files).c_str());
  });
}

// --- Drawing a model in parts

int tve_model_init_subsets(int window, int model) {
  return with<Model>(window, model, [](Model& m) { m.init_meshes_subsets(); });
}

int tve_model_update_meshes_lists(int window, int model, float threshold) {
  return with<Model>(window, model, [&](Model& m) { m.update_meshes_lists(threshold); });
}

int tve_model_get_num_opaque_meshes(int window, int model, size_t* count) {
  return with<Model>(window, model, [&](Model& m) { put(count, m.get_num_opaque_meshes()); });
}

int tve_model_get_num_transparent_meshes(int window, int model, size_t* count) {
  return with<Model>(window, model, [&](Model& m) { put(count, m.get_num_transparent_meshes()); });
}

int tve_model_render_opaque_meshes(int window, int model) {
  return draw_list(window, model, &Model::render_opaque_meshes);
}

int tve_model_render_transparent_meshes(int window, int model) {
  return draw_list(window, model, &Model::render_transparent_meshes);
}

int tve_model_render_opaque_mesh(int window, int model, size_t index) {
  return with<Model>(window, model, [&](Model& m, Window3D& w) { m.render_opaque_mesh(index, w.get_renderer()); });
}

int tve_model_render_transparent_mesh(int window, int model, size_t index) {
  return with<Model>(window, model, [&](Model& m, Window3D& w) { m.render_transparent_mesh(index, w.get_renderer()); });
}

int tve_model_render_opaque_meshes_geometry(int window, int model) {
  return draw_list(window, model, &Model::render_opaque_meshes_geometry);
}

int tve_model_render_transparent_meshes_geometry(int window, int model) {
  return draw_list(window, model, &Model::render_transparent_meshes_geometry);
}

int tve_model_render_geometry(int window, int model) {
  return with<Model>(window, model, [](Model& m, Window3D& w) { m.render_geometry(w.get_renderer()); });
}
