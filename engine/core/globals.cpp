#include "engine/core/globals.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <utility>

#include "core/runtime/text.h"
#include "engine/core/utils.h"

namespace tve {
namespace {

constexpr size_t kMaxBuildDateLength = 127;

/// `count` zeros, or none when that is more than can be had.
template <typename T>
std::vector<T> zeros(size_t count) {
  // The system may grant far more than it can back, and end the process while the zeros are written.
  constexpr size_t kMaxBytes = size_t{1} << 32;
  try {
    if (count <= kMaxBytes / sizeof(T)) return std::vector<T>(count);
  } catch (const std::bad_alloc&) {
  }
  Utils::tracef_error("*** unable to allocate a global array of %zu elements", count);
  return {};
}

std::string time_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return tvc::utils::format("%02d:%02d:%02d - ", local.tm_hour, local.tm_min, local.tm_sec);
}

template <typename Char>
const Char* snapshot(const TraceHistory<Char>& history, std::basic_string<Char>& storage) {
  storage = history.text();
  return storage.c_str();
}

}  // namespace

template <typename T>
void ScriptArray<T>::alloc(size_t count) {
  std::vector<T> values = zeros<T>(count);
  const tvc::ScopedLock lock(lock_);
  values_.swap(values);
}

template <typename T>
int ScriptArray<T>::set(size_t index, T value) {
  const tvc::ScopedLock lock(lock_);
  if (index >= values_.size()) return 0;
  values_[index] = value;
  return 1;
}

template <typename T>
int ScriptArray<T>::get(size_t index, T* value) const {
  const tvc::ScopedLock lock(lock_);
  if (index >= values_.size()) return 0;
  if (value) *value = values_[index];
  return 1;
}

template class ScriptArray<int>;
template class ScriptArray<int64_t>;
template class ScriptArray<float>;

void ScriptTextArray::alloc(size_t count, size_t length) {
  size_t size = 0;
  if (__builtin_mul_overflow(count, length, &size)) size = SIZE_MAX;
  std::vector<char> characters = zeros<char>(size);
  const tvc::ScopedLock lock(lock_);
  characters_.swap(characters);
  count_ = characters_.empty() ? 0 : count;
  length_ = length;
}

int ScriptTextArray::set(size_t index, const char* text) {
  const tvc::ScopedLock lock(lock_);
  if (index >= count_) return 0;
  tvc::utils::copy_text(&characters_[index * length_], length_, tvc::utils::view(text));
  return 1;
}

int ScriptTextArray::get(size_t index, char* text) const {
  const tvc::ScopedLock lock(lock_);
  if (index >= count_) return 0;
  tvc::utils::copy_text(text, length_, &characters_[index * length_]);
  return 1;
}

std::string ScriptTextArray::get(size_t index) const {
  const tvc::ScopedLock lock(lock_);
  return index < count_ ? &characters_[index * length_] : "";
}

template <typename Char>
void TraceHistory<Char>::add(std::basic_string_view<Char> entry) {
  if (entry.size() > kMaxLength) entry.remove_prefix(entry.size() - kMaxLength);
  const tvc::ScopedLock lock(lock_);
  if (!chars_) {
    chars_ = std::make_unique_for_overwrite<Char[]>(kMaxLength);
    lengths_ = std::make_unique_for_overwrite<uint32_t[]>(kMaxEntries);
  }
  while (entry_count_ == kMaxEntries || char_count_ + entry.size() > kMaxLength) drop_oldest();

  const size_t end = (first_char_ + char_count_) % kMaxLength;
  const size_t before_wrap = std::min(entry.size(), kMaxLength - end);
  std::copy_n(entry.data(), before_wrap, &chars_[end]);
  std::copy(entry.begin() + static_cast<std::ptrdiff_t>(before_wrap), entry.end(), chars_.get());
  char_count_ += entry.size();
  lengths_[(first_entry_ + entry_count_) % kMaxEntries] = static_cast<uint32_t>(entry.size());
  ++entry_count_;
}

template <typename Char>
void TraceHistory<Char>::drop_oldest() {
  const size_t length = lengths_[first_entry_];
  first_char_ = (first_char_ + length) % kMaxLength;
  char_count_ -= length;
  first_entry_ = (first_entry_ + 1) % kMaxEntries;
  --entry_count_;
}

template <typename Char>
void TraceHistory<Char>::clear() {
  const tvc::ScopedLock lock(lock_);
  first_char_ = char_count_ = 0;
  first_entry_ = entry_count_ = 0;
}

template <typename Char>
auto TraceHistory<Char>::copy(size_t first, size_t length) const -> String {
  if (length == 0) return {};
  const size_t before_wrap = std::min(length, kMaxLength - first);
  String text(&chars_[first], before_wrap);
  text.append(chars_.get(), length - before_wrap);
  return text;
}

template <typename Char>
auto TraceHistory<Char>::text() const -> String {
  const tvc::ScopedLock lock(lock_);
  return copy(first_char_, char_count_);
}

template <typename Char>
auto TraceHistory<Char>::take() -> std::vector<String> {
  const tvc::ScopedLock lock(lock_);
  std::vector<String> taken;
  taken.reserve(entry_count_);
  while (entry_count_ > 0) {
    taken.push_back(copy(first_char_, lengths_[first_entry_]));
    drop_oldest();
  }
  return taken;
}

template class TraceHistory<char>;
template class TraceHistory<wchar_t>;

TveGlobals G;

TveGlobals::TveGlobals() : build_date_(__DATE__ "@" __TIME__) {}

// The log outlives this library, and must not go on capturing into it.
TveGlobals::~TveGlobals() { Utils::trace_uninstall_callback(); }

int TveGlobals::get_tve_version(int index) const {
  return index >= 0 && index < std::ssize(version_) ? version_[index] : -1;
}

void TveGlobals::set_tve_build_date(const char* date) {
  if (date) build_date_ = std::string_view(date).substr(0, kMaxBuildDateLength);
}

int TveGlobals::add_trace(const char* text, bool newline) {
  traces_.add(std::string(text ? text : "") + (newline ? "\n" : ""));
  return 1;
}

int TveGlobals::add_trace_w(const wchar_t* text, bool newline) {
  traces_w_.add(std::wstring(text ? text : L"") + (newline ? L"\n" : L""));
  return 1;
}

int TveGlobals::clear_traces() {
  traces_.clear();
  traces_w_.clear();
  return 1;
}

int TveGlobals::add_scripting_trace(const char* text, bool newline) {
  if (!text || !*text) return 0;
  scripting_traces.add(time_stamp() + text + (newline ? "\r\n" : ""));
  return 1;
}

int TveGlobals::add_scripting_trace_w(const wchar_t* text, bool newline) {
  if (!text || !*text) return 0;
  scripting_traces_w.add(tvc::utils::utf8_to_wide(time_stamp()) + text + (newline ? L"\r\n" : L""));
  return 1;
}

int TveGlobals::clear_scripting_traces() {
  scripting_traces.clear();
  scripting_traces_w.clear();
  return 1;
}

const char* TveGlobals::get_traces() const {
  thread_local std::string text;
  return snapshot(traces_, text);
}

const wchar_t* TveGlobals::get_traces_w() const {
  thread_local std::wstring text;
  return snapshot(traces_w_, text);
}

const char* TveGlobals::get_scripting_traces() const {
  thread_local std::string text;
  return snapshot(scripting_traces, text);
}

const wchar_t* TveGlobals::get_scripting_traces_w() const {
  thread_local std::wstring text;
  return snapshot(scripting_traces_w, text);
}

}  // namespace tve
