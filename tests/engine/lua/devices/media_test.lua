dofile(rig.source_path "tests/support/stand_ins/stand_in.lua")

local channel = (1 << 62) + 1 -- more than a double holds
local description = "i4i4i4i4i4ffi4"

drive("FMOD", tv_audio, {
  { "sound_play", { 3 }, { 0 } }, -- only the creators load the plug-in
  { "sound_create", { "a.ogg", 0, 2 }, { 3 }, op(2, rig.scratch .. "a.ogg", true):gives(3) },
  { "sound_create_v3", { "/b.ogg", 0 }, { -1 }, op(2, "/b.ogg", false):gives(-1) },
  { "sound_create", {}, { 0 } },
  { "sound_create", { {}, 0, 2 }, { 0 } },
  { "sound_create_from_zip", { "missing.zip", "a.ogg", 0 }, { 0 } },
  { "sound_create_from_sqlite3_blob", { 99, 0, 0 }, { 0 } },
  { "update", {}, {}, op(1) },
  { "sound_get_open_state", { 3 }, { 2, 40 }, op(4, 3, out(40)):gives(2), absent = { -1, 0 } },
  { "sound_create_v2", { 8000, 1, 7, 24, 300, 9, 0.25, 0.5 }, { 4 },
    op(5, record(description, 7, 1, 8000, 24, 300, 0.5, 0.25, 9)):gives(4) },
  { "sound_update_audio_data_params", { 4 }, {}, op(7, 4):gives(nil) },
  { "sound_kill", { 3 }, {}, op(8, 3) },
  { "sound_set_loop_state", { 3, 1 }, {}, op(10, 3, true) },
  { "sound_play", { 3 }, { channel }, op(11, 3, out(channel)) },
  { "sound_is_playing", { 3, channel }, { 1 }, op(12, 3, channel) },
  { "sound_get_position_ms", { 3, 5 }, { 1500 }, op(13, 3, out(1500), 5) },
  { "sound_get_duration_ms", { 3 }, { 9000 }, op(14, 3, out(9000)) },
  { "sound_set_paused", { 3, 5, 1 }, {}, op(15, 3, true, 5) },
  { "sound_get_volume", { 3, 5 }, { 0.75 }, op(17, 3, out(0.75), 5) },
  { "sound_set_volume", { 3, 5, 0.5 }, {}, op(18, 3, 0.5, 5) },
  { "sound_spectrum_read", { 3, 5, "ignored" }, {}, op(19, 3, 5, nil) },
  { "sound_spectrum_read_v2", { 3, 5, "left" }, {}, op(19, 3, 5, "left") },
  { "sound_spectrum_get_value", { 3, 5, 7 }, { 0.125 }, op(20, 3, 7, out(0.125), 5) },
  { "sound_spectrum_get_value", { 3, 5, "x" }, { 0.125 }, op(20, 3, 0, out(0.125), 5) },
  { "sound_spectrum_get_num_values", { 3, 5 }, { 512 }, op(21, 3, out(512), 5) },
})

write_file("a.ogg", "OggS")
assert(os.execute(("cd '%s' && zip -q sounds.zip a.ogg"):format(rig.scratch)))
local block, size = tv_utils.file_buffer_create(rig.scratch .. "a.ogg")
check(tv_audio, {
  { "sound_create_from_zip", { rig.scratch .. "sounds.zip", "a.ogg", 1 }, { 6 }, op(3, record("c4", "OggS"), 4, true):gives(6) },
  { "sound_create_from_buffer", { block, size, 0 }, { 7 }, op(3, record("c4", "OggS"), 4, false):gives(7) },
  { "sound_create_from_buffer", { block, -1, 0 }, { 0 } },
  { "sound_create_from_buffer", { block, 0, 0 }, { 0 } },
  { "sound_create_from_buffer", { "OggS", 4, 0 }, { 0 } },
  { "sound_create_from_buffer", { nil, 4, 0 }, { 0 } },
})
tv_utils.file_buffer_kill(block)

drive("FFmpeg", tv_av, {
  { "decoder_open", { "a.mp4", 1 }, { 3 }, op(32, some), op(1, "a.mp4", true):gives(3) },
  { "decoder_open", { {}, 0 }, { 4 }, op(32, some), op(1, nil, false):gives(4) },
  { "decoder_close", { 3 }, {}, op(2, 3) },
  { "start_audio_video_processing", { 3, 1, 0 }, {}, op(3, 3, true, false) },
  { "stop_audio_video_processing", { 3 }, {}, op(4, 3) },
  { "video_get_rotation", { 3 }, { 90 }, op(11, 3):gives(90) },
  { "process_frame", { 3, 0, 1 }, {}, op(13, 3, false, true), op(12, 3) },
  { "get_streams_index", { 3 }, { 0, 2 }, op(14, 3):gives(0), op(15, 3):gives(2), absent = { -1, -1 } },
  { "pause", { 3, 1 }, {}, op(16, 3, true) },
  { "reset_streams", { 3 }, {}, op(17, 3) },
  { "get_elapsed_time", { 3 }, { 1.5 }, op(18, 3):gives(1.5) },
  { "set_volume", { 3, 0.5 }, {}, op(19, 3, 0.5) },
  { "get_duration", { 3 }, { 70 }, op(20, 3):gives(70) },
  { "video_get_resolution", { 3 }, { 64, 48 }, op(21, 3, out(64), out(48)) },
  { "get_codec_name", { 3 }, { "", "aac" }, op(22, 3):gives(nil), op(23, 3):gives "aac" },
  { "get_num_frames", { 3 }, { 10, 20 }, op(24, 3):gives(10), op(25, 3):gives(20) },
  { "seek_frame_time", { 3, 2.9 }, { 1 }, op(31, 3, 2) }, { "seek_frame_time", { 3, -0.5 }, { 1 }, op(31, 3, 0) },
  { "set_option_1i", { "threads", 4 }, { 1 }, op(34, "threads", 4) },
  { "set_option_str", { "codec", "x" }, { 1 }, op(35, "codec", "x") },
  { "video_get_frame_stats", { 3 }, { 37, 36 }, op(37, 3):gives(37), op(36, 3):gives(36) },
  { "hw_device_check", { "vaapi" }, { 1 }, op(38, "vaapi") },
  { "hw_decoder_is_initialized", { 3, "vaapi" }, { 1 }, op(39, 3, "vaapi") },
})
-- Loading starts it, once, as it starts every plug-in.
expect_log("[FFmpeg] started", 1)

-- The textures that scripts are told of are the ones that the plug-in fills.
local seen
local function note(id) seen = id end
local rgb = call(tv_av, "video_init_texture", { 3 }, op(5, 3, "renderer", note))
expect("the texture set up", seen, rgb)
local y, u, v = call(tv_av, "video_init_texture_yuv420", { 3 }, op(7, 3, "renderer", some):gives(0))
local other = call(tv_av, "video_init_texture_rgb24", { 3 }, op(5, 3, "renderer", note))
expect("the other texture set up", seen, other)
local luma, chroma = call(tv_av, "video_init_texture_nv12", { 3 }, op(9, 3, "renderer", some))
check(tv_av, {
  { "video_update_texture", { 3, rgb }, {}, op(6, 3, "renderer", rgb) },
  { "video_update_texture_rgb24", { 3, other }, {}, op(6, 3, "renderer", other) },
  { "video_update_texture_yuv420", { 3, y, 1, u, 2, v, 4 }, { 1 }, op(8, 3, "renderer", array(y, u, v), array(1, 2, 4)) },
  { "video_update_texture_yuv420", { 3, y, 1, tv_light.create(), 2, v, 4 }, { 0 } },
  { "video_update_texture_nv12", { 3, luma, 5, chroma, 6 }, { 1 }, op(10, 3, "renderer", array(luma, chroma), array(5, 6)) },
})

-- A stream that does not open leaves no texture behind; one that opens is named by the texture it fills.
local failed
local function keep(id) failed = id end
expect("a stream that does not open", call(tv_texture, "video_stream_open", { "film.mp4", 0, 1 },
  op(40, "renderer", keep, rig.scratch .. "film.mp4", 1):gives(false)), 0)
tv_node.set_name(failed, "kept")
expect("its texture", tv_node.get_name(failed), "")
local stream = call(tv_texture, "video_stream_open", { "/film.mp4", 1, 2 }, op(40, "renderer", note, "/film.mp4", 2))
expect("the texture streamed into", stream, seen)
check(tv_texture, {
  { "video_stream_grab_frame", { stream }, { 1 }, op(41, "renderer", stream) },
  { "video_get_duration", { stream }, { 90 }, op(42, stream):gives(90) },
  { "video_get_framerate", { stream }, { 25 }, op(43, stream):gives(25) },
  { "video_time_to_frame", { stream, 4 }, { 100 }, op(44, stream, 4):gives(100) },
  { "video_seek_frame_time", { stream, 4 }, {}, op(45, stream, 4) },
  { "video_seek_frame", { stream, 7 }, {}, op(46, stream, 7) },
  { "video_stream_close", { stream }, {}, op(47, stream) },
  { "video_stream_grab_frame", { tv_light.create() }, { 0 } },
})
