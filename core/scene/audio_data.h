#pragma once

namespace tvc {

/// The format of a stream of PCM samples, as the host hands it to an audio plug-in. The fields that are only named by a
/// letter are the plug-in's to interpret.
struct AudioData {
  int value_a = 5;
  int num_channels = 2;
  int sample_rate = 44100;  ///< Hz
  int bits_per_sample = 16;
  int value_b = 500;
  float value_e = 0;
  float value_d = 0.6f;
  int value_c = 0;

  void copy_from(const AudioData& other) { *this = other; }
};

}  // namespace tvc
