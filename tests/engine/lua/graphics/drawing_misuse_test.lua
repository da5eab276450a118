-- Calls every entry of the renderer, render-target, GPU-buffer and GPU-program libraries with ids that name nothing,
-- a killed object or an object of another kind, with arguments left out, and with negative or huge numbers. None
-- may end the process, and the objects that the calls were given stay as they were.
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local misuse = dofile(rig.source_path "tests/engine/lua/graphics/misuse.lua")
local r, rt, b, p = tv_renderer, tv_render_target, tv_gpu_buffer, tv_gpu_program
local RED, GREEN = { 255, 0, 0 }, { 0, 255, 0 }
local red = shaders.pixel "vec4(1, 0, 0, 1)"

-- Objects that must come through unchanged
local program = p.create(shaders.vertex, shaders.pixel("color", "uniform vec4 color;"))
p.uniform4f(program, "color", 1, 0, 0, 1)
local buffer = b.create("STORAGE", "GL_DYNAMIC_COPY", 64, "")
b.bind(buffer)
for i = 0, 15 do b.sub_data_write_1f(buffer, 4 * i, i + 1) end
local target = rt.create(16, 16)
rt.bind(target)
r.clear_color_buffer(0, 1, 0, 1)
rt.unbind(target)

local killed = rt.create(8, 8)
rt.kill(killed)
local killed_buffer = b.create("UNIFORM", "", 16, "")
local stale = tv_node.getptr(killed_buffer)
tv_node.kill(killed_buffer)
local texture, mesh = tv_texture.create_2d(4, 4, 3), tv_mesh.create_quad(1, 1)
-- Pointers, for the pointer forms: of a killed object, and of an object of another kind
local ids = { 0, -1, 12345, killed, killed_buffer, texture, mesh, tv_camera.create_persp(60, 1, 1, 10), stale, tv_node.getptr(mesh) }
-- A draw of two billion vertices, a buffer of four gigabytes (a size is unsigned) or a target of 12345 x 12345 pixels
-- is what it says; it would only make this slow and take gigabytes that the tests running beside it need.
local function is_slow(library, name, number)
  local creates = name:find("create") or name:find("alloc")
  local sized = creates or name:find("draw")
  return sized and (number >= 1 << 20 or creates and number >= 1 << 12 or library == b and number < 0)
end
misuse.call_everything({ r, rt, b, p }, ids, is_slow)

-- The right object, with every number after it out of range
for library, object in pairs { [rt] = target, [b] = buffer, [p] = program } do
  for _, name in ipairs(misuse.names_of(library)) do
    local keeps = not (name:find("kill") or name:find("^create") or name:find("resize"))
    if keeps then
      for _, number in ipairs(misuse.out_of_range) do misuse.try(library, name, object, misuse.rows(number, 11)) end
      -- Mapping is what these entries are for.
      if name:find("^map") then b.unmap(buffer) end
    end
  end
end
-- Arguments left out after the id take 0, which is a valid offset or value; only the process matters here.
local spares = { [rt] = rt.create(16, 16), [b] = b.create("STORAGE", "", 64, ""), [p] = p.create(shaders.vertex, red) }
for library, spare in pairs(spares) do
  for _, name in ipairs(misuse.names_of(library)) do misuse.try(library, name, spare) end
  b.unmap(spare)
end
-- Resizing to a size that cannot be made leaves the target as it was.
for _, size in ipairs { -1, 1 << 30 } do rt.resize(target, size, size) end
b.map_range(buffer, 16, 16, "GL_MAP_READ_BIT GL_MAP_WRITE_BIT")
for _, offset in ipairs(misuse.out_of_range) do
  b.set_value_4f(buffer, offset, 0, 0, 0, 0)
  b.set_value_4x4f(buffer, offset, misuse.rows(0, 16))
end
b.unmap(buffer)
next_frame()

misuse.restore_states(target)

b.bind(buffer)
local stored = {}
for i = 0, 15 do stored[i + 1] = b.sub_data_read_1f(buffer, 4 * i) end
expect("the buffer's values", stored, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 })
rt.bind(target)
expect_pixel("the render target", 15, 15, GREEN)
rt.unbind(target)
r.clear_color_buffer(0, 0, 0, 1)
p.uniform4f(program, "color", 1, 0, 0, 1)
shaders.fill(program)
expect_pixel("the program", 32, 32, RED)
