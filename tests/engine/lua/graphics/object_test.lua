local stage = dofile(rig.source_path("tests/engine/lua/graphics/stage.lua"))

local h = math.sqrt(0.5)

do -- Transforms
  local parent, child = tv_object.create(), tv_object.create()
  tv_node.add_child(parent, child)
  tv_object.set_position(parent, 1, 2, 3)
  tv_object.set_euler_angles(parent, 0, 0, 90)
  tv_object.set_scale(parent, 2, 2, 2)
  tv_object.set_position(child, 1, 0, 0)
  local matrix = { 0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1 }

  for _, case in ipairs {
    { "get_transform", parent, matrix },
    { "get_orientation", parent, { 0, 0, h, h } },
    { "get_orientation_euler_angles", parent, { 0, 0, 90 } },
    { "get_orientation_vectors", parent, { 0, 1, 0, -1, 0, 0, 0, 0, 1 } },
    { "get_orientation_vector_z", parent, { 0, 0, 1 } },
    { "get_position", child, { 1, 0, 0 } },
    { "get_absolute_position", child, { 1, 4, 3 } },
    { "get_absolute_orientation", child, { 0, 0, h, h } },
    { "get_absolute_orientation_euler_angles", child, { 0, 0, 90 } },
    { "get_absolute_orientation_vectors", child, { 0, 1, 0, -1, 0, 0, 0, 0, 1 } },
    { "get_plane_equation", child, { -1, 0, 0, 1 } },
  } do
    expect(case[1], { tv_object[case[1]](case[2]) }, case[3], 1e-4)
  end
  expect("distance", tv_object.get_distance(parent, child), 2)

  local copy = tv_object.create()
  tv_object.copy_transform(copy, parent)
  expect("a copied transform", { tv_object.get_transform(copy) }, matrix)
  tv_object.set_transform(copy, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1)
  tv_object.transform_update_scale(copy, 2, 3, 4)
  expect("update_scale", { tv_object.get_transform(copy) }, { 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1 })
  tv_object.set_transform_order(parent, 1)
  expect("rotation after translation", { tv_object.get_absolute_position(parent) }, { -2, 1, 3 })
end

do -- Orientations
  local object = tv_object.create()
  tv_object.set_euler_angles(object, 0, 90, 0)
  expect("a quarter turn about Y is no NaN", select(2, tv_object.get_orientation_euler_angles(object)), 90, 0.05)
  for mode, z_axis in pairs { [0] = { 0, -1, 0 }, { 1, 0, 0 } } do
    tv_object.set_orientation_v2(object, 0, 0, 5, 3, 0, 0)
    tv_object.rotate(object, h, 0, 0, h, mode)
    expect("rotate in mode " .. mode, { tv_object.get_orientation_vector_z(object) }, z_axis)
  end
end

do -- Vertex edits reach the objects below
  local group, mesh, below = tv_object.create(), tv_mesh.create_quad(2, 4), tv_mesh.create_quad(2, 4)
  tv_node.add_child(group, mesh)
  tv_node.add_child(mesh, below)
  expect("counts", { tv_object.get_num_vertices(group), tv_object.get_num_vertices_v2(group),
                     tv_object.get_num_faces(mesh), tv_object.get_num_faces_v2(group) }, { 0, 8, 2, 4 })
  for _, case in ipairs {
    { "translate_vertices_position", { 2, 0, 1 }, "get_vertex_position", { 1, -2, 1, 1 } },
    { "scale_vertices_position", { 3, 1, 2 }, "get_vertex_position", { 3, -2, 2, 1 } },
    { "rotate_vertices_position", { 0, 0, h, h }, "get_vertex_position", { 2, 3, 2, 1 } },
    { "rotate_vertices_position_euler_xyz", { 0, 0, -90 }, "get_vertex_position", { 3, -2, 2, 1 } },
    { "set_vertices_color", { 0.25, 0.5, 0.75, 1 }, "get_vertex_color", { 0.25, 0.5, 0.75, 1 } },
    { "flip_vertex_normals", {}, "get_vertex_normal", { 0, 0, -1 } },
    { "flip_faces", {}, "get_face_vertex_indices", { 2, 1, 0 } },
    { "compute_faces_normal", {}, "get_face_normal", { 0, 0, 1 } },
  } do
    tv_object[case[1]](group, table.unpack(case[2]))
    expect(case[1], { tv_mesh[case[3]](below, 0) }, case[4])
  end
end

do -- Bounding volumes
  local box = tv_mesh.create_box_8v(2, 4, 4)
  tv_object.set_position(box, 5, 0, 0)
  tv_object.set_scale(box, 2, 2, 2)
  tv_object.bounding_volume_update(box, 1)
  expect("own", { { tv_object.get_bounding_box_size(box) }, { tv_object.get_bounding_sphere_center(box) },
                  tv_object.get_bounding_sphere_radius(box) }, { { 2, 4, 4 }, { 0, 0, 0 }, 3 })
  expect("in the world", { { tv_object.bounding_volume_get_size(box) }, { tv_object.bounding_volume_get_center_radius(box) } },
         { { 4, 8, 8 }, { 5, 0, 0, 6 } })
  tv_object.bounding_volume_set_aabb_min(box, 0, 0, 0)
  tv_object.bounding_volume_set_aabb_max(box, 2, 2, 2)
  tv_object.update_bounding_volume(box)
  expect("set by hand", { tv_object.get_global_bounding_sphere_center(box) }, { 7, 2, 2 })
end

do -- Drawing in steps
  local square = stage.square(4, stage.red)
  stage.clear()
  tv_object.render_geometry_prepare(square)
  for x = -10, 10, 10 do
    tv_object.set_position(square, x, 0, 0)
    tv_object.update_automatic_uniforms(square)
    tv_object.render_geometry_draw(square)
  end
  tv_object.render_geometry_finish(square)
  expect("one geometry in three places", stage.count(stage.red), 48)
end

do -- Helpers
  local object = tv_object.create()
  tv_object.set_position(object, 0.5, 0.5, 0)
  stage.clear()
  tv_object.display_tripod(object, 10, 20, 1)
  expect("the tripod's axes", { stage.count(stage.red), stage.count(stage.green) }, { 10, 20 }, 1)
  tv_object.set_euler_angles(object, 90, 0, 0)
  tv_object.set_grid_params(object, 20, 40, 2, 2, 0, 1)
  tv_object.set_display_grid_state(object, 1)
  stage.show(object)
  stage.expect_at("the grid's border", 10, 15, { 255, 255, 0 })
end
