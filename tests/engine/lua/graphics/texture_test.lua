-- window: gl_version_major="4" gl_version_minor="5"
local T = tv_texture
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local RGB, RGBA, RGBA_FLOAT, NEAREST, LINEAR, REPEAT, CLAMP = 1, 3, 6, 1, 2, 1, 2
local RED, GREEN, BLUE, WHITE, BLACK = { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 255 }, { 0, 0, 0 }

--- Writes a TGA file of the given pixels, first row first; the last pixel fills what they leave.
local function write_image(name, width, height, ...)
  local pixels, bytes = { ... }, { string.pack("<BBBxxxxxxxxxI2I2BB", 0, 0, 2, width, height, 32, 0x28) }
  for i = 1, width * height do
    local p = pixels[math.min(i, #pixels)]
    bytes[i + 1] = string.char(p[3], p[2], p[1], p[4] or 255)
  end
  return write_file(name, table.concat(bytes))
end

local quad = tv_mesh.create_quad(2, 2)

--- Fills the window with a GLSL expression of `uv` and the sampler `t` on unit 0, or on `unit`.
local function show(sampler, expression, unit)
  local program = tv_gpu_program.create(
    "#version 330\nin vec4 tve3d_Position; out vec2 uv; void main() { gl_Position = tve3d_Position; uv = gl_Position.xy * .5 + .5; }",
    ("#version 420\nlayout(binding = %d) uniform %s t; in vec2 uv; out vec4 c; void main() { c = %s; }"):format(unit or 0, sampler, expression))
  tv_gpu_program.bind(program)
  tv_object.render(quad)
  tv_node.kill(program)
end

local function corners()
  local found = {}
  for i, at in ipairs { { 2, 2 }, { 61, 2 }, { 2, 61 }, { 61, 61 } } do
    found[i] = { table.unpack({ rig.pixel(at[1], at[2]) }, 1, 3) }
  end
  return found
end

local function expect_unit(what, unit, colors)
  show("sampler2D", "texture(t, uv)", unit)
  expect(what, corners(), #colors == 4 and colors or { colors, colors, colors, colors }, 2)
end

local function expect_shown(what, texture, colors)
  T.bind(texture, 0)
  expect_unit(what, 0, colors)
end

tv_renderer.set_depth_test_state(0)
local FOUR = { RED, GREEN, BLUE, WHITE }
local four = write_image("four.tga", 2, 2, RED, GREEN, BLUE, { 255, 255, 255, 51 })
local function load_four()
  local texture = T.create_from_file_v2("four.tga", RGBA, 0, 0)
  T.set_sampler_params(texture, NEAREST, CLAMP, 1)
  return texture
end

-- Every file loader, with its own order of arguments. `bytes` on the GPU tell whether there are mipmaps.
for _, case in ipairs {
  { "create_from_file", { "four.tga", RGBA, 0 }, bytes = 20, kept = true },
  { "create_from_file_v2", { four, RGBA, 1, 0 }, bytes = 16, kept = true },
  { "create_from_file_v3", { "four.tga", RGBA, 0, 1, 0, 1 }, bytes = 20 },
  { "create_from_file_v4", { "four.tga", RGBA, 0, 0, "", 0 }, bytes = 16, kept = true },
  { "create_from_file_v5", { four, RGBA }, bytes = 20 },
  { "create_from_file_v6", { four, RGBA, 0 }, bytes = 16 },
  { "create_from_file_v7", { four, RGB, 1 }, bytes = 12 },
  { "create_from_file_v8", { four, RGBA, 0, 1 }, bytes = 20 },
  { "create_from_file_v9", { four, 1, RGBA, 1, 0 }, bytes = 16 },
  { "create_from_file_v10", { four, RGBA, 1, "", 0 }, bytes = 20, kept = true },
  { "d3d12_create_from_file_v2", { four, RGBA, 0, 0, 1 }, bytes = 20 },
} do
  local texture = T[case[1]](table.unpack(case[2]))
  expect(case[1] .. ": memory", { T.get_gpu_memory_size(texture) }, { case.bytes, 0 })
  expect(case[1] .. ": CPU image", { T.get_texel_2d(texture, 1, 1) }, case.kept and { 1, 1, 1, 0.2 } or { 0, 0, 0, 0 })
  T.set_sampler_params(texture, NEAREST, CLAMP, 1)
  expect_shown(case[1], texture, FOUR)
end

do -- Uploading later, and a texture that the renderer refuses
  local late = T.create_from_file_v9(four, 0, RGBA, 0, 0)
  expect("not uploaded", { T.get_gpu_memory_size(late), (T.get_texel_2d(late, 0, 0)) }, { 0, 1 })
  T.set_sampler_params(late, NEAREST, CLAMP, 1)
  expect("upload", T.gpu_memory_upload(late, 0, 0, 1), 1)
  expect("freed by the upload", T.get_texel_2d(late, 0, 0), 0)
  expect_shown("uploaded late", late, FOUR)
  expect("unload", { T.gpu_memory_unload(late), T.gpu_memory_unload(late) }, { 1, 0 })

  local packed = T.create_from_file_v6(write_image("block.tga", 8, 8, RED), RGBA, 0, "RGBA_S3TC_DXT5")
  expect("compressed", { T.get_gpu_memory_size(packed) }, { 256, 64 })

  local hdr = write_file("sun.hdr", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n\128\64\32\131")
  expect("HDR", { T.get_texel_2d(T.create_hdr_from_file_v1(hdr, 1, RGBA_FLOAT, 0, "", 0), 0, 0) }, { 4, 2, 1, 1 })
end

do -- An upload sends the edits made since the texture went to the GPU, whether it frees the image or not, so that
  -- the unit that the texture is bound to draws them without a second bind, and a first bind draws them too.
  for _, free in ipairs { 0, 1 } do
    shaders.texture_edited_before_an_upload(free, true)
    expect_unit("the edits, free " .. free, 0, GREEN)
    local first = shaders.texture_edited_before_an_upload(free, false)
    T.gpu_mem_to_cpu_mem(first)
    expect("the GPU copy of a first upload, free " .. free, { T.get_texel_2d(first, 1, 1) }, { 0, 1, 0, 1 })
    T.bind(first, 1)
    expect_unit("the edits of a first upload, free " .. free, 1, GREEN)
  end
end

do -- Image files that harm the usual decoder are refused with their reason, and the script goes on
  local function gray16(width, height, values) -- big-endian, as the format has it
    return ("P5\n%d %d\n65535\n"):format(width, height) .. string.pack((">I2"):rep(#values), table.unpack(values))
  end
  local pic = "\x53\x80\xF6\x34" .. ("\0"):rep(84) .. "PICT" .. string.pack(">I2I2", 4, 4) .. "\1"
  for _, case in ipairs {
    { "a PIC file cut in its packets", "cut.pic", pic, "stb_image refuses it: bad file" },
    { "a 16-bit PGM without its pixels", "empty.pgm", "P5\n2000 2000\n65535\n", "the file ends before its pixels do" },
    { "a 16-bit PGM cut short", "cut.pgm", gray16(64, 48, { 1, 2, 3 }), "the file ends before its pixels do" },
    { "an HDR run of no pixels at the end", "zero.hdr", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 8 +X 64\n\2\2\0\64\0",
      "a run-length scanline ends with the file" },
    { "a raw TGA cut short", "cut.tga", string.pack("<I3I2I2I1I4I2I2I1I1", 0x20000, 0, 0, 0, 0, 64, 64, 24, 0) ..
      ("x"):rep(4682), "the file ends before its pixels do" },
    { "run-length TGA packets cut short", "packets.tga", string.pack("<I3I2I2I1I4I2I2I1I1", 0xA0000, 0, 0, 0, 0, 64,
      64, 24, 0) .. "\127" .. ("x"):rep(384) .. "\127xyz", "the file ends before its pixels do" },
  } do
    local path = write_file(case[2], case[3])
    for _, format in ipairs { RGB, RGBA } do
      rig.clear_log()
      expect(case[1], T.create_from_file_v5(path, format), 0)
      expect_log("unable to load an image from file (" .. path .. "): " .. case[4], 1)
      expect_log("***Texture loading failed (" .. path .. "): " .. case[4], 1)
    end
  end
  rig.clear_log()
  expect("the HDR run, as HDR", T.create_hdr_from_file_v1(rig.scratch .. "zero.hdr", 1, RGBA_FLOAT, 0, "", 0), 0)
  expect_log("zero.hdr): a run-length scanline ends with the file", 2)

  -- A sound 16-bit file gives the high bytes of its values, whatever the channels asked for.
  local sound = write_file("sound.pgm", gray16(2, 1, { 0x1234, 0xfe00 }))
  for _, format in ipairs { RGB, RGBA } do
    local texture = T.create_from_file_v2(sound, format, 1, 0)
    expect("16-bit grey, format " .. format, { T.get_texel_2d(texture, 0, 0) }, { 0x12 / 255, 0x12 / 255, 0x12 / 255, 1 })
    expect("16-bit grey, format " .. format, { T.get_texel_2d(texture, 1, 0) }, { 0xfe / 255, 0xfe / 255, 0xfe / 255, 1 })
  end
end

do -- A picture past the renderer's largest texture is refused from its header alone, on each path to a texture
  local function tga(width, height) return string.pack("<I3I2I2I1I4I2I2I1I1", 0x20000, 0, 0, 0, 0, width, height, 24, 0) end
  local wide = write_file("wide.tga", tga(20000, 1))
  local block, size = tv_utils.file_buffer_create(write_file("high.tga", tga(1, 20000)))
  local radiance = write_file("wide.hdr", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 40000\n")
  -- A cube face is held to the smaller of the 2D and cube limits (here the same), as its upload is.
  local LARGEST = "beyond the renderer's largest texture (GL_MAX_TEXTURE_SIZE "
  local CUBE = LARGEST
  for _, case in ipairs {
    { "a file", LARGEST, T.create_from_file_v5, wide, RGB },
    { "bytes", LARGEST, T.create_from_memory, block, size, RGB },
    { "an HDR file", LARGEST, T.create_hdr_from_file_v1, radiance, 1, RGBA_FLOAT, 0, "", 0 },
    { "a cube face", CUBE, T.create_cube_from_file, four, four, write_file("face.tga", tga(20000, 20000)), four, four,
      four, RGB, 1, 0 },
  } do
    rig.clear_log()
    expect(case[1], case[3](table.unpack(case, 4)), 0)
    expect(case[1] .. " names the limit", rig.count_log(case[2]) > 0, true)
  end
  tv_utils.file_buffer_kill(block)
end

do -- Failures give 0, say why, and leave no node
  local before = T.create_2d(1, 1, RGB)
  local small = write_image("small.tga", 1, 1, RED)
  for _, case in ipairs {
    { "***Texture loading failed (" .. rig.scratch .. "none.png)", T.create_from_file, "none.png", RGB, 0 },
    { "***HDR Texture loading failed (/none.hdr)", T.create_hdr_from_file_v1, "/none.hdr", 1, RGBA_FLOAT },
    { "***Texture creation / loading failed", T.create_2d, 4, 4, 9 },
    { "***Texture creation / loading failed: a width of 0 (a texture is 1 texel or more on each side)", T.create_2d,
      0, 8, RGBA },
    { "***Texture creation / loading failed: a height of 2147483648 texels, beyond this renderer's largest texture, ",
      T.create_2d, 1, 2 ^ 31, RGB },
    { "***Texture 1D creation / loading failed: a width of 0", T.create_1d, 0, RGBA },
    { "***Texture 1D creation / loading failed", T.create_1d, 4, 99 },
    { "***Texture 2D array creation / loading failed", T.create_2d_array, 4, 4, 1e12, RGB },
    { "face 2 is missing", T.create_cube_from_file, four, four },
    { "***Cube texture loading failed", T.create_cube_from_file, four, four, four, small, four, four, RGB, 1, 0 },
    { "***Texture loading failed (" .. four .. ")", T.create_from_truetype_file, four, 12, 128, 128 },
  } do
    rig.clear_log()
    expect(case[1], case[2](table.unpack(case, 3)), 0)
    expect_log(case[1], 1)
  end
  expect("no name", T.create_from_file(), 0)
  expect("rectangle outside", T.create_from_sub_texture(before, 0, 0, 2, 2), 0)
  for id = before + 1, T.create_2d(1, 1, RGB) - 3 do expect("left behind", tv_node.get_name(id), "") end
end

do -- Texels
  local texture = T.create_2d(4, 2, RGBA)
  expect("size", { T.get_num_mipmaps(texture), T.get_size(texture) }, { 3, 4, 2, 1 })
  T.set_texel_2d(texture, 4, 0, 255, 51, 0, 102)
  expect("x runs on into the next row", { T.get_texel_2d_v2(texture, 4) }, { 1, 0.2, 0, 0.4 })
  T.flip_vertical(texture)
  T.flip_horizontal(texture)
  expect("flipped both ways", { T.get_texel_2d(texture, 3, 0) }, { 1, 0.2, 0, 0.4 })
  expect("past the end", { T.get_texel_2d(texture, 0, 2) }, { 0, 0, 0, 0 })
  expect("of a mesh", { T.get_size(quad) }, { 0, 0, 0 })

  T.update_alpha_channel_binary(texture, 250, 50, 0, 10)
  expect("colour key", { select(4, T.get_texel_2d(texture, 3, 0)), (select(4, T.get_texel_2d(texture, 0, 0))) }, { 0, 1 })
  T.update_alpha_channel_smooth(texture, 200)
  expect("brightness as alpha", select(4, T.get_texel_2d(texture, 3, 0)), 0.4)
  local opacity = T.create_2d(4, 2, RGB)
  T.fill_with_noise(opacity, 0, 7, 0.6, 0, 0, 1, 1, 1, 1, 1)
  T.inject_opacity_map(texture, opacity)
  expect("opacity map", select(4, T.get_texel_2d(texture, 1, 1)), 0.6, 0.005)
  T.fill_with_noise(opacity, 1, 7, 0, 0, 0, 1, 0, 1, 0, 1)
  local dots = 0
  for i = 0, 7 do dots = dots + select(2, T.get_texel_2d_v2(opacity, i)) end
  expect("dots", dots, 1)

  local ramp = T.create_1d(2, RGBA_FLOAT)
  T.set_texel_1d(ramp, 1, 0.5, 2, -1, 1)
  expect("floats are unchanged", { T.get_texel_1d(ramp, 1) }, { 0.5, 2, -1, 1 })
  T.bind(ramp, 0)
  show("sampler1D", "texelFetch(t, 1, 0)")
  expect_pixel("1D", 9, 9, { 128, 255, 0 })
end

do -- Updates and sampler settings reach the named texture, and leave the bound one bound
  local edited, bound = load_four(), load_four()
  T.bind(edited, 1)
  T.bind(bound, 0)
  for i = 0, 3 do T.set_texel_2d_v2(edited, i, 0, 0, 0, 255) end
  T.renderer_update2d(edited, 1, 0, 1, 1)
  T.renderer_update2d(edited, 1, 1, 2, 1)
  expect_unit("one rectangle", 1, { RED, BLACK, BLUE, WHITE })
  T.renderer_update(edited)
  expect_unit("everything", 1, BLACK)
  T.update_gpu_memory_from_file(edited, "four.tga", 0)
  expect_unit("from a file", 1, FOUR)

  local buffer = tv_vb.create(12, 0)
  local pixels = tv_vb.map(buffer, "GL_READ_WRITE")
  for offset = 0, 8, 4 do tv_vb.set_value_1ui(buffer, offset, 0x80808080) end
  T.update_gpu_memory_from_buffer(edited, pixels, 11)
  expect_unit("from too few bytes", 1, FOUR)
  T.update_gpu_memory_from_buffer(edited, pixels, 12)
  expect_unit("from bytes", 1, { 128, 128, 128 })

  T.set_sampler_params(edited, LINEAR, REPEAT, 1)
  expect_unit("the bound texture", 0, FOUR)
  T.set_sampler_params(bound, LINEAR, REPEAT, 1)
  show("sampler2D", "texture(t, vec2(0, .25))")
  expect_pixel("linear across the edge", 9, 9, { 128, 128, 0 })

  for _, unbind in ipairs { T.bind, T.unbind, T.rt_color_bind, T.rt_depth_unbind } do
    T.bind(bound, 2)
    unbind(quad, 2)
    expect_unit("emptied", 2, BLACK)
  end
end

do -- Arrays and cube maps
  local array = T.create_2d_array(2, 2, 2, RGBA)
  expect("layer", T.load_texture_2d_array_layer_from_file(array, 1, four), 1)
  expect("layer of another size", T.load_texture_2d_array_layer_from_file(array, 0, rig.scratch .. "small.tga"), 0)
  expect_log("small.tga) for layer 0")
  expect("array upload", T.upload_texture_2d_array(array, 0, nil, 0), 1)
  T.set_texel_2d_array(array, 1, 0, 0, 0, 0, 255, 255)
  expect("layer texels", { T.get_texel_2d_array(array, 1, 0, 1) }, { 0, 1, 0, 1 })
  expect("by index", { T.get_texel_2d_array_v2(array, 1, 0) }, { 0, 0, 1, 1 })
  T.bind(array, 0)
  local both = "texelFetch(t, ivec3(1, 0, 0), 0) + texelFetch(t, ivec3(1, 0, 1), 0)"
  show("sampler2DArray", both)
  expect_pixel("a layer edited after the upload", 9, 9, { 0, 255, 255 })
  T.upload_texture_2d_array(array, 0, nil, 1)
  T.load_texture_2d_array_layer_from_file(array, 0, write_image("red.tga", 2, 2, RED))
  T.renderer_update(array)
  show("sampler2DArray", both)
  expect_pixel("a freed layer outlives the update of another", 9, 9, { 255, 255, 0 })

  local deep = T.create_2d_array(1, 1, 5000, RGB)
  expect("too many layers", T.upload_texture_2d_array(deep, 0, nil, 1), 0)
  expect("which are kept", select(4, T.get_texel_2d_array(deep, 0, 0, 4999)), 1)

  local faces = {}
  for i = 1, 6 do faces[i] = write_image(i .. ".tga", 1, 1, { 40 * i, 0, 0 }) end
  T.bind(T.create_cube_from_file(faces[1], faces[2], faces[3], faces[4], faces[5], faces[6], RGBA, 1, 0), 0)
  show("samplerCube", "vec4(texture(t, vec3(1, 0, 0)).r, texture(t, vec3(0, -1, 0)).r, texture(t, vec3(0, 0, 1)).r, 1)")
  expect_pixel("+X, -Y and +Z", 9, 9, { 40, 160, 200 })
end

do -- Render targets, copies and shared pixels
  local target = tv_render_target.create_ex_v4(4, 4, 1, RGBA, 0, 1, 0, 1)
  tv_render_target.bind(target)
  tv_renderer.clear_color_depth_buffers(0, 1, 0, 1, 0.5)
  tv_render_target.unbind(target)
  tv_renderer.set_viewport(0, 0, 64, 64)
  expect("no such colour buffer", T.create_2d_from_rt(target, 1), 0)
  local view = T.create_2d_from_rt(target, 0)
  T.gpu_mem_to_cpu_mem(view)
  expect("read back", { T.get_texel_2d(view, 3, 3) }, { 0, 1, 0, 1 })
  tv_node.kill(view)
  T.rt_color_bind(target, 1)
  expect_unit("the target outlives its texture", 1, GREEN)
  T.rt_depth_bind(target, 0)
  show("sampler2D", "texture(t, uv).rrrr")
  expect_pixel("depth", 9, 9, { 128, 128, 128 })

  local source = load_four()
  local part = T.create_from_sub_texture(source, 1, 0, 1, 2)
  expect("part", { T.get_size(part) }, { 1, 2, 1 })
  expect("its first texel", { T.get_texel_2d(part, 0, 0) }, { 0, 1, 0, 1 })
  local copy = T.create_2d(1, 1, RGBA)
  T.copy_sub_texture(source, copy, 0, 1, 1, 1)
  expect_shown("copy", copy, BLUE)

  expect("share", { T.share_texture_data(copy, quad), T.share_texture_data(copy, source) }, { 0, 1 })
  T.set_texel_2d(source, 0, 0, 0, 0, 0, 255)
  tv_node.kill(source)
  expect_shown("shared", copy, { BLACK, GREEN, BLUE, WHITE })
end

do -- Image units, and saving what the GPU wrote
  local canvas = load_four()
  local paint = tv_gpu_program.create(nil, nil, nil, nil, nil, [[#version 430
    layout(local_size_x = 1) in; layout(rgba8, binding = 3) uniform image2D canvas;
    void main() { imageStore(canvas, ivec2(0), vec4(0, 1, 1, 1)); }]])
  T.image_bind(canvas, 3, "GL_WRITE_ONLY")
  tv_gpu_program.bind(paint)
  tv_gpu_program.run_compute(paint, 1, 1, 1)
  tv_renderer.memory_barrier("GL_ALL_BARRIER_BITS")
  T.image_unbind(canvas, 3)

  local path = rig.scratch .. "saved.png"
  local function saved_texel(y) return { T.get_texel_2d(T.create_from_file(path, RGB, 1), 0, y) } end
  T.write_to_file_v5(canvas, path, 1, "png", "", 0)
  expect("the CPU image, flipped", saved_texel(1), { 1, 0, 0, 1 })
  expect("is not flipped itself", { T.get_texel_2d(canvas, 0, 0) }, { 1, 0, 0, 1 })
  T.write_to_file_v4(canvas, path, 0, "png")
  expect("the GPU copy", saved_texel(0), { 0, 1, 1, 1 })
  T.write_to_file(canvas, path)
  expect("JPEG whatever the extension", read_file(path):sub(1, 2), "\xFF\xD8")
end

expect("without plug-ins", { T.video_stream_open("film.mp4", 0, 1), T.heman_generate_color_gradient(1, 0) }, { 0, 0 })
expect("GL errors", tv_renderer.get_opengl_error(), 0)
