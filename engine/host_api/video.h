#pragma once

// Video playback into textures, through the outside plug-in "FFmpeg". The functions that say so load it; the others
// return 0 until it has been loaded.

#include <cstddef>

namespace tvc {
class Plugin;
}

/// The plug-in, loaded if need be; null when it is absent.
tvc::Plugin* tve_ffmpeg_get_plugin();

/// Whether the plug-in can be loaded.
int tve_ffmpeg_load_plugin();

/// Loads and starts the plug-in.
int tve_video_init();

/// Sets an option of the plug-in, loading it.
int tve_video_set_option_1i(const char* name, int value);
int tve_video_set_option_str(const char* name, const char* value);

/// Creates a texture that shows a video file, loading the plug-in. `mode` is 1 or 2. A failure leaves no texture.
int tve_video_stream_open(int window, int* texture, const char* file, int absolute_path, int mode);

/// Brings the stream's next picture into its texture.
int tve_video_stream_grab_frame(int window, int texture);

/// Ends the stream; its texture stays.
int tve_video_stream_close(int window, int texture);

/// Gets the stream's frames per second.
int tve_video_get_framerate(int window, int texture, double* framerate);

/// Gets the stream's length, in the plug-in's unit of time.
int tve_video_get_duration(int window, int texture, int* duration);

/// Gets the number of the frame that is shown at a time.
int tve_video_convert_frame_time_to_frame_number(int window, int texture, int time, int* frame);

/// Moves the stream to a frame or a time.
int tve_video_seek_frame(int window, int texture, int frame);
int tve_video_seek_frame_time(int window, int texture, int time);

/// Whether a kind of decoding hardware is there. Loads the plug-in.
int tve_av_hw_device_check(int window, const char* device);

/// Whether a decoder uses that hardware. Loads the plug-in.
int tve_av_hw_decoder_is_initialized(int window, int decoder, const char* device);

/// Opens a decoder on a file, loading the plug-in. It has sound when the audio plug-in was loaded before.
int tve_av_decoder_open(int window, const char* file, bool option, int* decoder);

/// Closes a decoder.
int tve_av_decoder_close(int window, int decoder);

/// Starts or stops decoding in the background.
int tve_av_start_processing_thread(int window, int decoder, bool option_1, bool option_2);
int tve_av_stop_processing_thread(int window, int decoder);

/// Decodes one frame on the calling thread.
int tve_av_process_frame(int window, int decoder, bool option_1, bool option_2);

/// Gets the decoder's two frame statistics.
int tve_av_get_video_frame_stats(int decoder, int* first, int* second);

/// Creates the textures for a decoder's pictures, one for each plane. Their ids are given even when the plug-in fails.
int tve_av_video_init_texture_rgb24(int window, int decoder, int* texture);
int tve_av_video_init_texture_yuv420(int window, int decoder, int* y, int* u, int* v);
int tve_av_video_init_texture_nv12(int window, int decoder, int* y, int* uv);

/// Brings the decoder's current picture into those textures. 0, and no plane changes, when one of them is unknown.
int tve_av_video_update_texture_rgb24(int window, int decoder, int texture);
int tve_av_video_update_texture_yuv420(int window, int decoder, int y, size_t y_value, int u, size_t u_value, int v,
                                       size_t v_value);
int tve_av_video_update_texture_nv12(int window, int decoder, int y, size_t y_value, int uv, size_t uv_value);

/// Gets the index of the file's video or audio stream.
int tve_av_video_stream_get_index(int window, int decoder, int* index);
int tve_av_audio_stream_get_index(int window, int decoder, int* index);

/// Sets the volume of the sound track.
int tve_av_audio_set_volume(int window, int decoder, float volume);

/// Pauses or resumes.
int tve_av_pause(int window, int decoder, bool paused);

/// Goes back to the start, or to a time.
int tve_av_reset_streams(int window, int decoder);
int tve_av_seek_frame_time(int window, int decoder, int time);

/// Gets the time played, or the whole length.
int tve_av_get_elapsed_time(int window, int decoder, float* time);
int tve_av_get_duration(int window, int decoder, int* duration);

/// Gets the size of the pictures in pixels.
int tve_av_video_get_resolution(int window, int decoder, int* width, int* height);

/// Gets the rotation that the file asks for.
int tve_av_get_rotation(int window, int decoder, float* rotation);

/// Gets the decoder's two frame counts.
int tve_av_get_num_frames(int window, int decoder, int* first, int* second);

/// Gets the names of the decoder's two codecs, of at most 127 characters each.
int tve_av_get_codec_name(int window, int decoder, char* first, char* second);
