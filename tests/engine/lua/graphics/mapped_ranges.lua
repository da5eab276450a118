-- Ranges that tv_gpu_buffer.map_range refuses on every renderer, for a buffer of 256 bytes that is not mapped:
--   dofile(rig.source_path "tests/engine/lua/graphics/mapped_ranges.lua")(buffer)
return function(buffer)
  local b = tv_gpu_buffer
  local null = b.map(0)
  for _, range in ipairs { { 0, 512 }, { 240, 32 }, { 257, 1 }, { 0, (1 << 32) + 16 }, { 0, -1 }, { -1, 1 }, { 0, 0 } } do
    local offset, length = table.unpack(range)
    local what = ("%d bytes from byte %d"):format(length, offset)
    local address, size = b.map_range(buffer, offset, length, "GL_MAP_READ_BIT GL_MAP_WRITE_BIT")
    b.unmap(buffer)
    expect(what, { address == null, size }, { true, 256 })
    expect_log("tve_gpu_buffer_map_range refused: " .. what .. ", which a buffer of 256 bytes does not hold", 1)
  end
  local address = b.map_range(buffer, 240, 16, "GL_MAP_READ_BIT GL_MAP_WRITE_BIT")
  b.set_value_4f(buffer, 0, 1, 2, 3, 4)
  b.unmap(buffer)
  b.bind(buffer)
  expect("the last 16 bytes", { address ~= null, b.sub_data_read_4f(buffer, 240) }, { true, 1, 2, 3, 4 })
end
