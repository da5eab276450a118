#include "core/render/gpu_buffer_data.h"

#include <string_view>
#include <utility>

#include "core/runtime/id.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

constexpr std::pair<std::string_view, bool GpuBufferData::*> kFlags[] = {
    {"map_read", &GpuBufferData::map_read},
    {"map_write", &GpuBufferData::map_write},
    {"map_invalidate_range", &GpuBufferData::map_invalidate_range},
    {"map_invalidate_buffer", &GpuBufferData::map_invalidate_buffer},
    {"map_flush_explicit", &GpuBufferData::map_flush_explicit},
    {"map_unsynchronized", &GpuBufferData::map_unsynchronized},
    {"map_persistent", &GpuBufferData::map_persistent},
    {"map_coherent", &GpuBufferData::map_coherent},
    {"immutable_storage", &GpuBufferData::immutable_storage},
    {"dynamic_storage", &GpuBufferData::dynamic_storage},
    {"client_storage", &GpuBufferData::client_storage},
};

}  // namespace

GpuBufferData::GpuBufferData() : id(utils::gen_id()) {}

int GpuBufferData::set_state(const char* words, bool value) {
  if (!words) return 0;
  for (const auto& [word, flag] : kFlags) {
    if (utils::contains(words, word)) this->*flag = value;
  }
  return 1;
}

void GpuBufferData::push_buffer_type() { type_stack_.push_back(type); }

void GpuBufferData::pop_buffer_type() {
  if (type_stack_.empty()) return;
  type = type_stack_.back();
  type_stack_.pop_back();
}

}  // namespace tvc
