#include "core/image/image_codec.h"

#include <string>
#include <utility>

namespace tvc {
namespace {

thread_local std::string refusal;
thread_local const ImageSideBound* side_bound = nullptr;

}  // namespace

void set_image_refusal(std::string reason) { refusal = std::move(reason); }

int refuse_image(std::string reason) {
  set_image_refusal(std::move(reason));
  return 0;
}

const std::string& image_refusal() { return refusal; }

std::string image_refusal_suffix() { return refusal.empty() ? refusal : ": " + refusal; }

ImageSideBound::ImageSideBound(std::size_t largest, std::string limit)
    : outer_(side_bound), largest_(largest), limit_(std::move(limit)) {
  side_bound = this;
}

ImageSideBound::~ImageSideBound() { side_bound = outer_; }

std::size_t image_side_bound() { return side_bound ? side_bound->largest_ : 0; }

std::string image_side_fault(std::size_t width, std::size_t height) {
  const ImageSideBound* bound = side_bound;
  if (!bound || bound->largest_ == 0 || (width <= bound->largest_ && height <= bound->largest_)) return "";
  return "it is " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels, beyond the renderer's largest texture (" + bound->limit_ + " " + std::to_string(bound->largest_) +
         ")";
}

}  // namespace tvc
