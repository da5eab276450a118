#pragma once

// What the GLSL check concluded about a text is kept, so that a text already judged costs no second reading: for the
// run in memory, and for later runs in files of the user's cache folder, as drivers keep the programs that they
// compile. A verdict is found again only by everything that made it: the engine's build, the stage, the device's
// limits, the text's own limits, what the driver said of the extensions that the text tests, and the text's bytes. A
// file that is damaged, cut short or made for another key is passed over and the text judged again.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/render/glsl_check.h"

namespace tvc {

/// What judges a text that has no verdict kept: glsl_refusal(), or what stands in for it.
using GlslJudge =
    std::function<std::optional<std::string>(std::string_view text, GPU_SHADER_TYPE stage, const spirv::Limits* device,
                                             const GlslLimits& limits, const DriverMacros& driver_defines)>;

class GlslVerdicts {
 public:
  /// The most bytes that the folder's verdicts take on disk, each counted as at least one block of 4 KiB.
  static constexpr std::uint64_t kMostBytes = std::uint64_t{16} << 20;

  /// Keeps verdicts in `folder`, made when the first is written, and in memory; with an empty folder, in memory only.
  /// The folder's own files come to at most `most_bytes`: past that, the least recently used go.
  explicit GlslVerdicts(std::filesystem::path folder, std::uint64_t most_bytes = kMostBytes,
                        GlslJudge judge = glsl_refusal);
  ~GlslVerdicts();
  GlslVerdicts(const GlslVerdicts&) = delete;
  GlslVerdicts& operator=(const GlslVerdicts&) = delete;

  /// The user's: in tarvon/glsl of $XDG_CACHE_HOME, or of ~/.cache where it is not set; in memory only where neither
  /// names a folder. The folder may be deleted at any time.
  static GlslVerdicts& user();

  /// As glsl_refusal(), which the judge is asked only where no verdict is kept for the text. A refusal for want of
  /// memory is not kept. Safe to call from any thread.
  std::optional<std::string> refusal(std::string_view text, GPU_SHADER_TYPE stage,
                                     const spirv::Limits* device = nullptr, const GlslLimits& limits = {},
                                     const DriverMacros& driver_defines = {});

  /// The folder of the files, empty where verdicts are kept in memory only.
  const std::filesystem::path& folder() const;

 private:
  struct Store;
  std::unique_ptr<Store> store_;
};

}  // namespace tvc
