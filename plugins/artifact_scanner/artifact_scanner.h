#pragma once

#include <atomic>
#include <optional>

#include "core/image/image.h"
#include "core/interfaces/artifact_scanner.h"
#include "core/node/ref.h"
#include "plugins/artifact_scanner/worker.h"

namespace tvc::scanner {

class ArtifactScanner final : public ArtifactScannerInterface {
 public:
  ArtifactScanner();
  ~ArtifactScanner() override;

  int initialize() override;
  int terminate() override;
  int start() override;
  int stop() override;

  int cleanup(Renderer* renderer) override;
  int run(Renderer* renderer, bool every_second_pixel) override;
  int run_threaded(Renderer* renderer, bool every_second_pixel) override;
  int stop_threaded() override;
  int find_artifacts(Texture* texture, bool every_second_pixel) override;
  int find_artifacts_threaded(Texture* texture, bool every_second_pixel) override;
  int is_there_artifact(Texture* texture, bool every_second_pixel) override;
  void update_ref_texture() override { reset_artifacts_counters(); }
  int get_number_of_artifacts() override { return number_; }
  int get_max_number_of_artifacts() override { return maximum_; }
  int get_total_number_of_artifacts() override { return total_; }
  int get_first_artifact_position_x() override { return position_.x; }
  int get_first_artifact_position_y() override { return position_.y; }
  void reset_artifacts_counters() override;
  void reset_ref_texture() override;
  void set_render_target(GpuRenderTarget* target) override;

 private:
  /// Binds the first renderer, and is false for any other.
  bool accept(Renderer* renderer);
  /// Also takes the reference when there is none.
  bool read_frame(Renderer* renderer);
  /// Nothing without a reference or a texture of four-byte pixels.
  std::optional<Comparison> comparison_with(Texture* texture, bool every_second_pixel) const;
  /// Counts up to `limit` differences and notes the position of the first; -1 when there is nothing to compare.
  int compare(Texture* texture, bool every_second_pixel, int limit);
  void publish(int count);

  std::atomic<Renderer*> renderer_ = nullptr;  ///< Every closing window asks, on its own thread, whether it is this.
  GpuRenderTarget* target_ = nullptr;
  Ref<Texture> frame_;
  Image reference_;  ///< Without pixels until a frame is taken.
  int number_ = 0, maximum_ = 0, total_ = 0;
  Position position_;
  Worker worker_;  ///< Last, so that it ends before the frames that it reads.
};

}  // namespace tvc::scanner
