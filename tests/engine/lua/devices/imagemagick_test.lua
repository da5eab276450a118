dofile(rig.source_path "tests/support/stand_ins/stand_in.lua")

local none = 0xffffffff
drive("ImageMagick", tv_imagemagick, {
  { "file_ping", { "a" }, { 4, 5, "PNG" }, op(1, "a", out(4), out(5), out "PNG") },
  { "file_exif_to_log", { "a" }, {}, op(2, "a", nil, none, nil, nil, nil, nil, true) },
  { "file_exif_get_num_properties", { "a" }, { 7 }, op(2, "a", out(7), none, nil, nil, nil, nil, false) },
  { "file_exif_get_property", { "a", 2 }, { "k", ("v"):rep(255) }, op(2, "a", nil, 2, out "k", out(("v"):rep(255)), nil, nil, false) },
  { "file_exif_get_property", { "a", 9 }, { "", "" }, op(2, "a", nil, 9, some, some, nil, nil, false) },
  { "file_convert", { "a", "b", 1 }, { 1 }, op(3, "a", "b", true) },
  { "file_resize", { "a", "b", 1, 2, "box" }, { 1 }, op(4, "a", "b", 1, 2, "box") },
  { "file_chop", { "a", "b", -1.5, 2, 3, 4 }, { 1 }, op(5, "a", "b", -1, 2, 3, 4) },
  { "file_crop", { "a", "b", 1, 2.5, 3, 4 }, { 1 }, op(6, "a", "b", 1, 2, 3, 4) },
  { "file_quantize", { "a", "b", 16, "rgb", 2, "none" }, { 1 }, op(7, "a", "b", 16, "rgb", 2, "none") },
  { "file_negate", { "a", "b", true }, { 1 }, op(8, "a", "b", false) },
  { "file_posterize", { "a", "b", 4, "none" }, { 1 }, op(9, "a", "b", 4, "none") },
  { "file_blur", { "a", "b", 0.1, 2 }, { 0 }, op(10, "a", "b", 0.1, 2):gives(0) },
  { "texture_sepia", { 99999, 1 }, { 0 } },
})

-- The chop alone reports its success as a float.
expect("kinds", { math.type(call(tv_imagemagick, "file_chop", { "a", "b", 1, 2, 3, 4 }, op(5, "a", "b", 1, 2, 3, 4))),
  math.type(call(tv_imagemagick, "file_crop", { "a", "b", 1, 2, 3, 4 }, op(6, "a", "b", 1, 2, 3, 4))) }, { "float", "integer" })

-- A texture that does not decode is killed again, and the plug-in is told to drop what it keeps for it.
-- So is one that the renderer refuses: this one has no pixels.
check(tv_imagemagick, {
  { "texture_create_from_file", { "bad.png", 3 }, { 0 }, op(12, some, "bad.png", 3):gives(0), op(16, some) },
  { "texture_create_from_file", { "empty.png", 3, 0, 0, 1 }, { 0 }, op(12, some, "empty.png", 3), op(16, some) },
})
expect_log("***ImageMagick texture loading failed (empty.png): the renderer refused its upload")

local data
local texture = call(tv_imagemagick, "texture_create_from_file", { "a.png", 3 }, op(12, function(p) data = p.address end, "a.png", 3))
local function same_data(pointer, what) expect(what, pointer.address, data) end

-- The effects, in the order of the plug-in's operations from 17 on.
for i, effect in ipairs {
  { "negate", false }, { "blur", 1, 2 }, { "quantize", 16, "rgb", 2, "none" }, { "posterize", 4, "none" },
  { "chop", -1, 2, 3, 4 }, { "crop", 1, -2, 3, 4 }, { "resize", 1, 2, "box" }, { "sepia", 0.5 }, { "oil_paint", 1, 2 },
  { "encipher", "key" }, { "decipher", "key" }, { "wave", 1, 2, "mesh" }, { "transpose" }, { "swirl", 1, "mesh" },
  { "spread", 1, "mesh" }, { "solarize", 1 }, { "sketch", 1, 2, 3 }, { "motion_blur", 1, 2, 3 }, { "label", "text" },
  { "gaussian_blur", 1, 2 }, { "flip" }, { "flop" }, { "enhance" }, { "deskew", 1 }, { "emboss", 1, 2 }, { "edge", 1 },
  { "despeckle" }, { "charcoal", 1, 2 }, { "auto_level" }, { "add_noise", "uniform", 1 }, { "sharpen", 1, 2 },
} do
  check(tv_imagemagick, {
    { "texture_" .. effect[1], { texture, table.unpack(effect, 2) }, { 1 }, op(16 + i, same_data, table.unpack(effect, 2)) },
  })
end
check(tv_imagemagick, {
  { "texture_read", { texture, "b.png", 1 }, { 1 }, op(12, same_data, "b.png", 1) },
  { "texture_write", { texture, "c.png" }, { 1 }, op(14, same_data, "c.png") },
  { "texture_update", { texture }, { 1 }, op(15, same_data) },
  { "texture_cleanup", { texture }, {}, op(16, same_data) },
})

write_file("a.png", "PNG!")
write_file("empty.png", "")
assert(os.execute(("cd '%s' && zip -q images.zip a.png empty.png"):format(rig.scratch)))
local from_zip = call(tv_imagemagick, "texture_create_from_zip_file", { rig.scratch .. "images.zip", "a.png", 3 },
  op(13, some, record("c4", "PNG!"), 4, 3))
expect_true("a texture from an archive", from_zip > texture)
check(tv_imagemagick, { -- nothing to decode reaches the plug-in
  { "texture_create_from_zip_file", { rig.scratch .. "images.zip", "empty.png", 3 }, { 0 } },
  { "texture_create_from_zip_file", { rig.scratch .. "images.zip", "b.png", 3 }, { 0 } },
})

-- A buffer stays the script's, whether the plug-in reads it or not: the engine's list still frees it once.
local block, size = tv_utils.file_buffer_create(rig.scratch .. "a.png")
local digest = tv_utils.buffer_md5(block, size)
local from_buffer = call(tv_imagemagick, "texture_create_from_buffer", { block, size, 3 },
  op(13, some, record("c4", "PNG!"), 4, 3))
expect_true("a texture from a buffer", from_buffer > from_zip)
check(tv_imagemagick, {
  { "texture_create_from_buffer", { block, size, 3 }, { 0 }, op(13, some, record("c4", "PNG!"), 4, 3):gives(false), op(16, some) },
  { "texture_create_from_buffer", { block, -1, 3 }, { 0 } },
  { "texture_create_from_buffer", { nil, 4, 3 }, { 0 } },
})
expect("the buffer after both", tv_utils.buffer_md5(block, size), digest)
tv_utils.file_buffer_kill(block) -- a second free would end the test here
