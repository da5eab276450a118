#include "engine/host_api/audio.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

/// Pauses or resumes a channel.
void sound_set_paused(int sound, uint64_t channel, bool paused) { tve_audio_sound_set_paused(sound, paused, channel); }

/// Sets a channel's volume.
void sound_set_volume(int sound, uint64_t channel, float volume) { tve_audio_sound_set_volume(sound, volume, channel); }

/// Gets one value of the spectrum that was read last.
void sound_spectrum_get_value(int sound, uint64_t channel, size_t index, float* value) {
  tve_audio_sound_spectrum_get_value(sound, index, value, channel);
}

constexpr luaL_Reg kEntries[] = {
    {"sound_create", entry<tve_audio_sound_create>},
    {"sound_create_v3", entry<tve_audio_sound_create, param<2, Fixed<1>>>},
    {"sound_create_from_zip", entry<tve_audio_sound_create_from_zip>},
    {"sound_create_from_sqlite3_blob", entry<tve_audio_sound_create_from_sqlite3_blob>},
    {"sound_create_from_buffer", entry<tve_audio_sound_create_from_buffer>},
    {"sound_get_duration_ms", entry<tve_audio_sound_get_duration_ms>},
    {"sound_get_open_state", entry<tve_audio_sound_get_open_state, param<2, Out<-1>>>},
    {"sound_get_position_ms", entry<tve_audio_sound_get_position_ms>},
    {"sound_get_volume", entry<tve_audio_sound_get_volume>},
    {"sound_is_playing", entry<tve_audio_sound_is_playing>},
    {"sound_kill", entry<tve_audio_sound_kill>},
    {"sound_play", entry<tve_audio_sound_play>},
    {"sound_set_loop_state", entry<tve_audio_sound_set_loop_state>},
    {"sound_set_paused", entry<sound_set_paused>},
    {"sound_set_volume", entry<sound_set_volume>},
    {"sound_spectrum_get_num_values", entry<tve_audio_sound_spectrum_get_num_values>},
    {"sound_spectrum_get_value", entry<sound_spectrum_get_value>},
    {"sound_spectrum_read", entry<tve_audio_sound_spectrum_read, param<3, Fixed<nullptr>>>},
    {"sound_spectrum_read_v2", entry<tve_audio_sound_spectrum_read>},
    {"update", entry<tve_audio_update>},
    {"_stop_dump_", _stop_dump_},
    {"sound_create_v2", entry<tve_audio_sound_create_v2>},
    {"sound_update_audio_data_params", entry<tve_audio_sound_update_audio_data_params>},
};

}  // namespace

const ScriptLibrary LuaLibTveAudio{"audio", kEntries};

}  // namespace tve
