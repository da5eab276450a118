#include "engine/host_api/material.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kEntries[] = {
    {"bind", in_window<tve_material_bind>},
    {"create", in_window<tve_material_create>},
    {"getid", entry<tve_material_get_from_name>},
    {"get_gpu_program", entry<tve_material_get_gpu_program>},
    {"set_gpu_program", entry<tve_material_set_gpu_program>},
    {"get_num_textures", entry<tve_material_get_num_textures>},
    {"get_texture", entry<tve_material_get_texture>},
    {"add_texture", entry<tve_material_add_texture>},
    {"remove_texture", entry<tve_material_remove_texture>},
    {"set_opacity", entry<tve_material_set_opacity>},
    {"get_opacity", entry<tve_material_get_opacity>},
    {"set_shininess", entry<tve_material_set_shininess>},
    {"get_shininess", entry<tve_material_get_shininess>},
    {"set_ambient", entry<tve_material_set_ambient, param<2, Ins<4>>>},
    {"get_ambient", entry<tve_material_get_ambient, param<2, Outs<4>>>},
    {"set_diffuse", entry<tve_material_set_diffuse, param<2, Ins<4>>>},
    {"get_diffuse", entry<tve_material_get_diffuse, param<2, Outs<4>>>},
    {"set_specular", entry<tve_material_set_specular, param<2, Ins<4>>>},
    {"get_specular", entry<tve_material_get_specular, param<2, Outs<4>>>},
    {"vk_descriptorset_add_all_textures", entry<tve_material_vk_descriptor_set_add_all_textures, result>},
    {"vk_descriptorset_add_texture", entry<tve_material_vk_descriptor_set_add_texture, preset<-1>>},
    {"vk_descriptorset_update_all_textures", entry<tve_material_vk_descriptor_set_update_all_textures, result>},
    {"vk_descriptorset_copy", entry<tve_material_vk_descriptor_set_copy>},
    {"vk_descriptorset_bind", entry<tve_material_vk_descriptor_set_bind>},
};

}  // namespace

const ScriptLibrary LuaLibTveMaterial{"material", kEntries};

}  // namespace tve
