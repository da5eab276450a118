local SHADOW_MAP_SIZE, RGBA_HALF_FLOAT = 1024, 9
local width, height = tv_window.getsize(0)

depth_program, lighting_program, glow_program = tv_node.getid("depth"), tv_node.getid("lighting"), tv_node.getid("glow")

-- The sun is a camera too. Its rays are parallel, so its projection is orthographic.
sun = tv_camera.create_ortho(-9, 9, -9, 9, 1, 40)
tv_camera.set_viewport(sun, 0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE)
tv_camera.set_position(sun, -12, 11, 2)
tv_camera.set_lookat(sun, 0, 0, 0)
shadow_map = tv_render_target.create_depth(SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0)

-- The scene goes into floats, which can hold colours brighter than white.
camera = tv_camera.create_persp(38, width / height, 1, 200)
tv_camera.set_viewport(camera, 0, 0, width, height)
scene_target = tv_render_target.create_ex(width, height, RGBA_HALF_FLOAT, 1, 0)
window_quad = tv_mesh.create_quad(2, 2)

things = {}
local function add(mesh, x, y, z, r, g, b, shine)
  tv_object.set_position(mesh, x, y, z)
  things[#things + 1] = { mesh = mesh, color = { r, g, b, shine or 0 } }
  return mesh
end

add(tv_mesh.create_plane(160, 160, 1, 1), 0, 0, 0, 0.3, 0.24, 0.2)
ring = add(tv_mesh.create_torus(1.9, 0.35, 64), 0, 2.7, 0, 0.9, 0.2, 0.1)
add(tv_mesh.create_sphere(0.7, 32, 32), 0, 2.7, 0, 1, 0.6, 0.2, 9)
for i = 1, 10 do
  local x, z, tall = 5.5 * math.cos(i * math.pi / 5), 5.5 * math.sin(i * math.pi / 5), 0.8 + i % 3 * 0.7
  add(tv_mesh.create_box(0.8, tall, 0.8, 1, 1, 1), x, tall / 2, z, 0.8, 0.8, 0.8)
  add(tv_mesh.create_sphere(0.3, 20, 20), x, tall + 0.3, z, 0.1, 0.6, 1, i % 2 * 7)
end
