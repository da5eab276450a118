#include "engine/host_api/model.h"
#include "core/image/pixel_format.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

using Unscaled = Fixed<1>;
using Unflipped = Fixed<false>;
using Rgba = Fixed<tvc::PIXEL_FORMAT_RGBA_U8>;

constexpr luaL_Reg kEntries[] = {
    {"create_from_file", in_window<tve_model_create_from_file, param<6, Fixed<TVE_MODEL_ANY>>, param<7, Unscaled>>},
    {"create_from_file_loader_3ds",
     in_window<tve_model_create_from_file, param<6, Fixed<TVE_MODEL_3DS>>, param<7, Unscaled>>},
    {"create_from_file_loader_assimp",
     in_window<tve_model_create_from_file, param<6, Fixed<TVE_MODEL_ASSIMP>>, param<7, Unscaled>>},
    {"create_from_file_loader_assimp_v2",
     in_window<tve_model_create_from_file_v2, param<6, Fixed<TVE_MODEL_ASSIMP>>, param<8, Unscaled>>},
    {"create_from_zip_file_loader_assimp",
     in_window<tve_model_create_from_zip_file, param<7, Fixed<TVE_MODEL_ASSIMP>>, param<9, Unscaled>>},
    {"create_from_file_loader_fbx",
     in_window<tve_model_create_from_file, param<6, Fixed<TVE_MODEL_FBX>>, param<7, Unscaled>>},
    {"create_from_file_loader_fbx_v2",
     in_window<tve_model_create_from_file_v2, param<6, Fixed<TVE_MODEL_FBX>>, param<8, Unscaled>>},
    {"create_from_file_loader_obj",
     in_window<tve_model_create_from_file, param<6, Fixed<TVE_MODEL_OBJ>>, param<7, Unscaled>>},
    {"create_from_file_loader_stl",
     in_window<tve_model_create_from_file, param<6, Fixed<TVE_MODEL_STL>>, param<7, Unscaled>>},
    {"create_from_file_loader_gltf",
     in_window<tve_model_create_from_file_v2, param<6, Fixed<TVE_MODEL_GLTF>>, param<8, Unscaled>>},
    {"create_from_zip_file_loader_gltf",
     in_window<tve_model_create_from_zip_file, param<7, Fixed<TVE_MODEL_GLTF>>, param<9, Unscaled>>},
    {"create_from_file_loader_gltf_v2", in_window<tve_model_create_from_file_v2, param<6, Fixed<TVE_MODEL_GLTF>>>},
    {"create_from_zip_file_loader_gltf_v2", in_window<tve_model_create_from_zip_file, param<7, Fixed<TVE_MODEL_GLTF>>>},
    {"is_extension_supported", entry<tve_model_is_extension_supported, result>},
    {"load_textures", in_window<tve_model_load_textures, param<4, Rgba>, param<5, Unflipped>>},
    {"load_textures_v2", in_window<tve_model_load_textures, param<5, Unflipped>>},
    {"load_textures_from_zip", in_window<tve_model_load_textures_from_zip_file, param<5, Rgba>, param<6, Unflipped>>},
    {"load_textures_from_zip_v2", in_window<tve_model_load_textures_from_zip_file, param<6, Unflipped>>},
    {"load_textures_reset_counters", in_window<tve_model_load_textures_reset_counters>},
    {"load_texture_next", in_window<tve_model_load_texture_next, param<4, Unflipped>>},
    {"update_meshes_lists", in_window<tve_model_update_meshes_lists>},
    {"render_opaque_meshes", in_window<tve_model_render_opaque_meshes>},
    {"render_transparent_meshes", in_window<tve_model_render_transparent_meshes>},
    {"get_num_opaque_meshes", in_window<tve_model_get_num_opaque_meshes>},
    {"get_num_transparent_meshes", in_window<tve_model_get_num_transparent_meshes>},
    {"render_opaque_mesh", in_window<tve_model_render_opaque_mesh>},
    {"render_transparent_mesh", in_window<tve_model_render_transparent_mesh>},
    {"render_geometry", in_window<tve_model_render_geometry>},
    {"render_opaque_meshes_geometry", in_window<tve_model_render_opaque_meshes_geometry>},
    {"render_transparent_meshes_geometry", in_window<tve_model_render_transparent_meshes_geometry>},
    {"_stop_dump_", _stop_dump_},
    {"create_from_file_loader_3ds_v3", in_window<tve_scene_load_from_file_v1, param<7, Fixed<TVE_MODEL_3DS>>>},
    {"create_from_file_loader_fbx_v3", in_window<tve_scene_load_from_file_v1, param<7, Fixed<TVE_MODEL_FBX>>>},
    {"init_subsets", in_window<tve_model_init_subsets>},
    {"set_current_3d_obj_loader", in_window<tve_model_set_current_3d_obj_loader>},
};

}  // namespace

const ScriptLibrary LuaLibTveModel{"model", kEntries};

}  // namespace tve
