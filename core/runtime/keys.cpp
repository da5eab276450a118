#include "core/runtime/keys.h"

#include "core/runtime/encoding.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

constexpr std::size_t kAnyLength = 0;

struct KeyInfo {
  const char* name;
  std::size_t length;
};

/// In the order of `Key`.
constexpr KeyInfo kKeys[] = {
    {"container", 201},  {"binary_scene_1", kAnyLength}, {"binary_scene_2", kAnyLength}, {"assets_archive", 41},
    {"score_values", 4}, {"score_envelope", 6},
};

std::optional<std::string_view> find_value(std::string_view text, std::string_view name) {
  while (!text.empty()) {
    std::string_view line = utils::take_until(text, '\n');
    line = utils::take_until(line, '#');
    if (utils::trim(utils::take_until(line, '=')) == name) return utils::trim(line);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Bytes> read_key(Key key, const std::string& path, std::string* error) {
  const KeyInfo& info = kKeys[static_cast<int>(key)];
  const auto fail = [&](const std::string& reason) {
    const std::string line =
        utils::format("Cannot read the key \"%s\" from %s: %s", info.name, path.c_str(), reason.c_str());
    LogMgr::get()->trace_error(line);
    if (error) *error = line;
    return std::nullopt;
  };

  const std::optional<std::string> text = utils::file_text_read(path);
  if (!text) return fail("the file cannot be opened");
  const std::optional<std::string_view> value = find_value(*text, info.name);
  if (!value) return fail("the file has no such key");
  std::optional<Bytes> bytes = utils::from_hex(*value);
  if (!bytes || bytes->empty()) return fail("its value must be pairs of hexadecimal digits");
  if (info.length != kAnyLength && bytes->size() != info.length) {
    return fail(utils::format("it has %zu bytes instead of %zu", bytes->size(), info.length));
  }
  return bytes;
}

std::optional<Bytes> read_key(Key key) { return read_key(key, utils::get_app_directory() + "keys.conf"); }

}  // namespace tvc
