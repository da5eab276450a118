#include "plugins/artifact_scanner/artifact_scanner.h"

#include <algorithm>
#include <climits>

#include "core/render/texture.h"

namespace tvc::scanner {
namespace {

/// The first layer; empty unless the image has four-byte pixels.
std::span<const std::uint8_t> pixels_of(const Image& image) {
  if (!image.get_u8_ptr() || image.get_pixel_format_size() != kPixelSize) return {};
  return {image.get_u8_ptr(), image.get_width() * image.get_height() * kPixelSize};
}

}  // namespace

ArtifactScanner::ArtifactScanner() {
  set_identity(PLUGIN_TYPE_OTHER, "ArtifactScanner", "Artifact scanner for GPU stability checking.", {0, 1, 0});
}

ArtifactScanner::~ArtifactScanner() = default;

int ArtifactScanner::initialize() { return Plugin::initialize(); }

int ArtifactScanner::terminate() {
  worker_.stop();
  return Plugin::terminate();
}

int ArtifactScanner::start() {
  if (!is_started()) worker_.reset();
  return Plugin::start();
}

int ArtifactScanner::stop() {
  worker_.stop();
  return Plugin::stop();
}

int ArtifactScanner::cleanup(Renderer* renderer) {
  if (renderer != renderer_) return 0;
  worker_.stop();
  reset_artifacts_counters();
  frame_.reset(renderer);
  renderer_ = nullptr;
  return 1;
}

int ArtifactScanner::run(Renderer* renderer, bool every_second_pixel) {
  if (!accept(renderer)) return 0;
  worker_.wait();
  if (!read_frame(renderer)) return 0;
  publish(find_artifacts(frame_.get(), every_second_pixel));
  return 1;
}

int ArtifactScanner::run_threaded(Renderer* renderer, bool every_second_pixel) {
  return accept(renderer) && !worker_.is_busy() && read_frame(renderer) &&
         find_artifacts_threaded(frame_.get(), every_second_pixel);
}

int ArtifactScanner::stop_threaded() {
  worker_.stop();
  return 1;
}

int ArtifactScanner::find_artifacts(Texture* texture, bool every_second_pixel) {
  return compare(texture, every_second_pixel, INT_MAX);
}

int ArtifactScanner::find_artifacts_threaded(Texture* texture, bool every_second_pixel) {
  const std::optional<Comparison> comparison = comparison_with(texture, every_second_pixel);
  if (!comparison) return 0;
  const std::optional<Position> found = worker_.take_result();
  publish(found.has_value());
  position_ = found.value_or(Position());
  return worker_.post(*comparison, texture->get_width());
}

int ArtifactScanner::is_there_artifact(Texture* texture, bool every_second_pixel) {
  return compare(texture, every_second_pixel, 1) > 0;
}

void ArtifactScanner::reset_artifacts_counters() {
  worker_.take_result();
  reset_ref_texture();
  total_ = maximum_ = 0;
  position_ = {};
}

void ArtifactScanner::reset_ref_texture() {
  worker_.wait();
  number_ = 0;
  reference_.cleanup();
}

void ArtifactScanner::set_render_target(GpuRenderTarget* target) {
  reset_artifacts_counters();
  target_ = target;
}

bool ArtifactScanner::accept(Renderer* renderer) {
  Renderer* bound = nullptr;
  return renderer && (renderer_.compare_exchange_strong(bound, renderer) || bound == renderer);
}

bool ArtifactScanner::read_frame(Renderer* renderer) {
  if (!frame_) frame_ = make_ref<Texture>();
  // A copy even where the renderer could lend its mapped pixels: the target may be killed or resized under the worker.
  const int read = target_ ? frame_->update_pixmap_rgba_u8_from_render_target(renderer, target_, 0)
                           : frame_->update_pixmap_rgba_u8_from_framebuffer(renderer);
  if (!read) return false;
  if (!reference_.has_pixels()) reference_ = *frame_->get_image_ptr();
  return comparison_with(frame_.get(), false).has_value();
}

std::optional<Comparison> ArtifactScanner::comparison_with(Texture* texture, bool every_second_pixel) const {
  if (!texture) return std::nullopt;
  const Comparison comparison{pixels_of(reference_), pixels_of(*texture->get_image_ptr()), every_second_pixel};
  if (comparison.reference.empty() || comparison.frame.empty()) return std::nullopt;
  return comparison;
}

int ArtifactScanner::compare(Texture* texture, bool every_second_pixel, int limit) {
  const std::optional<Comparison> comparison = comparison_with(texture, every_second_pixel);
  if (!comparison) return -1;
  const Differences found = find_differences(*comparison, limit);
  if (found.count > 0) position_ = position_of(found.first, reference_.get_width());
  return found.count;
}

void ArtifactScanner::publish(int count) {
  number_ = count;
  maximum_ = std::max(maximum_, count);
  // A few hundred wholly different frames would overflow the sum.
  total_ += std::min(count, INT_MAX - total_);
}

}  // namespace tvc::scanner

tvc::Plugin* tvc_plugin_create() { return new tvc::scanner::ArtifactScanner; }

void tvc_plugin_destroy(tvc::Plugin* plugin) { delete plugin; }
