-- window: renderer_type="Vulkan2"

local kFragmentStage = 0x10
local material, other = tv_material.create(), tv_material.create()
for _, owner in ipairs { material, material, other, other } do tv_material.add_texture(owner, tv_texture.create_2d(2, 2, 3)) end

local set, sampler = tv_vk.descriptorset_create(), tv_vk.sampler_create("LINEAR", "CLAMP", 0, 0)
local function add(texture) return tv_material.vk_descriptorset_add_texture(material, set, texture, texture, kFragmentStage, sampler) end
expect("each texture gets a new resource", { add(0), add(1), add(2) }, { 0, 1, -1 })

tv_vk.descriptorset_build(set)
tv_material.vk_descriptorset_copy(material, other)
expect("another material takes over the resources", tv_material.vk_descriptorset_update_all_textures(other), 1)
expect_log("[error]", 0)
