#include "engine/host_api/video.h"

#include "core/interfaces/audio.h"
#include "core/interfaces/simple_video.h"
#include "core/render/texture.h"
#include "engine/core/default_nodes.h"
#include "engine/host_api/bridge.h"
#include "engine/host_api/demo_files.h"

using namespace tve;

namespace {

using tvc::Renderer;
using tvc::SimpleVideo;
using tvc::Texture;
using Video = Bridge<SimpleVideo, PluginKind::kFfmpeg, Access::kIfLoaded>;

constexpr size_t kMaxPlanes = 3;

Texture* texture_of(const SceneNodeTexture& node) { return tvc::node_cast<Texture>(node.get_TVC_node()); }

/// Creates a texture for each of `ids`, writes its id there, and has `action` set them up.
template <typename Action>
int init_planes(int window, std::initializer_list<int*> ids, Action action) {
  return Video::with_window(window, [&](SimpleVideo& video, Window3D& w) -> int {
    Texture* planes[kMaxPlanes] = {};
    for (Texture** plane = planes; int* id : ids) {
      const SceneNodeTexture* node = create_node(&w, scene_graph_create_default_node_texture);
      if (!node) return 0;
      *plane++ = texture_of(*node);
      put(id, node->getid());
    }
    return action(video, w.get_renderer(), planes);
  });
}

template <typename Action>
int update_planes(int window, std::initializer_list<int> ids, Action action) {
  return Video::with_window(window, [&](SimpleVideo& video, Window3D& w) {
    Texture* planes[kMaxPlanes] = {};
    for (Texture** plane = planes; const int id : ids) {
      if (!(*plane++ = find<Texture>(w, id))) return 0;
    }
    return action(video, w.get_renderer(), planes);
  });
}

}  // namespace

// Loading starts the plug-in, once.
tvc::Plugin* tve_ffmpeg_get_plugin() { return Bridge<SimpleVideo, PluginKind::kFfmpeg, Access::kLoad>::plugin(); }

int tve_ffmpeg_load_plugin() { return tve_ffmpeg_get_plugin() != nullptr; }

int tve_video_init() {
  return tve_ffmpeg_load_plugin() ? Video::with([](SimpleVideo& video) { return video.is_started() || video.start(); })
                                  : 0;
}

int tve_video_set_option_1i(const char* name, int value) {
  return tve_ffmpeg_load_plugin() ? Video::call(&SimpleVideo::set_option_1i, name, value) : 0;
}

int tve_video_set_option_str(const char* name, const char* value) {
  return tve_ffmpeg_load_plugin() ? Video::call(&SimpleVideo::set_option_str, name, value) : 0;
}

int tve_video_stream_open(int window, int* texture, const char* file, int absolute_path, int mode) {
  if (!file || !tve_ffmpeg_load_plugin()) return 0;
  return Video::with_window(window, [&](SimpleVideo& video, Window3D& w) {
    SceneNodeTexture* node = create_node(&w, scene_graph_create_default_node_texture);
    if (!node) return 0;
    const std::string path = demo_path(file, absolute_path);
    if (!video.stream_open(w.get_renderer(), texture_of(*node), path.c_str(), mode == 2 ? 2 : 1))
      return discard_node(w, node);
    node->set_compiled(true);
    put(texture, node->getid());
    return 1;
  });
}

int tve_video_stream_grab_frame(int window, int texture) {
  return with<Texture>(window, texture, [](Texture& t, Window3D& w) {
    return Video::call(&SimpleVideo::stream_grab_frame, w.get_renderer(), &t);
  });
}

int tve_video_stream_close(int window, int texture) {
  return with<Texture>(window, texture, [](Texture& t) { return Video::call(&SimpleVideo::stream_close, &t); });
}

int tve_video_get_framerate(int window, int texture, double* framerate) {
  return framerate && with<Texture>(window, texture, [&](Texture& t) {
           return Video::ask(framerate, &SimpleVideo::stream_get_framerate, &t);
         });
}

int tve_video_get_duration(int window, int texture, int* duration) {
  return duration && with<Texture>(window, texture, [&](Texture& t) {
           return Video::ask(duration, &SimpleVideo::stream_get_duration, &t);
         });
}

int tve_video_convert_frame_time_to_frame_number(int window, int texture, int time, int* frame) {
  return frame && with<Texture>(window, texture, [&](Texture& t) {
           return Video::ask(frame, &SimpleVideo::stream_time_to_frame_number, &t, time);
         });
}

int tve_video_seek_frame(int window, int texture, int frame) {
  return with<Texture>(window, texture,
                       [&](Texture& t) { return Video::call(&SimpleVideo::stream_seek_frame, &t, frame); });
}

int tve_video_seek_frame_time(int window, int texture, int time) {
  return with<Texture>(window, texture,
                       [&](Texture& t) { return Video::call(&SimpleVideo::stream_seek_frame_time, &t, time); });
}

int tve_av_hw_device_check(int, const char* device) {
  return tve_ffmpeg_load_plugin() ? Video::call(&SimpleVideo::hw_device_check, device) : 0;
}

int tve_av_hw_decoder_is_initialized(int, int decoder, const char* device) {
  return tve_ffmpeg_load_plugin() ? Video::call(&SimpleVideo::hw_decoder_is_initialized, decoder, device) : 0;
}

int tve_av_decoder_open(int, const char* file, bool option, int* decoder) {
  if (!tve_ffmpeg_load_plugin()) return 0;
  if (tvc::Audio* audio = Bridge<tvc::Audio, PluginKind::kFmod, Access::kIfLoaded>::get())
    Video::call(&SimpleVideo::set_audio, audio);
  return Video::ask(decoder, &SimpleVideo::decoder_open, file, option);
}

int tve_av_decoder_close(int, int decoder) { return Video::call(&SimpleVideo::decoder_close, decoder); }

int tve_av_start_processing_thread(int, int decoder, bool option_1, bool option_2) {
  return Video::call(&SimpleVideo::start_processing_thread, decoder, option_1, option_2);
}

int tve_av_stop_processing_thread(int, int decoder) {
  return Video::call(&SimpleVideo::stop_processing_thread, decoder);
}

int tve_av_process_frame(int, int decoder, bool option_1, bool option_2) {
  Video::call(&SimpleVideo::set_processing_options, decoder, option_1, option_2);
  return Video::call(&SimpleVideo::process_frame, decoder);
}

int tve_av_get_video_frame_stats(int decoder, int* first, int* second) {
  return Video::ask(second, &SimpleVideo::get_second_frame_statistic, decoder) &&
         Video::ask(first, &SimpleVideo::get_first_frame_statistic, decoder);
}

int tve_av_video_init_texture_rgb24(int window, int decoder, int* texture) {
  return init_planes(window, {texture}, [&](SimpleVideo& video, Renderer* renderer, Texture** planes) {
    return video.init_texture_rgb24(decoder, renderer, planes[0]);
  });
}

int tve_av_video_init_texture_yuv420(int window, int decoder, int* y, int* u, int* v) {
  return init_planes(window, {y, u, v}, [&](SimpleVideo& video, Renderer* renderer, Texture** planes) {
    return video.init_texture_yuv420(decoder, renderer, planes);
  });
}

int tve_av_video_init_texture_nv12(int window, int decoder, int* y, int* uv) {
  return init_planes(window, {y, uv}, [&](SimpleVideo& video, Renderer* renderer, Texture** planes) {
    return video.init_texture_nv12(decoder, renderer, planes);
  });
}

int tve_av_video_update_texture_rgb24(int window, int decoder, int texture) {
  return update_planes(window, {texture}, [&](SimpleVideo& video, Renderer* renderer, Texture** planes) {
    return video.update_texture_rgb24(decoder, renderer, planes[0]);
  });
}

int tve_av_video_update_texture_yuv420(int window, int decoder, int y, size_t y_value, int u, size_t u_value, int v,
                                       size_t v_value) {
  const size_t values[] = {y_value, u_value, v_value};
  return update_planes(window, {y, u, v}, [&](SimpleVideo& video, Renderer* renderer, Texture** planes) {
    return video.update_texture_yuv420(decoder, renderer, planes, values);
  });
}

int tve_av_video_update_texture_nv12(int window, int decoder, int y, size_t y_value, int uv, size_t uv_value) {
  const size_t values[] = {y_value, uv_value};
  return update_planes(window, {y, uv}, [&](SimpleVideo& video, Renderer* renderer, Texture** planes) {
    return video.update_texture_nv12(decoder, renderer, planes, values);
  });
}

int tve_av_video_stream_get_index(int, int decoder, int* index) {
  return index && Video::ask(index, &SimpleVideo::get_video_stream_index, decoder);
}

int tve_av_audio_stream_get_index(int, int decoder, int* index) {
  return index && Video::ask(index, &SimpleVideo::get_audio_stream_index, decoder);
}

int tve_av_audio_set_volume(int, int decoder, float volume) {
  return Video::call(&SimpleVideo::set_volume, decoder, volume);
}

int tve_av_pause(int, int decoder, bool paused) { return Video::call(&SimpleVideo::pause, decoder, paused); }

int tve_av_reset_streams(int, int decoder) { return Video::call(&SimpleVideo::reset_streams, decoder); }

int tve_av_seek_frame_time(int, int decoder, int time) {
  return Video::call(&SimpleVideo::seek_frame_time, decoder, time);
}

int tve_av_get_elapsed_time(int, int decoder, float* time) {
  return Video::ask(time, &SimpleVideo::get_elapsed_time, decoder);
}

int tve_av_get_duration(int, int decoder, int* duration) {
  return Video::ask(duration, &SimpleVideo::get_duration, decoder);
}

int tve_av_video_get_resolution(int, int decoder, int* width, int* height) {
  return Video::call(&SimpleVideo::get_resolution, decoder, width, height);
}

int tve_av_get_rotation(int, int decoder, float* rotation) {
  return Video::ask(rotation, &SimpleVideo::get_rotation, decoder);
}

int tve_av_get_num_frames(int, int decoder, int* first, int* second) {
  return Video::with([&](SimpleVideo& video) {
    if (first) *first = video.get_first_frame_count(decoder);
    if (second) *second = video.get_second_frame_count(decoder);
  });
}

int tve_av_get_codec_name(int, int decoder, char* first, char* second) {
  return Video::with([&](SimpleVideo& video) {
    if (first) put_name(first, video.get_first_codec_name(decoder));
    if (second) put_name(second, video.get_second_codec_name(decoder));
  });
}
