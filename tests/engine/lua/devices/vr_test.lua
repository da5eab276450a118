dofile(rig.source_path "tests/support/stand_ins/stand_in.lua")

local object, reference = tv_object.create(), tv_object.create()
tv_object.set_position(reference, 7, 8, 9)
local moved = array(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1)
local left_target, right_target = tv_render_target.create(8, 8), tv_render_target.create(8, 8)
local left, right = tv_camera.create_persp(60, 1, 0.5, 200), tv_camera.create_persp(60, 1, 1, 100)
local function eye(x) return out(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1) end

drive("OpenVR", tv_vr, {
  { "is_initialized", {}, { 1 } },
  { "get_num_controllers", {}, { 2 }, op(3):gives(2) },
  { "update_controllers_state", {}, {}, op(4) },
  { "get_controller_button_state", { 1 }, { 4, 5 }, op(5, 1, out(4), out(5)) },
  { "draw_controllers", { object }, { 1 }, op(6, "renderer", object) },
  { "apply_controller_transform", { 1, object, 0 }, { 1 }, op(7, 1, object, nil) },
  { "update_controller_transform", { 1, object, reference }, { 1 }, op(7, 1, object, moved) },
  { "submit", { left_target, right_target }, { 1 }, op(8, "renderer", left_target, right_target) },
  { "compose", { left_target, object }, { 0 } },
  { "update_cameras", { left, object }, { 0 } },
  { "update_cameras", { left, right }, { 1 }, op(9, some, some, 0.5, 200), op(11, nil, some, some) },
  { "update_cameras_v2", { left, right, reference }, { 1 }, op(9, eye(1), eye(2), 0.5, 200), op(11, moved, eye(3), eye(4)) },
  { "get_recommended_render_target_size", {}, { 1512, 1680 }, op(13, out(1512), out(1680)) },
})

for i, camera in ipairs { left, right } do
  expect("projection", (select(13, tv_camera.get_projection_matrix(camera))), i)
  expect("view", (select(13, tv_camera.get_view_matrix(camera))), 2 + i)
end
