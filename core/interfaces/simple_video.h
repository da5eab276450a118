#pragma once

#include "core/runtime/plugin.h"

namespace tvc {

class Audio;
class Renderer;
class Texture;

/// The outside plug-in "FFmpeg" (PLUGIN_TYPE_VIDEO), which decodes video into textures that the engine owns. The order
/// of the operations is part of the plug-in ABI.
class SimpleVideo : public Plugin {
 public:
  // Decoders, named by the id that `decoder_open` gives. What the options select is the plug-in's business.
  virtual int decoder_open(const char* file, bool option) = 0;
  virtual int decoder_close(int decoder) = 0;
  virtual int start_processing_thread(int decoder, bool option_1, bool option_2) = 0;
  virtual int stop_processing_thread(int decoder) = 0;
  /// The `init` operations size and format new textures, one for each plane; the `update` ones fill and upload them.
  virtual bool init_texture_rgb24(int decoder, Renderer* renderer, Texture* texture) = 0;
  virtual int update_texture_rgb24(int decoder, Renderer* renderer, Texture* texture) = 0;
  virtual bool init_texture_yuv420(int decoder, Renderer* renderer, Texture** planes) = 0;
  virtual int update_texture_yuv420(int decoder, Renderer* renderer, Texture** planes, const size_t* values) = 0;
  virtual bool init_texture_nv12(int decoder, Renderer* renderer, Texture** planes) = 0;
  virtual int update_texture_nv12(int decoder, Renderer* renderer, Texture** planes, const size_t* values) = 0;
  virtual float get_rotation(int decoder) = 0;
  virtual int process_frame(int decoder) = 0;
  /// Called before each `process_frame`.
  virtual void set_processing_options(int decoder, bool option_1, bool option_2) = 0;
  virtual int get_video_stream_index(int decoder) = 0;
  virtual int get_audio_stream_index(int decoder) = 0;
  virtual void pause(int decoder, bool paused) = 0;
  virtual void reset_streams(int decoder) = 0;
  virtual float get_elapsed_time(int decoder) = 0;
  virtual void set_volume(int decoder, float volume) = 0;
  virtual int get_duration(int decoder) = 0;
  virtual int get_resolution(int decoder, int* width, int* height) = 0;
  /// The texts are the plug-in's, and may be null.
  virtual const char* get_first_codec_name(int decoder) = 0;
  virtual const char* get_second_codec_name(int decoder) = 0;
  virtual int get_first_frame_count(int decoder) = 0;
  virtual int get_second_frame_count(int decoder) = 0;
  virtual void unused_26() {}
  virtual void unused_27() {}
  virtual void unused_28() {}
  virtual void unused_29() {}
  virtual void unused_30() {}
  virtual int seek_frame_time(int decoder, int time) = 0;
  /// The audio plug-in that plays the sound track; given before `decoder_open` when one is loaded.
  virtual void set_audio(Audio* audio) = 0;
  virtual void unused_33() {}
  virtual int set_option_1i(const char* name, int value) = 0;
  virtual int set_option_str(const char* name, const char* value) = 0;
  virtual int get_first_frame_statistic(int decoder) = 0;
  virtual int get_second_frame_statistic(int decoder) = 0;
  virtual int hw_device_check(const char* device) = 0;
  virtual int hw_decoder_is_initialized(int decoder, const char* device) = 0;

  // Streams, each named by the texture that shows it. `mode` is 1 or 2.
  virtual bool stream_open(Renderer* renderer, Texture* texture, const char* path, int mode) = 0;
  virtual int stream_grab_frame(Renderer* renderer, Texture* texture) = 0;
  virtual int stream_get_duration(Texture* texture) = 0;
  virtual double stream_get_framerate(Texture* texture) = 0;
  virtual int stream_time_to_frame_number(Texture* texture, int time) = 0;
  virtual int stream_seek_frame_time(Texture* texture, int time) = 0;
  virtual int stream_seek_frame(Texture* texture, int frame) = 0;
  virtual void stream_close(Texture* texture) = 0;
};

}  // namespace tvc
