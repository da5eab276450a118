local light, other = tv_light.create(1), tv_light.create(2)

for i, color in ipairs { "ambient", "diffuse", "specular" } do
  local set, get = tv_light["set_" .. color], tv_light["get_" .. color]
  local untouched = { get(other) }
  set(light, 0.125 * i, 0.25, 0.5, 1)
  expect(color, { get(light) }, { 0.125 * i, 0.25, 0.5, 1 })
  expect(color .. " of another light", { get(other) }, untouched)
  expect(color .. " of an unknown id", { get(other + 1000) }, { 0, 0, 0, 0 })
end

-- A bound light hands its colours and position to the GPU program's uniforms whose names end in its index.
local stage = dofile(rig.source_path("tests/engine/lua/graphics/stage.lua"))
local kVertexShader = [[#version 150
in vec4 tve3d_Position;
uniform mat4 tve3d_ModelViewProjectionMatrix;
void main() { gl_Position = tve3d_ModelViewProjectionMatrix * tve3d_Position; }]]
local kPixelShader = [[#version 150
uniform vec4 light_position_%d, light_ambient_%d, light_diffuse_%d, light_specular_%d;
out vec4 pixel;
void main() { pixel = %s; }]]

local square = stage.square(4, stage.white)
for _, case in ipairs {
  { "diffuse", 1, "light_diffuse_1", function(l) tv_light.set_diffuse(l, 0, 1, 0, 1) end, stage.green },
  { "ambient", 1, "light_ambient_1", function(l) tv_light.set_ambient(l, 1, 0, 0, 1) end, stage.red },
  { "specular", 1, "light_specular_1", function(l) tv_light.set_specular(l, 0, 0, 1, 1) end, stage.blue },
  { "position", 1, "vec4(light_position_1.xyz / 8.0, 1)", function(l) tv_object.set_position(l, 8, 0, 0) end, stage.red },
  { "another index", 1, "light_diffuse_1 + vec4(0, 0, 0, 1)", function(l)
    tv_light.set_index(l, 3)
    tv_light.set_diffuse(l, 1, 1, 1, 1)
  end, stage.black },
  { "a new index", 3, "light_diffuse_3", function(l)
    tv_light.set_index(l, 3)
    tv_light.set_diffuse(l, 0, 1, 0, 1)
  end, stage.green },
} do
  local light, index = tv_light.create(1), case[2]
  case[4](light)
  local program = tv_gpu_program.create_v2(case[1], kVertexShader, kPixelShader:format(index, index, index, index, case[3]))
  stage.clear(program)
  tv_light.bind(light)
  tv_object.render(square)
  stage.expect_at("a light's " .. case[1], 0, 0, case[5])
end
