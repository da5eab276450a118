-- tv_utils: memory buffers, files, archives, digests and ciphers.
local u, dir = tv_utils, rig.scratch
local null = u.buffer_create(0)

local function run(command)
  local pipe <close> = assert(io.popen(("cd '%s' && %s"):format(dir, command)))
  return pipe:read "a"
end

-- Values in a buffer, and accesses that leave it.
local block = u.buffer_create(16)
local function bytes()
  u.buffer_to_file(block, 16, dir .. "dump")
  return read_file(dir .. "dump")
end
u.buffer_write_4f(block, 0, 1, 2, 3, 4)
expect("floats", { u.buffer_read_3f(block, 4) }, { 2, 3, 4 })
u.buffer_write_byte(block, 0, 300)
u.buffer_write_u32(block, 1, 0xFEDCBA98)
u.buffer_write_2f(block, 5, 0.5, -2)
expect("a limited text", u.buffer_write_string(block, 13, "hello", 3), 3)
local content = string.pack("<BI4ffc3", 44, 0xFEDCBA98, 0.5, -2, "hel")
expect("the bytes", bytes(), content)
expect("u32", u.buffer_read_u32(block, 1), 0xFEDCBA98)
for _, case in ipairs {
  { "buffer_read_string", { 13, 1 << 60 }, { "hel", 3 } }, -- a text ends with the block
  { "buffer_read_string", { 13, 2 }, { "he", 2 } },
  { "buffer_read_string", { 13, -2 }, { "", 0 } },
  { "buffer_read_string", { 17, 5 }, { "", 0 } },
  { "buffer_read_line", { 1000, 13 }, { "hel", 4 } },
  { "buffer_read_byte", { 16 }, { 0 } },
  { "buffer_read_byte", { -1 }, { 0 } },
  { "buffer_read_u32", { 13 }, { 0 } },
  { "buffer_read_4f", { 1 }, { 0, 0, 0, 0 } },
  { "buffer_write_byte", { 16, 1 }, {} },
  { "buffer_write_1f", { -4, 1 }, {} },
  { "buffer_write_3f", { 5, 1, 1, 1 }, {} },
  { "buffer_write_string", { 12, "hello", 5 }, { 0 } },
  { "buffer_copy", { 0, block, 9, 8 }, {} },
  { "buffer_copy", { 9, block, 0, 8 }, {} },
  { "buffer_copy", { 1, block, 0, -1 }, {} },
  { "buffer_to_file", { 17, dir .. "never" }, { 0 } },
  { "buffer_sha1", { 17 }, { "" } },
  { "buffer_crc32", { -1 }, { 0, "" } },
  { "exe_from_buffer", { 17 }, { 0 } },
} do
  expect(case[1], { u[case[1]](block, table.unpack(case[2])) }, case[3])
  expect(case[1] .. " changes nothing", bytes(), content)
  u[case[1]](null, table.unpack(case[2]))
end
u.buffer_copy(block, 0, block, 1, 15)
expect("an overlapping copy", bytes(), content:sub(1, 1) .. content:sub(1, 15))
expect("impossible sizes", { u.buffer_create(-1), u.buffer_create(1 << 50) }, { null, null })

local long = ("x"):rep(10000)
local lines, size = u.file_buffer_create(write_file("lines", "ab\n\n" .. long))
expect("lines", { { u.buffer_read_line(lines, size, 0) }, { u.buffer_read_line(lines, size, 3) },
  { u.buffer_read_line(lines, size, size) } }, { { "ab", 3 }, { "", 1 }, { "", 0 } })
expect("a long text", { u.buffer_read_string(lines, 4, 9000) }, { long:sub(1, 9000), 9000 })

-- Paths and files.
expect("names", { u.extract_file_name "/a/b.c", u.extract_file_name_w "/a/é", u.extract_dir_from_filename_w "/é/b",
  #u.extract_file_name(long) }, { "b.c", "é", "/é/", 1023 })
expect("a split path", { u.extract_filename_from_path '"/a/b.xml"' }, { "b.xml", "/a/" })
expect("no separator", { u.extract_filename_from_path "b.xml" }, { "", "" })
local path = write_file("zero", "a\0b")
expect("an empty text is not written", u.file_write(path, ""), 0)
expect("file_read", { u.file_read("", path) }, { "a", 3 })
expect("an emptied file", { u.file_create(path), u.file_check("", path), u.file_size("", path), u.file_read("", path) },
  { 1, 1, 0, nil, 0 })
u.convert_file_to_bin(write_file("16", ("\xAB"):rep(16)), dir .. "hex")
expect("a dump", read_file(dir .. "hex"), "\n16 BYTES\n" .. ("AB"):rep(15) .. "\nAB")

local module = string.pack("<I4I4I4I4I4I4I4", 0x07230203, 0x10000, 0, 1, 0, 0x20011, 1)
expect("SMOL-V", { u.spirv_to_smolv(write_file("a.spv", module), dir .. "a.smolv", 0),
  u.smolv_to_spirv(dir .. "a.smolv", dir .. "b.spv"), read_file(dir .. "b.spv"), u.spirv_to_smolv() },
    { 1, 1, module, 0 })

-- Archives, and the cipher that hides them.
write_file("entry", "packed")
run "zip -q plain.zip entry && rm entry"
local plain, hidden = dir .. "plain.zip", dir .. "hidden.zip"
expect("entries",
  { u.file_size(plain, "entry"), u.file_check(plain, "other"), u.zip_to_file(plain, "entry", dir .. "out"),
  read_file(dir .. "out"), select(2, u.zip_buffer_create(plain, "entry")) }, { 6, 0, 1, "packed", 6 })
expect("no key", { u.cypher_file(plain, hidden, ""), u.cypher_file(plain, hidden), u.file_check("", hidden) },
  { 0, 0, 0 })
expect("hidden", { u.cypher_file(plain, hidden, "keys"), u.file_md5(hidden, "entry") }, { 1, "" })
expect("in memory",
  { u.memory_zip_open(hidden, "keys"), u.memory_zip_open(hidden, "other"), u.file_md5(hidden, "entry"),
  u.memory_zip_close(hidden), u.memory_zip_close(hidden) }, { 1, 1, u.md5 "packed", 1, 0 })
u.decypher_file(hidden, dir .. "back.zip", "keys")
expect("deciphered", read_file(dir .. "back.zip"), read_file(plain))

-- Digests and AES, against the openssl program.
local text = ("The quick brown fox. "):rep(9)
path = write_file("text", text)
block, size = u.file_buffer_create(path)
for _, name in ipairs { "md5", "sha1", "sha256", "sha256_v0", "sha512" } do
  local digest = run(("openssl dgst -r -%s text"):format(name:match "%w+")):match "%x+"
  expect(name, { u[name](text), u["file_" .. name]("", path), u["buffer_" .. name](block, size) },
    { digest, digest, digest })
end
expect("crc32", { u.crc32 "123456789" }, { 0xCBF43926, "cbf43926" })
expect("checksum", { u.checksum "abc" }, { 294, 19495 })
expect("of a file", { { u.file_crc32("", path) }, { u.file_checksum("", path) }, { u.buffer_checksum(block, size) } },
  { { u.crc32(text) }, { u.checksum(text) }, { u.checksum(text) } })
expect("empty", { u.md5 "", u.file_md5("", dir .. "zero") }, { "d41d8cd98f00b204e9800998ecf8427e", "" })

write_file("padded", text .. ("\0"):rep(-#text % 16))
local cipher = run(("openssl enc -aes-256-cbc -nopad -base64 -A -in padded -K %s -iv %s"):format(u.sha256 "key",
  "6976" .. ("0"):rep(28))):match "%S+"
expect("AES", { u.aes256_encrypt_cbc_b64("key", "iv", text), u.aes256_decrypt_cbc_b64("key", "iv", cipher) },
  { cipher, text })
expect("no cipher text", { u.aes256_decrypt_cbc_b64("key", "iv", "YWJj"), u.aes256_decrypt_cbc_b64("key", "iv", "!"),
  u.aes256_encrypt_cbc_b64("key") }, { "", "", "" })
