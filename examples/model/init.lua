-- 3DS, STL and glTF files load the same way. The folders are those of the file and of its materials.
local folder = tv_utils.get_app_dir() .. "data/models/"
model = tv_model.create_from_file("lighthouse.obj", folder, folder)
assert(model ~= 0, "the model did not load")
tv_model.load_textures(model, folder) -- this one names none

-- A model is a parent of meshes. A material that has a program binds it, and sets "material_diffuse" in it.
local program = tv_node.getid("facets")
for child = 0, tv_node.get_num_children(model) - 1 do
  local mesh = tv_node.get_child_by_index(model, child)
  for index = 0, tv_object.get_num_materials(mesh) - 1 do
    tv_material.set_gpu_program(tv_object.get_material(mesh, index), program)
  end
end

center_x, center_y, center_z, radius = tv_object.bounding_volume_get_center_radius(model)
camera = tv_camera.create_persp(30, 16 / 9, 1, 100)
tv_renderer.set_depth_test_state(1)
tv_renderer.enable_state("GL_MULTISAMPLE")  -- uses the samples that main.xml asks for
