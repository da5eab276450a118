#include "core/image/image_codec.h"

#include <utility>

namespace tvc {
namespace {

thread_local std::string refusal;

}  // namespace

void set_image_refusal(std::string reason) { refusal = std::move(reason); }

int refuse_image(std::string reason) {
  set_image_refusal(std::move(reason));
  return 0;
}

const std::string& image_refusal() { return refusal; }

std::string image_refusal_suffix() { return refusal.empty() ? refusal : ": " + refusal; }

}  // namespace tvc
