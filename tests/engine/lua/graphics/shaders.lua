-- Shaders, shader files and small GPU fixtures for tests:  local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")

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

--- A Vulkan pipeline that covers the viewport with a GLSL expression and needs no vertex data, and its descriptor set,
--- which is empty.
function shaders.vk_fill(color)
  local vk = tv_vk
  local program = tv_gpu_program.vk_create_from_spirv_module_file("fill",
    shaders.spirv("vulkan1.0", "fill.vert", shaders.vertex), "main",
    shaders.spirv("vulkan1.0", "fill.frag", shaders.pixel(color)), "main")
  local set = vk.descriptorset_create()
  vk.descriptorset_build(set)
  local pipeline = vk.pipeline_create("fill", program, "")
  vk.pipeline_set_attrib_4i(pipeline, "HAS_VERTEX_BINDING", 0)
  vk.pipeline_set_attrib_4i(pipeline, "CULL_MODE", 0)
  expect("pipeline built", vk.pipeline_build_v2(pipeline, set, 0), 1)
  return pipeline, set
end

--- A 2 by 2 texture of format RGBA that went to the GPU red, was then painted green, and was uploaded again with the
--- flag that frees its image given as `free`.
function shaders.texture_edited_before_an_upload(free)
  local T = tv_texture
  local texture = T.create_2d(2, 2, 3)
  local function paint(...)
    for i = 0, 3 do T.set_texel_2d(texture, i % 2, i // 2, ...) end
  end
  paint(255, 0, 0, 255)
  T.renderer_update(texture)
  paint(0, 255, 0, 255)
  expect("uploaded again, free " .. free, T.gpu_memory_upload(texture, 0, 0, free), 1)
  return texture
end

--- Covers the viewport with an OpenGL program.
function shaders.fill(program)
  tv_renderer.set_depth_test_state(0)
  tv_gpu_program.bind(program)
  tv_gpu_program.upload_uniforms(program)
  tv_renderer.draw_triangles(3, 0)
end

return shaders
