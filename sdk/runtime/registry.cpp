#include "sdk/runtime/registry.h"

#include <algorithm>
#include <span>

#include "sdk/runtime/console.h"
#include "sdk/runtime/field_text.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/parameters.h"
#include "sdk/runtime/startup.h"

namespace {

using Param = const QZ_DemoParameter&;

struct ParameterType {
  std::string_view word;
  int (*set)(const char* key, Param param);
};

constexpr ParameterType kParameterTypes[] = {
    {"bool", [](const char* key, Param p) { return qz_app_set_param_bool(key, p.value_bool); }},
    {"integer", [](const char* key, Param p) { return qz_app_set_param_1i(key, p.value_int); }},
    {"float", [](const char* key, Param p) { return qz_app_set_param_1f(key, p.value_vec4[0]); }},
    {"vec4",
     [](const char* key, Param p) {
       return qz_app_set_param_4f(key, p.value_vec4[0], p.value_vec4[1], p.value_vec4[2], p.value_vec4[3]);
     }},
    {"string", [](const char* key, Param p) { return qz_app_set_param_str(key, qz_field_text(p.value_str).c_str()); }},
};

const ParameterType* type_of(Param param) {
  const ParameterType* type = std::ranges::find(kParameterTypes, qz_field_text(param.type), &ParameterType::word);
  return type == std::end(kParameterTypes) ? nullptr : type;
}

struct BuiltInEntry {
  const char* code;
  int id;
  const char* display_name;
  const char* description;
  const char* renderer_type;
};

constexpr BuiltInEntry kBuiltInEntries[] = {
    {"pyrotex-gl", 70, "Pyrotex(GL)", "GPU stress test - OpenGL 3.2", "OpenGL"},
    {"pyrotex-vk", 71, "Pyrotex(VK)", "GPU stress test - Vulkan", "Vulkan"},
    {"pyrotex-krv-gl", 72, "Pyrotex KRV (GL)", "GPU stress test (KRV logo) - OpenGL 3.2", "OpenGL"},
    {"pyrotex-krv-vk", 73, "Pyrotex KRV (VK)", "GPU stress test (KRV logo) - Vulkan", "Vulkan"},
    {"julia32-gl", 20, "Julia FP32", "Julia fractal in FP32 - OpenGL 2.1/3.2", "OpenGL"},
    {"julia64-gl", 30, "Julia FP64", "Julia fractal in FP64 - OpenGL 4.0", "OpenGL"},
};

QZ_DemoInfo& new_entry() { return *QZ.demo_registry.emplace_back(std::make_unique<QZ_DemoInfo>()); }

template <typename Predicate>
QZ_DemoInfo* first_entry(Predicate matches) {
  for (const auto& entry : QZ.demo_registry) {
    if (matches(*entry)) return entry.get();
  }
  return nullptr;
}

}  // namespace

void QZ_DemoInfo::add_param(const QZ_DemoParameter& param) {
  if (params.size() < kMaxParams && type_of(param)) params.push_back(param);
}

void QZ_DemoInfo::apply_params() const {
  for (Param param : params) {
    if (const ParameterType* param_type = type_of(param)) param_type->set(qz_field_text(param.name).c_str(), param);
  }
}

void QZ_DemoInfo::apply_score_server() const {
  if (!scores_server_name.empty()) QZ.app_scores_server_name = scores_server_name;
  if (!scores_url.empty()) QZ.app_scores_url = scores_url;
  if (!scores_submit_url.empty()) QZ.app_scores_submit_url = scores_submit_url;
}

void QZ_DemoInfo::copy(const QZ_DemoInfo* other) {
  QZ_DemoInfo result = *other;
  result.md5_digest = md5_digest;
  result.sha256_digest = sha256_digest;
  result.params = params;
  *this = std::move(result);
}

void qz_demolist_init() {
  if (!QZ.demo_registry.empty()) return;
  for (const BuiltInEntry& row : kBuiltInEntries) {
    QZ_DemoInfo& entry = new_entry();
    entry.code = row.code;
    entry.id = row.id;
    entry.display_name = row.display_name;
    entry.description = row.description;
    entry.renderer_type = row.renderer_type;
    entry.submit_score_allowed = true;
  }
}

void qz_demolist_add(const qz::demo_info& info) {
  QZ_DemoInfo& entry = new_entry();
  entry.type = info.type;
  entry.id = info.id;
  entry.submit_score_allowed = info.submit_score_allowed;
  entry.spare_flag = info.spare_flag;
  entry.code = qz_field_text(info.code);
  entry.display_name = qz_field_text(info.display_name);
  entry.description = qz_field_text(info.description);
  entry.filename = qz_field_text(info.filename);
  entry.renderer_type = qz_field_text(info.renderer_type);
  entry.info_url = qz_field_text(info.info_url);
  entry.scores_server_name = qz_field_text(info.scores_server_name);
  entry.scores_url = qz_field_text(info.scores_url);
  entry.scores_submit_url = qz_field_text(info.scores_submit_url);
  for (Param param : std::span(info.params, std::min(info.param_count, info.kMaxParams))) entry.add_param(param);
}

void qz_demolist_kill() { QZ.demo_registry.clear(); }

void qz_demolist_print() {
  qz_println("Demos list:");
  for (const auto& entry : QZ.demo_registry)
    qz_printfln("\"%s\" : %s", entry->code.c_str(), entry->description.c_str());
}

QZ_DemoInfo* qz_demolist_get(const char* code) {
  return first_entry([&](const QZ_DemoInfo& entry) { return code && entry.code == code; });
}

QZ_DemoInfo* qz_demolist_get2(const char* filename) {
  return first_entry([&](const QZ_DemoInfo& entry) {
    if (!filename || entry.filename.empty()) return false;
    return entry.filename == filename || qz_get_app_dir() + entry.filename == filename;
  });
}

const char* qz_demolist_get_renderer_type(const char* code) {
  const QZ_DemoInfo* entry = qz_demolist_get(code);
  return entry ? entry->renderer_type.c_str() : nullptr;
}
