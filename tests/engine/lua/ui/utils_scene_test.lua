-- tv_utils: shapes, picking, calculations, QR codes, screenshots and facts.
local u, dir = tv_utils, rig.scratch
local h = math.sqrt(0.5)

for _, case in ipairs {
  { "math_normalize_vec3", { 0, 3, 4 }, { 0, 0.6, 0.8 } },
  { "math_normalize_vec3", { 0, 0, 0 }, { 0, 0, 0 } },
  { "math_length_vec3", { 1, 1, 1, 4, 5, 1 }, { 5 } },
  { "math_quat_from_euler_angles", { 90, 0, 0 }, { h, 0, 0, h } },
  { "math_quat_from_vectors_rotation", { 2, 0, 0, 0, 3, 0 }, { 0, 0, h, h } },
  { "math_quat_from_lookat", { 5, 0, 1, 0, 0, 1, 0, 1, 0 }, { 0, h, 0, h } },
  { "math_from_to_rotation_matrix3x3", { 1, 0, 0, 0, 1, 0 }, { 0, 1, 0, -1, 0, 0, 0, 0, 1 } },
  { "math_quat_from_rotation_matrix3x3", { 0, 1, 0, -1, 0, 0, 0, 0, 1 }, { 0, 0, h, h } },
  { "hex_color_to_rgb", { "#FF8000" }, { 1, 128 / 255, 0 } },
  { "hex_color_to_rgb", { "f80" }, { 1, 136 / 255, 0 } },
  { "hex_color_to_rgb", { "#FF80" }, { 0, 0, 0 } },
  { "hex_color_to_rgb", { "FFzz00" }, { 0, 0, 0 } },
  { "pack_rgba_u8", { 255.9, 256, 1, 2 }, { 0xFF000102 } },
  { "unpack_rgba_u8", { 0xFF000102 }, { 255, 0, 1, 2 } },
  { "hsv2rgb", { 120, 1, 1 }, { 0, 1, 0 } },
  { "rgb2hsv", { 0, 0, 1 }, { 240, 1, 1 } },
  { "rgb_change_saturation", { 0.75, 0.5, 0.25, 9 }, { 1, 0, 0 } },
  { "align_up", { (1 << 60) + 1, 8 }, { (1 << 60) + 8 } },
  { "align_down", { 13, 8 }, { 8 } },
  { "random_uniform_int", { 2147483647, 2147483647 }, { 2147483647 } },
  { "time_to_hour_min_sec", { 3725.9 }, { "01:02:05", 1, 2, 5 } },
  { "get_date_str_v2", { 2 }, { "" } },
  { "sanitize_string", { "a b_c-9!", 1 }, { "ab_c-9" } },
  { "sanitize_string", { "%%", 8 }, { "%%%%" } },
  { "sanitize_string", { "", 0 }, {} },
  { "get_demo_dir", {}, { dir } },
  { "get_platform_name", {}, { "Linux" } },
  { "vendor_id_to_vendor_name", { 0x10DE }, { "NVIDIA" } },
  { "vendor_id_to_vendor_name", { 0x10DF }, { "unknown" } },
  { "preload_plugin", { "fmod" }, { 0 } },
  { "ini_file_read", { rig.file, "a", "b", "c" }, { "", 0 } },
  { "win_registry_read_value_string", {}, { 0, "" } },
  { "get_os_info", {}, { io.popen("uname -s"):read "l", "", 0, 0, 0 } },
  { "get_platform", {}, { 3 } },
  { "get_platform_id", {}, { 3 } },
  { "is_64bit", {}, { 1 } },
  { "is_luajit", {}, { 0 } },
  { "cpu_usage_init", {}, { 0 } },
  { "cpu_usage_get_core_count", {}, { 0 } },
  { "cpu_usage_get_core_usage", { 0 }, { 0 } },
  { "math_sqrt", { 2 }, { 1.4142135 } },
} do
  expect(case[1], { u[case[1]](table.unpack(case[2])) }, case[3])
end
local root = u.math_sqrt(-1)
expect_true("no root of a negative number", root ~= root, root)
u.post_signal_to_core3d(0)
u.post_signal_to_core3d(3)
u.post_signal_to_core3d(4)
u.post_message_to_core3d(("m"):rep(200), 2.5)
expect("the queues, oldest first", { u.get_signal_from_core3d(), u.get_signal_from_core3d(), u.get_signal_from_core3d(),
  { u.get_messagefrom_core3d() }, { u.get_messagefrom_core3d() } }, { 3, 4, 0, { ("m"):rep(127), 2.5 }, { "", 0 } })
rig.network_message "first"
rig.network_message(("n"):rep(300))
expect("the network messages, oldest first and cut", { { u.network_message_pop() }, { u.network_message_pop() },
  { u.network_message_pop() } }, { { 5, "first" }, { 255, ("n"):rep(255) }, { 0, "" } })
expect("no title bar yet", u.get_app_title_bar(), "")
u.set_app_title_bar "a title"
expect("the title bar", { u.get_app_title_bar(), tv_app.get_title_bar() }, { "a title", "a title" })
u.srandom(1)
expect("a seeded draw", u.random16(0, 1), 564 / 32767)
expect("Lua's version", ("Lua %d.%d"):format(u.get_lua_version()), _VERSION)
expect_true("the date", u.get_date_str_v2(1):match "^%d%d%d%d%.%d%d%.%d%d@%d%d:%d%d:%d%d$")
u.trace(4242)
u.trace_w "wide é"
expect_log("4242", 0)
expect_log("wide é", 1)

local frames, elapsed = u.get_frame_counter(), u.get_elapsed_time()
next_frame(3)
expect("the clocks", { u.get_frame_counter() - frames, u.get_elapsed_time() - elapsed, u.get_time_step() },
  { 3, 3 / 60, 1 / 60 })

u.trackball_init(1, 100, 100)
local x, y, z = u.trackball_get_orientation(50, 50, 70, 50)
expect_true("a drag to the right turns about Y", y > 0.1 and math.abs(x) + math.abs(z) < 1e-5, { x, y, z })

local spline = u.spline_create()
expect("key frames", { u.spline_add_keyframe(spline, 0, 1, 2, 3), u.spline_add_keyframe(spline, 2, 0, 0, 0) }, { 0, 1 })
u.spline_set_keyframe(spline, 1, 2, 3, 6, 9)
expect("a spline", { { u.spline_get_value(spline, 1) }, { u.spline_get_value(spline, 9) } },
  { { 2, 4, 6 }, { 3, 6, 9 } })

-- One unit is one pixel, and the origin is the middle of pixel (32, 32).
local camera = tv_camera.create_ortho(-32.5, 31.5, -32.5, 31.5, 1, 100)
tv_camera.set_viewport(camera, 0, 0, 64, 64)
tv_camera.set_position(camera, 0, 0, 50)
tv_camera.set_lookat(camera, 0, 0, 0, 1)

local quad = tv_mesh.create_quad(20, 20)
tv_object.set_position(quad, 5, 0, 10)
expect("projected", { u.project_3d_to_2d_v1(camera, quad, 0, 10, 0, 1) }, { 37.5, 21.5 }, 1e-3)
expect("from the world", { u.project_3d_to_2d_v2(camera, 5, 10, 0, 1) }, { 37.5, 21.5 }, 1e-3)
expect("by no camera", { u.project_3d_to_2d_v2(quad, 5, 10, 0, 1) }, { 0, 0 })
expect("a hit", { select(2, u.raycast_cast_ray(quad, u.raycast_get_ray_ortho_cam(40, 30, camera))) },
  { 39, 7.5, 1.5, 10 }, 0.51)
expect("a miss", { u.raycast_cast_ray_v2(quad, 0, 0, 50, 0, 0, 1, 0) }, { -1 })

local stage = dofile(rig.source_path "tests/engine/lua/graphics/stage.lua")
local function draw(object)
  stage.clear()
  tv_camera.bind(camera)
  if object then tv_object.render(object) end
end

local box, sphere = u.box_create(8, 8, 8, 1, 0, 0, 1), u.sphere_create(5, 64, 1, 0, 0, 1)
local circle, line = u.circle_create_v2(1, 5, 64, 1, 0, 0, 1), u.line_create()
u.box_update_size_from_bv(box, quad)
u.sphere_update_radius(sphere, 12)
u.circle_update_radius(circle, 20)
u.line_set_start_position(line, -20, 9, 0)
u.line_set_end_position(line, 20, 9, 0)
u.line_set_start_color(line, 1, 0, 0, 1)
u.line_set_end_color(line, 1, 0, 0, 1)
local grid = u.grid_create()
u.grid_set_geometry_params(grid, 40, 40, 4, 4)
u.grid_set_lines_color(grid, 1, 0, 0, 1)
tv_object.set_euler_angles(grid, 90, 0, 0)
-- Each is given to the others' functions, which must leave it alone.
u.box_update_size(sphere, 1, 1, 1)
u.sphere_update_radius(circle, 1)
u.circle_update_radius(box, 1)
u.line_set_end_position(quad, 0, 0, 0)
for name, case in pairs { box = { box, 47, 35 }, sphere = { sphere, 44, 33 }, circle = { circle, 32, 52 },
  line = { line, 45, 41 },
  grid = { grid, 42, 35 } } do
  draw(case[1])
  expect_pixel(name, case[2], case[3], stage.red)
  expect_pixel(name .. " is hollow", 36, 36, stage.black)
end

draw()
u.tripod_visualizer_object_set_scale(0.5)
tv_object.set_scale(quad, 20, 20, 20)
u.tripod_visualizer_object_render(quad)
expect("a tripod of half the size", rig.count_pixels(255, 0, 0), 10, 1)

-- A QR code scans back.
local code = u.qr_code_gen("50% off", 0)
expect("its size", { tv_texture.get_size(code) }, { 33, 33, 1 })
expect("scanned", { u.qr_code_scan(code, 128) }, { "50% off", 7, 6, 6, 27, 6, 27, 27, 6, 27 }, 1)
local nothing = { "", 0, 0, 0, 0, 0, 0, 0, 0, 0 }
expect("all black", { u.qr_code_scan(code, 255) }, nothing)
expect("no texture", { u.qr_code_scan(camera, 128) }, nothing)
expect("too long", u.qr_code_gen(("x"):rep(5000), 0), 0)

u.do_screenshot("whole.jpg", 0)
u.do_screenshot_v5(dir .. "part.png", 1, 2, 30, 20, 1, "png", "", "stb")
expect("a JPEG file", read_file(dir .. "whole.jpg"):sub(1, 2), "\xFF\xD8")
expect("a part as PNG", { string.unpack(">I4I4", read_file(dir .. "part.png"), 17) }, { 30, 20, 25 })

local font = u.font_create("any", 12)
for _ = 1, 2 do u.font_render(font, 0, 0, 1, 1, 1, 1, {}) end
expect_log("use tv_font", 1)

-- The MAC address is that of the first interface that is not the loopback, whatever its name.
local function first_address()
  local pipe <close> = assert(io.popen [[cd /sys/class/net && for i in *; do
    echo $(cat $i/ifindex) $(cat $i/flags) $(cat $i/addr_len) $(cat $i/address); done | sort -n]])
  for line in pipe:lines() do
    local flags, length, address = line:match "^%d+ (%S+) (%d+) (%S+)"
    if tonumber(flags) & 8 == 0 and length == "6" then return address:upper() end
  end
  return ""
end
expect("a MAC address", u.get_mac_address(), first_address())

-- A second rig, with only the loopback, and its standard output in a file: wide text follows narrow text there.
local peer = write_file("peer.lua", [[
  expect("no interface", tv_utils.get_mac_address(), "")
  tv_utils.printc "narrow, "
  tv_utils.printc_w "wïde €\n"
]])
expect("the peer", u.system_exe(("unshare -n /proc/$PPID/exe '%s' > '%sprinted' 2>&1"):format(peer, dir)), 0)
expect("what it printed", read_file(dir .. "printed"):match "[^\n]*\n", "narrow, wïde €\n")
