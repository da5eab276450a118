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
--- `name` gives the stage. `entry`, if given, names the entry point that `main` becomes.
function shaders.spirv(api, name, source, entry)
  write_file(name, source)
  local renamed = entry and ("-e %s --source-entrypoint main"):format(entry) or ""
  run(("glslangValidator --quiet --target-env %s %s -o %s.spv %s"):format(api, renamed, name, name))
  return rig.scratch .. name .. ".spv"
end

--- The words of a module's bytes, and the bytes of its words.
function shaders.words_of(module)
  local words = {}
  for i = 1, #module // 4 do words[i] = string.unpack("<I4", module, 4 * i - 3) end
  return words
end

function shaders.module_of(words)
  local parts = {}
  for i, word in ipairs(words) do parts[i] = string.pack("<I4", word) end
  return table.concat(parts)
end

--- Links SPIR-V files into one module, the scratch file `name`, whose path it returns.
function shaders.link(name, ...)
  run(("spirv-link -o %s '%s'"):format(name, table.concat({ ... }, "' '")))
  return rig.scratch .. name
end

--- Packs scratch files, given in one text, into a new archive and returns its path.
function shaders.zip(name, files)
  run(("zip -q %s %s"):format(name, files))
  return rig.scratch .. name
end

--- A Vulkan program of `shaders.vertex` and a pixel shader that writes a GLSL expression. `api` is "vulkan1.0" unless
--- given.
function shaders.vk_program(color, declarations, api)
  api = api or "vulkan1.0"
  return tv_gpu_program.vk_create_from_spirv_module_file("fill", shaders.spirv(api, "fill.vert", shaders.vertex),
    "main", shaders.spirv(api, "fill.frag", shaders.pixel(color, declarations)), "main")
end

--- A built descriptor set that `add(set)` fills, and what `add` returned.
function shaders.vk_set(add)
  local set = tv_vk.descriptorset_create()
  local added = add(set)
  tv_vk.descriptorset_build(set)
  return set, added
end

--- A Vulkan pipeline of `program` that needs no vertex data, not yet built. `attributes` has a list of numbers for
--- each name.
function shaders.vk_pipeline(program, attributes)
  local vk = tv_vk
  local pipeline = vk.pipeline_create("fill", program, "")
  vk.pipeline_set_attrib_4i(pipeline, "HAS_VERTEX_BINDING", 0)
  vk.pipeline_set_attrib_4i(pipeline, "CULL_MODE", 0)
  for name, values in pairs(attributes or {}) do vk.pipeline_set_attrib_4i(pipeline, name, table.unpack(values)) end
  return pipeline
end

--- Fails the test unless the validation layer reports to the log, where its errors would fail it: a pipeline that
--- binds vertex attributes which its vertex shader leaves unread draws a remark of the layer, which fails nothing.
--- Clears the log.
function shaders.vk_expect_layer_watching()
  local program = shaders.vk_program "vec4(1.0)"
  local set = shaders.vk_set(function() end)
  rig.clear_log()
  local pipeline = shaders.vk_pipeline(program, { HAS_VERTEX_BINDING = { 1 } })
  expect("a pipeline that binds unread attributes", tv_vk.pipeline_build_v2(pipeline, set, 0), 1)
  expect_log("[Validation]")
  tv_vk.pipeline_kill(pipeline)
  tv_vk.descriptorset_kill(set)
  tv_node.kill(program)
  rig.clear_log()
end

--- `shaders.vk_pipeline`, built with `set` for a render target, or for the window when `target` is left out.
function shaders.vk_built(program, set, attributes, target)
  local pipeline = shaders.vk_pipeline(program, attributes)
  expect("pipeline built", tv_vk.pipeline_build_v2(pipeline, set, target or 0), 1)
  return pipeline
end

--- A Vulkan pipeline that covers the viewport with a GLSL expression and needs no vertex data, and its descriptor set,
--- which is empty.
function shaders.vk_fill(color)
  local set = shaders.vk_set(function() end)
  return shaders.vk_built(shaders.vk_program(color), set), set
end

--- A 2 by 2 texture of format RGBA that was painted green and then uploaded with the flag that frees its image given as
--- `free`; nothing has bound it since. When `bound`, it had gone to the GPU red before and stays bound to unit 0;
--- otherwise this is its first upload since it was created.
function shaders.texture_edited_before_an_upload(free, bound)
  local T = tv_texture
  local texture = T.create_2d(2, 2, 3)
  local function paint(...)
    for i = 0, 3 do T.set_texel_2d(texture, i % 2, i // 2, ...) end
  end
  if bound then
    paint(255, 0, 0, 255)
    T.bind(texture, 0)
  end
  paint(0, 255, 0, 255)
  expect(("uploaded, free %d, bound %s"):format(free, bound), T.gpu_memory_upload(texture, 0, 0, free), 1)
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
