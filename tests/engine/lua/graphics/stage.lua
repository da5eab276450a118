-- What the tests of scene objects draw with: a camera with one unit to a pixel of the 64 x 64 window and the origin
-- in its middle, and a GPU program that shows vertex colours.

local stage = {
  black = { 0, 0, 0 }, white = { 255, 255, 255 }, red = { 255, 0, 0 }, green = { 0, 255, 0 }, blue = { 0, 0, 255 },
}

local kVertexShader = [[#version 150
in vec4 tve3d_Position, tve3d_Color, tve3d_TexCoord0, tve3d_Instance_Position, tve3d_Instance_Color;
uniform mat4 tve3d_ModelViewProjectionMatrix;
out vec4 color, instance_color, uv;
void main() {
  gl_Position = tve3d_ModelViewProjectionMatrix * (%s);
  color = tve3d_Color;
  instance_color = tve3d_Instance_Color;
  uv = tve3d_TexCoord0;
}]]

local kPixelShader = [[#version 150
in vec4 color, instance_color, uv;
uniform vec4 material_diffuse;
uniform sampler2D image;
out vec4 pixel;
void main() { pixel = %s; }]]

--- A GPU program from the expression of its pixels, and optionally of its vertices.
function stage.program(pixel, vertex)
  return tv_gpu_program.create_v2(pixel, kVertexShader:format(vertex or "tve3d_Position"), kPixelShader:format(pixel))
end

stage.camera = tv_camera.create_ortho(-32, 32, -32, 32, -100, 100)
tv_camera.set_viewport(stage.camera, 0, 0, 64, 64)
local vertex_colors = stage.program("color")

function stage.clear(program)
  tv_camera.bind(stage.camera)
  tv_renderer.clear_color_depth_buffers(0, 0, 0, 1, 1)
  tv_gpu_program.bind(program or vertex_colors)
end

--- Draws one object on an empty stage.
function stage.show(object, program)
  stage.clear(program)
  tv_object.render(object)
end

--- A square of that many pixels on a side, centred at (x, y).
function stage.square(size, color, x, y)
  local mesh = tv_mesh.create_quad(size, size)
  tv_mesh.set_vertices_color(mesh, color[1] / 255, color[2] / 255, color[3] / 255, 1)
  tv_object.set_position(mesh, x, y, 0)
  return mesh
end

--- Compares the pixel at (x, y) from the middle of the window.
function stage.expect_at(what, x, y, color) return expect_pixel(what, 32 + x, 32 + y, color) end

function stage.count(color) return rig.count_pixels(table.unpack(color)) end

--- Writes a square image file of one colour, and returns its name.
function stage.image(name, color)
  write_file(name, "P6 2 2 255\n" .. string.char(table.unpack(color)):rep(4))
  return name
end

return stage
