#include "core/image/image_codec.h"

#include <utility>

namespace tvc {
namespace {

thread_local std::string refusal;

}  // namespace

void set_image_refusal(std::string reason) { refusal = std::move(reason); }

std::string take_image_refusal() { return std::exchange(refusal, {}); }

}  // namespace tvc
