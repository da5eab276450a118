#include "core/runtime/plugin.h"

#include "core/runtime/files.h"
#include "core/runtime/id.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

constexpr std::size_t kMaxTextLength = 127;
constexpr std::size_t kMaxDescriptionLength = 255;
constexpr int kMaxMessageLength = 4095;

void assign(std::string& field, const char* text, std::size_t max_length) {
  if (text) field = std::string_view(text).substr(0, max_length);
}

TVC_PRINTF(3, 0) void trace(const Plugin& plugin, LogLevel level, const char* format, va_list values) {
  Log* log = LogMgr::get()->get_default_log();
  if (!log->admits(level)) return;
  log->tracef(level, "[%s] %.*s", plugin.get_name(), kMaxMessageLength, utils::vformat(format, values).c_str());
}

}  // namespace

Plugin::Plugin() : id_(utils::gen_id()) {}
Plugin::~Plugin() = default;

void Plugin::tracef(const char* format, ...) const {
  va_list values;
  va_start(values, format);
  trace(*this, LogLevel::kInfo, format, values);
  va_end(values);
}

void Plugin::tracef_warning(const char* format, ...) const {
  va_list values;
  va_start(values, format);
  trace(*this, LogLevel::kWarning, format, values);
  va_end(values);
}

void Plugin::tracef_error(const char* format, ...) const {
  va_list values;
  va_start(values, format);
  trace(*this, LogLevel::kError, format, values);
  va_end(values);
}

void Plugin::tracef_debug(const char* format, ...) const {
  va_list values;
  va_start(values, format);
  trace(*this, LogLevel::kDebug, format, values);
  va_end(values);
}

int Plugin::initialize() {
  if (!initialized_) tracef("%s", get_description());
  initialized_ = true;
  return 1;
}

int Plugin::terminate() {
  initialized_ = false;
  return 1;
}

int Plugin::start() {
  started_ = true;
  return 1;
}

int Plugin::stop() {
  started_ = false;
  return 1;
}

void Plugin::set_name(const char* name) { assign(name_, name, kMaxTextLength); }
void Plugin::set_description(const char* description) { assign(description_, description, kMaxDescriptionLength); }
void Plugin::set_author(const char* author) { assign(author_, author, kMaxTextLength); }
void Plugin::set_build_info(const char* build_info) { assign(build_info_, build_info, kMaxTextLength); }

void Plugin::set_identity(PLUGIN_TYPE type, const char* name, const char* description, Version version) {
  set_type(type);
  set_name(name);
  set_description(description);
  set_author(kMakerName);
  set_build_info("BUILD_DATE: [" __DATE__ "] - BUILD_TIME: [" __TIME__ "]");
  version_ = version;
}

std::string Plugin::get_directory() const { return utils::extract_dir_from_filename(file_name_); }

int Plugin::add_ref() {
  const ScopedLock lock(references_lock_);
  return ++references_;
}

int Plugin::dec_ref() {
  const ScopedLock lock(references_lock_);
  return references_ > 0 ? --references_ : 0;
}

int Plugin::get_ref_count() const {
  const ScopedLock lock(references_lock_);
  return references_;
}

}  // namespace tvc
