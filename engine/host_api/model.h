#pragma once

// Models: objects whose children are the meshes of a file. A folder is put directly before file names, so it must end
// with a slash. The archive name "::zip::" stands for the demo's own.

#include <cstddef>

/// The loader that reads a model. FBX and Assimp are optional plug-ins.
enum TVE_MODEL_KIND : int {
  TVE_MODEL_ANY,  ///< Each loader in turn, as for every number that is not listed.
  TVE_MODEL_3DS,
  TVE_MODEL_OBJ,
  TVE_MODEL_FBX,
  TVE_MODEL_STL,
  TVE_MODEL_ASSIMP,
  TVE_MODEL_GLTF,
};

/// Chooses the loader of OBJ files: "ObjLoaderV1", as at first, or "ObjLoaderV2".
int tve_model_set_current_3d_obj_loader(int window, const char* loader);

/// Returns 1 when the loader of that name exists and says that it reads files with this extension, such as ".obj".
/// Of the built-in loaders "ObjLoaderV1", "ObjLoaderV2" and "lib3ds" answer so; "STL" and "glTF" answer 0 for every
/// extension, although they read ".stl", and ".gltf" and ".glb" files.
int tve_model_is_extension_supported(const char* loader, const char* extension);

// --- Loading

/// Loads a model from a file in `model_folder`. Its textures are not loaded yet. Only glTF takes the scale. The STL
/// loader reads binary STL only, not ASCII STL.
int tve_model_create_from_file(int window, int* model, const char* file, const char* model_folder,
                               const char* resource_folder, int kind, float scale);

/// Loads a model from a file in `model_folder`, with options for the FBX, Assimp or glTF loader. glTF reads binary
/// glTF (.glb) only when the options hold the word "cgltf_file_type_glb", and "print_info" has it log what it reads.
int tve_model_create_from_file_v2(int window, int* model, const char* file, const char* model_folder,
                                  const char* resource_folder, int kind, const char* options, float scale);

/// Loads a model from a folder of a zip archive, which is found as a scene element's is. Only the glTF and Assimp
/// loaders can; the options are as for tve_model_create_from_file_v2, and a glTF file's buffers come from the same
/// archive.
int tve_model_create_from_zip_file(int window, int* model, const char* zip, const char* file, const char* model_folder,
                                   const char* resource_folder, int kind, const char* options, float scale);

/// Loads the first model and the first camera of a 3DS or FBX scene. One that the scene lacks gets no id.
int tve_scene_load_from_file_v1(int window, int* model, int* camera, const char* file, const char* model_folder,
                                const char* resource_folder, int kind);

// --- The textures that a model's materials name. An empty folder is the demo's.

/// Loads all of a model's textures from a folder, and counts them. They are upside down if `flip` is set.
int tve_model_load_textures(int window, int model, const char* folder, int pixel_format, bool flip, size_t* loaded);

/// Loads all of a model's textures from a folder of a zip archive, which is found as a scene element's is, and counts
/// them.
int tve_model_load_textures_from_zip_file(int window, int model, const char* zip, const char* folder, int pixel_format,
                                          bool flip, size_t* loaded);

/// Begins to load a model's textures one by one, as for a progress bar, and counts them.
int tve_model_load_textures_reset_counters(int window, int model, size_t* count);

/// Loads the next of a model's textures and counts those that are left. `flip` has no effect.
int tve_model_load_texture_next(int window, int model, const char* folder, bool flip, size_t* remaining);

// --- Drawing a model in parts

/// Gives each mesh of a model one subset for each of its materials.
int tve_model_init_subsets(int window, int model);

/// Sorts a model's meshes into two lists. One with a material whose opacity is below `threshold` is transparent.
int tve_model_update_meshes_lists(int window, int model, float threshold);

/// Counts the meshes of one list.
int tve_model_get_num_opaque_meshes(int window, int model, size_t* count);
int tve_model_get_num_transparent_meshes(int window, int model, size_t* count);

/// Draws the meshes of one list with their materials.
int tve_model_render_opaque_meshes(int window, int model);
int tve_model_render_transparent_meshes(int window, int model);

/// Draws the mesh at an index of one list, from 0.
int tve_model_render_opaque_mesh(int window, int model, size_t index);
int tve_model_render_transparent_mesh(int window, int model, size_t index);

/// Draws the meshes of one list without their materials.
int tve_model_render_opaque_meshes_geometry(int window, int model);
int tve_model_render_transparent_meshes_geometry(int window, int model);

/// Draws all meshes of a model without their materials.
int tve_model_render_geometry(int window, int model);
