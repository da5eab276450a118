#pragma once

#include <cstdint>

#include "core/runtime/plugin.h"
#include "core/scene/audio_data.h"

namespace tvc {

/// The outside plug-in "FMOD" (PLUGIN_TYPE_AUDIO). A sound is named by the id that its creator gives, which is above 0
/// on success; a channel is one playing of a sound, named by the value that `sound_play` writes. The order of the
/// operations is part of the plug-in ABI.
class Audio : public Plugin {
 public:
  /// Called once a frame by scripts.
  virtual int update() = 0;
  virtual int sound_create(const char* path, bool option) = 0;
  /// The encoded bytes last only for the call, and so does the description.
  virtual int sound_create_from_buffer(const void* data, size_t size, bool option) = 0;
  virtual int sound_get_open_state(int sound, unsigned* detail) = 0;
  virtual int sound_create_v2(AudioData* description) = 0;
  virtual void unused_6() {}
  /// The sound's own description, which the engine may change; null when it has none.
  virtual AudioData* sound_get_audio_data(int sound) = 0;
  virtual void sound_kill(int sound) = 0;
  virtual void unused_9() {}
  virtual int sound_set_loop_state(int sound, bool loop) = 0;
  virtual int sound_play(int sound, uint64_t* channel) = 0;
  virtual bool sound_is_playing(int sound, uint64_t channel) = 0;
  virtual int sound_get_position_ms(int sound, unsigned* milliseconds, uint64_t channel) = 0;
  virtual int sound_get_duration_ms(int sound, unsigned* milliseconds) = 0;
  virtual int sound_set_paused(int sound, bool paused, uint64_t channel) = 0;
  virtual void unused_16() {}
  virtual int sound_get_volume(int sound, float* volume, uint64_t channel) = 0;
  virtual int sound_set_volume(int sound, float volume, uint64_t channel) = 0;
  /// Takes the spectrum that the next two give. `option` may be null.
  virtual int sound_spectrum_read(int sound, uint64_t channel, const char* option) = 0;
  virtual int sound_spectrum_get_value(int sound, size_t index, float* value, uint64_t channel) = 0;
  virtual int sound_spectrum_get_num_values(int sound, size_t* count, uint64_t channel) = 0;
};

}  // namespace tvc
