-- Shaders and shader files for tests:  local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")

local shaders = {}

--- Vertices 0 to 2 cover the viewport and 3 to 5 its lower left corner, counter-clockwise. Needs no vertex data.
shaders.vertex = [[#version 450
#ifdef VULKAN
#define gl_VertexID gl_VertexIndex
#endif
void main() {
  float size = gl_VertexID < 3 ? 4.0 : 1.0;
  vec2 corner = vec2(gl_VertexID % 3 == 1, gl_VertexID % 3 == 2);
  gl_Position = vec4(corner * size - 1.0, 0.0, 1.0);
}]]

--- A pixel shader that writes a GLSL expression.
function shaders.pixel(color, declarations)
  return ("#version 450\n%s\nlayout(location = 0) out vec4 result;\nvoid main() { result = %s; }")
    :format(declarations or "", color)
end

local function run(command) assert(os.execute(("cd '%s' && %s"):format(rig.scratch, command))) end

--- Compiles GLSL for "opengl" or "vulkan1.0" into the scratch file `name`.spv, whose path it returns. The ending of
--- `name` gives the stage.
function shaders.spirv(api, name, source)
  write_file(name, source)
  run(("glslangValidator --quiet --target-env %s -o %s.spv %s"):format(api, name, name))
  return rig.scratch .. name .. ".spv"
end

--- Packs scratch files, given in one text, into a new archive and returns its path.
function shaders.zip(name, files)
  run(("zip -q %s %s"):format(name, files))
  return rig.scratch .. name
end

--- Covers the viewport with an OpenGL program.
function shaders.fill(program)
  tv_renderer.set_depth_test_state(0)
  tv_gpu_program.bind(program)
  tv_gpu_program.upload_uniforms(program)
  tv_renderer.draw_triangles(3, 0)
end

return shaders
