#pragma once

// What the GLSL check concluded about a text is kept, so that a text already judged costs no second reading: for the
// run in memory, and for later runs in files of the user's cache folder, as drivers keep the programs that they
// compile. A verdict is found again only by everything that made it: the engine's build, the stage, the device's
// limits, the text's own limits and the text's bytes, and is used only where the driver still answers as it did the
// questions that the check asked of it. A file that is damaged, cut short or made for another key is passed over and
// the text judged again.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/render/shader_check/glsl_check.h"

namespace tvc {

/// What the check concluded about a text: why it is refused, or else the text that the driver compiles in its place.
using GlslVerdict = GlslReading;

/// What judges a text that has no verdict kept: glsl_verdict(), or what stands in for it.
using GlslJudge = std::function<GlslVerdict(std::string_view text, GPU_SHADER_TYPE stage, const spirv::Limits* device,
                                            const GlslLimits& limits, const DriverMacros& driver_defines)>;

/// read_glsl(), as a judge.
GlslVerdict glsl_verdict(std::string_view text, GPU_SHADER_TYPE stage, const spirv::Limits* device,
                         const GlslLimits& limits, const DriverMacros& driver_defines);

class GlslVerdicts {
 public:
  /// The most bytes that the folder's verdicts take on disk, each counted as at least one block of 4 KiB.
  static constexpr std::uint64_t kMostBytes = std::uint64_t{16} << 20;

  /// Keeps verdicts in `folder`, made when the first is written, and in memory; with an empty folder, in memory only.
  /// The folder's own files come to at most `most_bytes`: past that, the least recently used go.
  explicit GlslVerdicts(std::filesystem::path folder, std::uint64_t most_bytes = kMostBytes,
                        GlslJudge judge = glsl_verdict);
  ~GlslVerdicts();
  GlslVerdicts(const GlslVerdicts&) = delete;
  GlslVerdicts& operator=(const GlslVerdicts&) = delete;

  /// The user's: in tarvon/glsl of $XDG_CACHE_HOME, or of ~/.cache where it is not set; in memory only where neither
  /// names a folder. The folder may be deleted at any time.
  static GlslVerdicts& user();

  /// Begins what reading the GLSL texts of a scene needs, as glsl_prepare() does, while its window is made: `scene`
  /// is the scene's whole text. Where the scene ran before, the front end's tables are begun only for the versions of
  /// the texts that it judged then and whose verdicts are no longer kept; the texts judged until the next scene is
  /// prepared are listed for the next run. Returns the version lines whose tables it begins.
  std::vector<std::string> prepare(std::string_view scene);
  /// prepare() on a thread of its own, which the next call and the end of the verdicts wait for: the digest of a
  /// large scene, and the first digest of a run, which starts the library of digests, are not on the path of the
  /// thread that reads scenes, which alone calls it.
  void prepare_soon(std::string scene);
  /// glsl_prepare() of a text that the scene reads besides its own, such as a script's file, where the scene has no
  /// list of its texts; once prepare_soon() has found out.
  void prepare_also(std::string_view text);

  /// The judge's verdict, which it is asked for only where none is kept for the text. A refusal for want of memory
  /// is not kept. Safe to call from any thread.
  GlslVerdict judge(std::string_view text, GPU_SHADER_TYPE stage, const spirv::Limits* device = nullptr,
                    const GlslLimits& limits = {}, const DriverMacros& driver_defines = {});
  std::optional<std::string> refusal(std::string_view text, GPU_SHADER_TYPE stage,
                                     const spirv::Limits* device = nullptr, const GlslLimits& limits = {},
                                     const DriverMacros& driver_defines = {}) {
    return judge(text, stage, device, limits, driver_defines).refusal;
  }

  /// The folder of the files, empty where verdicts are kept in memory only.
  const std::filesystem::path& folder() const;

 private:
  struct Store;
  std::unique_ptr<Store> store_;
};

}  // namespace tvc
