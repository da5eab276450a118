local stage = dofile(rig.source_path("tests/engine/lua/graphics/stage.lua"))

local material = tv_material.create()

for name, value in pairs { ambient = { 1, 2, 3, 4 }, diffuse = { 0, 0, 1, 1 }, specular = { 5, 6, 7, 8 }, opacity = { 0.5 }, shininess = { 64 } } do
  tv_material["set_" .. name](material, table.unpack(value))
  expect(name, { tv_material["get_" .. name](material) }, value)
end
tv_node.set_name(material, "paint")
expect("by name", { tv_material.getid("paint"), tv_material.getid("") }, { material, 0 })

local square, diffuse = stage.square(4, stage.red), stage.program("material_diffuse")
tv_material.set_gpu_program(material, diffuse)
tv_object.add_material(square, material)
tv_object.add_material(square, stage.camera)
expect("an object's materials", { tv_object.get_num_materials(square), tv_object.get_material(square, 0), tv_object.get_material(square, 1) }, { 1, material, 0 })
stage.show(square)
expect("the material's program and colour", stage.count(stage.blue), 16)
tv_material.set_gpu_program(material, square)
expect("an id that is no program clears it", tv_material.get_gpu_program(material), 0)

local function texture(color) return tv_texture.create_from_file(stage.image("image.ppm", color), 1, 0) end
local white, green = texture(stage.white), texture(stage.green)
tv_material.set_gpu_program(material, stage.program("texture(image, uv.xy)"))
for _, id in ipairs { white, square, green } do tv_material.add_texture(material, id) end
tv_material.remove_texture(material, white)
expect("textures", { tv_material.get_num_textures(material), tv_material.get_texture(material, 0), tv_material.get_texture(material, 1) }, { 1, green, 0 })
expect("no descriptor set in OpenGL", tv_material.vk_descriptorset_add_texture(material, 1, 0, 0, 0, 0), -1)

tv_node.kill(green)
tv_node.kill(material)
stage.show(square)
expect("what is in use outlives its id", stage.count(stage.green), 16)
tv_object.remove_all_materials(square)
stage.show(square)
expect("without materials", stage.count(stage.red), 16)
