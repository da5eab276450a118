dofile(rig.source_path "tests/support/stand_ins/stand_in.lua")

local r = "renderer"
local fur = { 640, 480, 1, 2, 3.5, "fur.png", 0, 4, 5, 6, 50 }
local callbacks, configure = op(2, "callback", "callback", nil), op(3, 640, 480, 1, 2, 3.5)

drive("DemoLib", tv_dl, {
  { "julia4d_get_num_cl_platforms", {}, { 0 } }, -- only the set-up entries load the plug-in
  { "pyrotex_init", fur, { 1 }, callbacks, configure, op(7, r, rig.scratch .. "fur.png"), op(12, r, 25), op(13, r, 15),
    op(5, r), op(14, 6, 4, 5) },
  { "pyrotex_init", fur, { 0 }, callbacks, configure, op(7, r, some), op(12, r, 25):gives(0) },
  { "pyrotex_render", { 0.5, 0 }, {}, op(16, r, nil, 0.5) },
  { "pyrotex_cleanup", {}, {}, op(4, r) },
  { "julia4d_init_from_memory", { 2, 8, 8, "kernel" }, { 0 }, op(28), op(29, out(2)) },
  { "julia4d_init_from_file", { 0, 8, 8, "missing.cl" }, { 0 } },
  { "julia4d_init_from_memory", { 0, 8, 8, nil }, { 0 } },
  { "julia4d_init_from_dynlib", { 0, 8, 8, "missing.so", 0, "kernel" }, { 0 } },
  { "julia4d_cleanup", {}, {}, op(19, r) },
  { "julia4d_update_render_params", { 1, 2, 3, 4, 5.5, 6 }, {}, op(21, 1, 2, 3, 4, 6, 5.5) },
  { "julia4d_update_global_params", { 1, 7 }, {}, op(22, 1, true) },
  { "julia4d_set_current_cl_platform", { 1 }, {}, op(23, 1) },
  { "julia4d_update_device_params", { 1, 2, 3, 4, 5, 6 }, {}, op(24, 1, array(2, 3, 4, 5), 6) },
  { "julia4d_update_light_params", { 1, 2, 3 }, {}, op(25, array(1, 2, 3)) },
  { "julia4d_update_camera_params", { 1, 2, 3, 4, 5, 6 }, {}, op(26, array(1, 2, 3), array(4, 5, 6)) },
  { "julia4d_update_mu_params", { 1, 2, 3, 4 }, {}, op(27, array(1, 2, 3, 4)) },
  { "julia4d_get_num_cl_platforms", {}, { 2 }, op(29, out(2)) },
  { "julia4d_get_cl_platform_name", { 1 }, { "p" }, op(30, 1, out "p") },
  { "julia4d_get_cl_platform_name", { 5 }, { "" }, op(30, 5, some) },
  { "julia4d_cl_get_num_devices_by_type", { 1, 2 }, { 3 }, op(31, 1, 2, out(3)) },
  { "julia4d_get_num_cl_devices", { 1 }, { 4 }, op(32, 1, out(4)) },
  { "julia4d_cl_get_device_type", { 1, 2 }, { 3 }, op(33, 1, 2, out(3)) },
  { "julia4d_get_cl_device_name", { 1, 2 }, { "d" }, op(34, 1, 2, out "d") },
  { "julia4d_get_cl_device_config", { 1, 2 }, { 3, 4 }, op(35, 1, 2, out(3), out(4)) },
  { "julia4d_get_cl_device_texture_id", { 1, 2 }, { 9 }, op(37, 1, 2, out(9)) },
  { "julia4d_cl_device_indices_init", { 1, 2 }, {}, op(38, 1, 2) },
  { "julia4d_cl_device_indices_set_value", { 1, 2, 3 }, {}, op(40, 1, 2, 3) },
  { "julia4d_cl_device_indices_get_value", { 1, 2 }, { 3 }, op(41, 1, 2, out(3)) },
})

-- Without a texture every device gets a new one; a texture that is given is used as it is.
write_file("julia.cl", "kernel")
local made
check(tv_dl, {
  { "julia4d_init_from_file", { 1, 8, 4, "julia.cl", 0, 1, 0, 10 }, { 1 }, op(28), op(29, out(2)), op(39, 1, out(0)),
    op(32, 1, out(1)), op(38, 1, 1), op(41, 1, 0, out(5)), op(36, 1, 5, function(id) made = id end), callbacks,
    op(18, r, some, 1, 8, 4, "kernel", 6, true, nil, 8) },
})
expect("the device's texture", { tv_texture.get_size(made) }, { 8, 4, 1 })
check(tv_dl, {
  { "julia4d_init_from_memory", { 0, 8, 4, "k", 0, made, 10 }, { 1 }, op(28), op(29, out(2)), op(39, 0, out(1)), callbacks,
    op(18, r, some, 0, 8, 4, "k", 1, false, made, 8) },
  { "julia4d_compute", { 0.5, made }, { 1 }, op(20, r, made, 0.5) },
})
