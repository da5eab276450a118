-- The engine's objects are known by their ids. Those of main.xml are found by name.
knot_program = tv_node.getid("knot")
backdrop_program = tv_node.getid("backdrop")

backdrop = tv_mesh.create_quad(2, 2)

local segments, sides, size, thickness = 400, 32, 1.6, 0.36
local repeats_around, repeats_along, turns, rises = 4, 44, 2, 3
knot = tv_mesh.create_pqtorus(segments, sides, size, thickness, 0, 0, 0, repeats_around, repeats_along, turns, rises)

-- One tile of the knot's pattern: rings of gold wire on blue enamel. Its alpha says where the metal is.
local TILE, RGBA_BYTES = 128, 3
local TRILINEAR, REPEAT = 3, 1
pattern = tv_texture.create_2d_v2(TILE, TILE, RGBA_BYTES, 1)

local function mix(a, b, t) return a + (b - a) * t end

for y = 0, TILE - 1 do
  for x = 0, TILE - 1 do
    local u, v = math.abs((x + 0.5) / TILE - 0.5), math.abs((y + 0.5) / TILE - 0.5)
    local from_centre, from_corner = math.sqrt(u ^ 2 + v ^ 2), math.sqrt((0.5 - u) ^ 2 + (0.5 - v) ^ 2)
    local from_wire = math.min(math.abs(from_centre - 0.5), math.abs(from_corner - 0.5))
    local gold = math.max(0, math.min(1, (0.03 - from_wire) * TILE))
    local petal = from_centre < 0.5 and from_corner < 0.5
    local r, g, b = 12, 42, 105
    if petal then r, g, b = 20, 170, 175 end
    tv_texture.set_texel_2d(pattern, x, y, mix(r, 250, gold), mix(g, 200, gold), mix(b, 110, gold), 255 * gold)
  end
end
tv_texture.renderer_update(pattern)
tv_texture.set_sampler_params(pattern, TRILINEAR, REPEAT, 1)

camera = tv_camera.create_persp(40, 1, 0.1, 100)
view = {pitch = 80, yaw = 0, distance = 9.5}

tv_renderer.set_vsync(1)
tv_renderer.enable_state("GL_MULTISAMPLE")  -- uses the samples that main.xml asks for
