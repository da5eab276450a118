local stage = dofile(rig.source_path("tests/engine/lua/graphics/stage.lua"))

local kModels = "/usr/share/assimp/models/"

-- Two objects: an opaque one with a red and a green square, and a transparent blue one.
local obj = { "mtllib tiles.mtl", "vt 0 0" }
for i, material in ipairs { "red", "green", "glass" } do
  local x = 10 * i - 20
  obj[#obj + 1] = ("%s\nv %d 0 0\nv %d 0 0\nv %d 4 0\nv %d 4 0"):format(i ~= 2 and "o part" .. i or "", x, x + 4, x + 4, x)
  obj[#obj + 1] = ("usemtl %s\nf -4/1 -3/1 -2/1 -1/1"):format(material)
end
write_file("tiles.obj", table.concat(obj, "\n"))
write_file("tiles.mtl", ("newmtl red\nmap_Kd %s\nnewmtl green\nmap_Kd %s\nnewmtl glass\nd 0.5\nmap_Kd %s\n"):format(
  stage.image("red.ppm", stage.red), stage.image("green.ppm", stage.green), stage.image("blue.ppm", stage.blue)))

local textured = stage.program("texture(image, uv.xy)")
local function drawn(draw, ...)
  stage.clear(textured)
  draw(...)
  return { stage.count(stage.red), stage.count(stage.green), stage.count(stage.blue) }
end

tv_model.set_current_3d_obj_loader("ObjLoaderV2")
local model = tv_model.create_from_file_loader_obj("tiles.obj", rig.scratch, rig.scratch)
expect("faces", tv_object.get_num_faces_v2(model), 6)
expect("textures one by one", { tv_model.load_textures_reset_counters(model), tv_model.load_texture_next(model, "") }, { 3, 2 })
expect("the other textures", tv_model.load_textures(model, rig.scratch), 2)
tv_model.init_subsets(model)
expect("the whole model", drawn(tv_object.render, model), { 16, 16, 16 })

do -- A texture that is not there is named with its material and its model, which is drawn without it.
  write_file("lost.obj", "mtllib lost.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl stone\nf 1 2 3\n")
  write_file("lost.mtl", "newmtl stone\nmap_Kd checkerr.png\n")
  local lost = tv_model.create_from_file_loader_obj("lost.obj", rig.scratch, rig.scratch)
  expect("nothing is loaded", tv_model.load_textures(lost, rig.scratch), 0)
  expect_log(('Material "stone" of model %d - there is no texture %scheckerr.png'):format(lost, rig.scratch), 1)
end

do -- Lists
  tv_model.update_meshes_lists(model, 0.9)
  expect("transparent meshes", tv_model.get_num_transparent_meshes(model), 1)
  expect("opaque", drawn(tv_model.render_opaque_meshes, model), { 16, 16, 0 })
  expect("transparent", drawn(tv_model.render_transparent_mesh, model, 0), { 0, 0, 16 })
  expect("past the end", drawn(tv_model.render_opaque_mesh, model, tv_model.get_num_opaque_meshes(model)), { 0, 0, 0 })
  stage.clear(stage.program("vec4(1)"))
  tv_model.render_opaque_meshes_geometry(model)
  expect("geometry alone", stage.count(stage.white), 32)
end

do -- The parts get ids
  local mesh, glass = tv_node.get_child_by_index(model, 0), tv_node.get_child_by_index(model, 1)
  expect("a material", tv_material.get_opacity(tv_object.get_material(glass, 0)), 0.5)
  expect("subsets", tv_mesh.subset_get_num(mesh), 2)
  expect("one subset", drawn(tv_mesh.subset_render, mesh, 1), { 0, 16, 0 })

  tv_node.kill(glass)
  expect("a killed mesh leaves its model", drawn(tv_object.render, model), { 16, 16, 0 })
  expect("and its list", drawn(tv_model.render_transparent_meshes, model), { 0, 0, 0 })
  tv_node.kill(model)
  next_frame()
  expect("meshes go with their model", tv_object.get_num_faces(mesh), 0)
end

local function width(id)
  tv_object.bounding_volume_update(id, 1)
  return (tv_object.get_bounding_box_size(id))
end

do -- Loaders
  local gltf = kModels .. "glTF2/BoxTextured-glTF/"
  expect("any loader", tv_object.get_num_faces_v2(tv_model.create_from_file("tiles.obj", rig.scratch)), 6)
  expect("STL", tv_object.get_num_vertices_v2(tv_model.create_from_file_loader_stl("Spider_binary.stl", kModels .. "STL/")), 3 * 1368)
  expect("glTF, scaled", width(tv_model.create_from_file_loader_gltf_v2("BoxTextured.gltf", gltf, gltf, "", 3)), 3)
  expect("failures", {
    tv_model.create_from_file(), tv_model.create_from_file_loader_3ds("tiles.obj", rig.scratch),
    tv_model.create_from_file_loader_assimp("tiles.obj", rig.scratch), tv_model.create_from_file_loader_fbx_v3("tiles.obj", rig.scratch),
  }, { 0, 0, 0, 0, 0 })
  expect("extensions", { tv_model.is_extension_supported("lib3ds", ".3ds"), tv_model.is_extension_supported("lib3ds") }, { 1, 0 })
  -- Only the point and the kind's letters are looked at, and STL and glTF answer no for every extension.
  expect("extensions by their first letters", {
    tv_model.is_extension_supported("lib3ds", ".3dsx"), tv_model.is_extension_supported("ObjLoaderV1", ".objx"),
    tv_model.is_extension_supported("ObjLoaderV2", ".OBJ1"), tv_model.is_extension_supported("STL", ".stl"),
    tv_model.is_extension_supported("glTF", ".gltf"), tv_model.is_extension_supported("glTF", ".glb") }, { 1, 1, 1, 0, 0, 0 })

  local scene, camera = tv_model.create_from_file_loader_3ds_v3("CameraRollAnim.3ds", kModels .. "3DS/")
  expect_true("a scene's model and camera", tv_object.get_num_faces_v2(scene) > 0 and tv_camera.get_fov(camera) > 0)

  local zip = rig.scratch .. "box.zip"
  assert(os.execute(("cd '%sglTF2' && zip -qr '%s' BoxTextured-glTF"):format(kModels, zip)))
  local box = tv_model.create_from_zip_file_loader_gltf(zip, "BoxTextured.gltf", "BoxTextured-glTF/", "", "")
  expect("from an archive", { width(box), tv_model.load_textures_from_zip(box, zip, "BoxTextured-glTF/") }, { 1, 1 })
  expect("no slash is added", tv_model.create_from_zip_file_loader_gltf(zip, "BoxTextured.gltf", "BoxTextured-glTF"), 0)
  -- Named from the demo's folder, as scene elements name archives, wherever the program runs.
  local near = tv_model.create_from_zip_file_loader_gltf("box.zip", "BoxTextured.gltf", "BoxTextured-glTF/", "", "")
  expect("an archive in the demo's folder", { width(near), tv_model.load_textures_from_zip(near, "box.zip", "BoxTextured-glTF/") }, { 1, 1 })

  -- An image that the file holds, in its binary chunk or as a data URI, is a texture wherever the others are looked for.
  for _, form in ipairs { { "BoxTextured-glTF-Binary/", "BoxTextured.glb", "cgltf_file_type_glb" },
                          { "BoxTextured-glTF-Embedded/", "BoxTextured.gltf", "" } } do
    local held = tv_model.create_from_file_loader_gltf(form[2], kModels .. "glTF2/" .. form[1], "", form[3])
    expect("the image within " .. form[1], tv_model.load_textures(held, rig.scratch), 1)
  end
  local binary = rig.scratch .. "binary.zip"
  assert(os.execute(("cd '%sglTF2' && zip -qr '%s' BoxTextured-glTF-Binary"):format(kModels, binary)))
  local packed = tv_model.create_from_zip_file_loader_gltf(binary, "BoxTextured.glb", "BoxTextured-glTF-Binary/", "",
    "cgltf_file_type_glb")
  expect("the image within a binary file in an archive",
    tv_model.load_textures_from_zip(packed, binary, "BoxTextured-glTF-Binary/"), 1)
end

do -- A material's textures take the units from 0 in the order of the file, and an offset moves them all up.
  tv_model.set_current_3d_obj_loader("ObjLoaderV1")
  write_file("pair.obj", "mtllib pair.mtl\nvt 0 0\nv -2 -2 0\nv 2 -2 0\nv 2 2 0\nv -2 2 0\nusemtl pair\nf 1/1 2/1 3/1 4/1\n")
  write_file("pair.mtl", ("newmtl pair\nmap_Kd %s\nmap_Kd %s\n"):format(stage.image("first.ppm", stage.red),
    stage.image("second.ppm", stage.green)))
  local pair = tv_model.create_from_file("pair.obj", rig.scratch, rig.scratch)
  expect("two textures", tv_model.load_textures(pair, rig.scratch), 2)
  local function unit(number, offset)
    tv_object.set_materials_texture_unit_offset(pair, offset or 0)
    tv_gpu_program.uniform1i(textured, "image", number)
    return drawn(tv_object.render, pair)
  end
  expect("units 0 and 1, and 2 and 3 after an offset of 2", { unit(0), unit(1), unit(2, 2), unit(3, 2) },
    { { 16, 0, 0 }, { 0, 16, 0 }, { 16, 0, 0 }, { 0, 16, 0 } })
  tv_gpu_program.uniform1i(textured, "image", 0)
end
