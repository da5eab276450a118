#include "engine/host_api/video.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

/// Gets the indices of the file's video and audio streams; -1 for none.
void get_streams_index(int decoder, int* video, int* audio) {
  tve_av_video_stream_get_index(0, decoder, video);
  tve_av_audio_stream_get_index(0, decoder, audio);
}

/// Gets the decoder's two frame statistics, the second one first.
void video_get_frame_stats(int decoder, int* second, int* first) {
  tve_av_get_video_frame_stats(decoder, first, second);
}

constexpr luaL_Reg kEntries[] = {
    {"decoder_open", in_window<tve_av_decoder_open>},
    {"decoder_close", in_window<tve_av_decoder_close>},
    {"hw_device_check", in_window<tve_av_hw_device_check, result>},
    {"hw_decoder_is_initialized", in_window<tve_av_hw_decoder_is_initialized, result>},
    {"get_codec_name", in_window<tve_av_get_codec_name>},
    {"get_duration", in_window<tve_av_get_duration>},
    {"get_elapsed_time", in_window<tve_av_get_elapsed_time>},
    {"get_num_frames", in_window<tve_av_get_num_frames>},
    {"get_streams_index", entry<get_streams_index, preset<-1>>},
    {"pause", in_window<tve_av_pause>},
    {"process_frame", in_window<tve_av_process_frame>},
    {"reset_streams", in_window<tve_av_reset_streams>},
    {"set_volume", in_window<tve_av_audio_set_volume>},
    {"start_audio_video_processing", in_window<tve_av_start_processing_thread>},
    {"stop_audio_video_processing", in_window<tve_av_stop_processing_thread>},
    {"video_get_frame_stats", entry<video_get_frame_stats>},
    {"video_get_resolution", in_window<tve_av_video_get_resolution>},
    {"video_init_texture", in_window<tve_av_video_init_texture_rgb24>},
    {"video_update_texture", in_window<tve_av_video_update_texture_rgb24>},
    {"video_init_texture_rgb24", in_window<tve_av_video_init_texture_rgb24>},
    {"video_update_texture_rgb24", in_window<tve_av_video_update_texture_rgb24>},
    {"video_init_texture_yuv420", in_window<tve_av_video_init_texture_yuv420>},
    {"video_update_texture_yuv420", in_window<tve_av_video_update_texture_yuv420, result>},
    {"video_init_texture_nv12", in_window<tve_av_video_init_texture_nv12>},
    {"video_update_texture_nv12", in_window<tve_av_video_update_texture_nv12, result>},
    {"set_option_1i", entry<tve_video_set_option_1i, result>},
    {"set_option_str", entry<tve_video_set_option_str, result>},
    {"seek_frame_time", in_window<tve_av_seek_frame_time, result>},
    {"video_get_rotation", in_window<tve_av_get_rotation>},
};

}  // namespace

const ScriptLibrary LuaLibTveAV{"av", kEntries};

}  // namespace tve
