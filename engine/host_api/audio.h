#pragma once

// Sound, through the outside plug-in "FMOD". The creators load it; the other functions return 0 until then.

#include <cstddef>
#include <cstdint>

namespace tvc {
class Plugin;
}

/// The plug-in, loaded if need be; null when it is absent.
tvc::Plugin* tve_fmod_get_plugin();

/// Lets the plug-in do its work; call it once a frame.
int tve_audio_update();

/// Creates a sound from a file, an entry of a zip archive, encoded bytes, or a blob of a database's current row. The id
/// is above 0 on success.
int tve_audio_sound_create(const char* file, int absolute_path, int option, int* sound);
int tve_audio_sound_create_from_zip(const char* zip, const char* file, int option, int* sound);
int tve_audio_sound_create_from_buffer(const void* data, size_t size, int option, int* sound);
int tve_audio_sound_create_from_sqlite3_blob(int database, int column, int option, int* sound);

/// Creates a sound from a description of its samples; values A to E are the plug-in's.
int tve_audio_sound_create_v2(int sample_rate, int channels, int value_a, int bits_per_sample, int value_b, int value_c,
                              float value_d, float value_e, int* sound);

/// Changes that description.
int tve_audio_sound_update_audio_data_params(int sound, int sample_rate, int channels, int value_a, int bits_per_sample,
                                             int value_b, int value_c, float value_d, float value_e);

/// Frees a sound.
int tve_audio_sound_kill(int sound);

/// Gets how far the sound has been opened, in the plug-in's terms.
int tve_audio_sound_get_open_state(int sound, int* state, unsigned* detail);

/// Starts playing, and gets the channel that names this playing of the sound.
int tve_audio_sound_play(int sound, uint64_t* channel);

/// Gets whether the channel still plays.
int tve_audio_sound_is_playing(int sound, bool* playing, uint64_t channel);

/// Sets whether the sound starts again at its end.
int tve_audio_sound_set_loop_state(int sound, bool loop);

/// Sets or gets a channel's volume.
int tve_audio_sound_set_volume(int sound, float volume, uint64_t channel);
int tve_audio_sound_get_volume(int sound, float* volume, uint64_t channel);

/// Pauses or resumes a channel.
int tve_audio_sound_set_paused(int sound, bool paused, uint64_t channel);

/// Gets the sound's length, or how far a channel has played.
int tve_audio_sound_get_duration_ms(int sound, unsigned* milliseconds);
int tve_audio_sound_get_position_ms(int sound, unsigned* milliseconds, uint64_t channel);

/// Takes the spectrum of what a channel is playing.
int tve_audio_sound_spectrum_read(int sound, uint64_t channel, const char* option);

/// Gets the size of that spectrum, or one of its values.
int tve_audio_sound_spectrum_get_num_values(int sound, size_t* count, uint64_t channel);
int tve_audio_sound_spectrum_get_value(int sound, size_t index, float* value, uint64_t channel);
