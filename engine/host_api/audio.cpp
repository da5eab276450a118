#include "engine/host_api/audio.h"

#include "core/interfaces/audio.h"
#include "core/runtime/sqlite.h"
#include "engine/host_api/bridge.h"
#include "engine/host_api/demo_files.h"

using namespace tve;

namespace {

using tvc::Audio;
using Sound = Bridge<Audio, PluginKind::kFmod, Access::kIfLoaded>;
using NewSound = Bridge<Audio, PluginKind::kFmod, Access::kLoad>;

}  // namespace

tvc::Plugin* tve_fmod_get_plugin() { return NewSound::plugin(); }

int tve_audio_update() { return Sound::call(&Audio::update); }

int tve_audio_sound_create(const char* file, int absolute_path, int option, int* sound) {
  return file && sound &&
         NewSound::create(sound, &Audio::sound_create, demo_path(file, absolute_path).c_str(), option != 0);
}

int tve_audio_sound_create_from_zip(const char* zip, const char* file, int option, int* sound) {
  const auto bytes = NewSound::get() ? read_demo_zip_entry(zip, file) : std::nullopt;
  return bytes && tve_audio_sound_create_from_buffer(bytes->data(), bytes->size(), option, sound);
}

int tve_audio_sound_create_from_buffer(const void* data, size_t size, int option, int* sound) {
  return can_read(data, size) && sound &&
         NewSound::create(sound, &Audio::sound_create_from_buffer, data, size, option != 0);
}

int tve_audio_sound_create_from_sqlite3_blob(int database, int column, int option, int* sound) {
  const auto blob = tvc::sqlite3db::column_get_blob({database}, column);
  return blob && tve_audio_sound_create_from_buffer(blob->data(), blob->size(), option, sound);
}

int tve_audio_sound_create_v2(int sample_rate, int channels, int value_a, int bits_per_sample, int value_b, int value_c,
                              float value_d, float value_e, int* sound) {
  tvc::AudioData description{value_a, channels, sample_rate, bits_per_sample, value_b, value_e, value_d, value_c};
  return sound && NewSound::create(sound, &Audio::sound_create_v2, &description);
}

int tve_audio_sound_update_audio_data_params(int sound, int sample_rate, int channels, int value_a, int bits_per_sample,
                                             int value_b, int value_c, float value_d, float value_e) {
  tvc::AudioData* description = Sound::call(&Audio::sound_get_audio_data, sound);
  if (description)
    description->copy_from({value_a, channels, sample_rate, bits_per_sample, value_b, value_e, value_d, value_c});
  return description != nullptr;
}

int tve_audio_sound_kill(int sound) { return Sound::call(&Audio::sound_kill, sound); }

int tve_audio_sound_get_open_state(int sound, int* state, unsigned* detail) {
  return Sound::ask(state, &Audio::sound_get_open_state, sound, detail);
}

int tve_audio_sound_play(int sound, uint64_t* channel) { return Sound::call(&Audio::sound_play, sound, channel); }

int tve_audio_sound_is_playing(int sound, bool* playing, uint64_t channel) {
  return Sound::ask(playing, &Audio::sound_is_playing, sound, channel);
}

int tve_audio_sound_set_loop_state(int sound, bool loop) {
  return Sound::call(&Audio::sound_set_loop_state, sound, loop);
}

int tve_audio_sound_set_volume(int sound, float volume, uint64_t channel) {
  return Sound::call(&Audio::sound_set_volume, sound, volume, channel);
}

int tve_audio_sound_get_volume(int sound, float* volume, uint64_t channel) {
  return Sound::call(&Audio::sound_get_volume, sound, volume, channel);
}

int tve_audio_sound_set_paused(int sound, bool paused, uint64_t channel) {
  return Sound::call(&Audio::sound_set_paused, sound, paused, channel);
}

int tve_audio_sound_get_duration_ms(int sound, unsigned* milliseconds) {
  return Sound::call(&Audio::sound_get_duration_ms, sound, milliseconds);
}

int tve_audio_sound_get_position_ms(int sound, unsigned* milliseconds, uint64_t channel) {
  return Sound::call(&Audio::sound_get_position_ms, sound, milliseconds, channel);
}

int tve_audio_sound_spectrum_read(int sound, uint64_t channel, const char* option) {
  return Sound::call(&Audio::sound_spectrum_read, sound, channel, option);
}

int tve_audio_sound_spectrum_get_num_values(int sound, size_t* count, uint64_t channel) {
  return Sound::call(&Audio::sound_spectrum_get_num_values, sound, count, channel);
}

int tve_audio_sound_spectrum_get_value(int sound, size_t index, float* value, uint64_t channel) {
  return Sound::call(&Audio::sound_spectrum_get_value, sound, index, value, channel);
}
