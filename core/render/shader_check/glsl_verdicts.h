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

/// What is known of the driver's macros where it cannot be asked: its answer, as DriverMacros gives it, or nothing
/// for a question that no answer kept covers.
using KnownDriverMacros = std::function<std::optional<bool>(std::string_view head, std::string_view name)>;

/// A text being judged ahead of its use (GlslVerdicts::judge_soon): whether its judging has ended, which it has from
/// the start where it was left to the thread that uses the text. Copies share one state.
class GlslTicket {
 public:
  /// One that has ended.
  GlslTicket();
  bool ready() const;
  void wait() const;

  struct State;
  explicit GlslTicket(std::shared_ptr<State> state);

 private:
  std::shared_ptr<State> state_;
};

/// read_glsl(), as a judge: by a judge of the text's version in a process of its own, where one can answer
/// (glsl_judges.h), else on the calling thread.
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
  /// the texts that it judged then and whose verdicts are no longer kept, and those verdicts are read into memory;
  /// the texts judged until the next scene is prepared are listed for the next run. Returns the version lines whose
  /// tables it begins. Called by the thread that reads scenes, before it reads what the scene names. The tables are
  /// built apart, as glsl_prepare() builds them; the rest, a digest and a few small files, is done on the calling
  /// thread, since a thread started for it cost the run more than it saved.
  std::vector<std::string> prepare(std::string_view scene);
  /// Writes what waits to be written: the list of the scene's texts, which is written when the next scene is prepared,
  /// at the verdicts' end and at the program's end (utils::at_process_end), not as each text joins it.
  void write_waiting();
  /// glsl_prepare() of a text that the scene reads besides its own, such as a script's file, where the scene has no
  /// list of its texts.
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

  /// Begins judging `text` as judge() would with these limits, on a worker thread, and returns at once; a judge() of
  /// the same text and limits that comes while it runs waits for it and then finds its verdict kept. With
  /// `driver_identity`, the driver is asked as judge() asks it through a DriverMacros, and answered with what was kept
  /// for contexts of that identity (keep_driver_answer); without, as judge() without one. The text is left to judge(),
  /// which the ticket tells at once, where no worker can be started, where too many texts wait, and, once it has been
  /// read, where its judging asks the driver a question that no answer kept covers. `device` is copied.
  GlslTicket judge_soon(std::string text, GPU_SHADER_TYPE stage, const spirv::Limits* device = nullptr,
                        const GlslLimits& limits = {}, std::optional<std::string> driver_identity = std::nullopt);

  /// What a driver whose contexts go by `identity` (whatever tells them apart: vendor, renderer, version, profile,
  /// extensions) answered of the macro `name` after the version line `head` of a text of `stage`, in this run or, as
  /// verdicts are, in one before; nothing where it was not asked. At most kMostDriverAnswers are kept an identity.
  std::optional<bool> driver_answer(std::string_view identity, GPU_SHADER_TYPE stage, std::string_view head,
                                    std::string_view name);
  void keep_driver_answer(std::string_view identity, GPU_SHADER_TYPE stage, std::string_view head,
                          std::string_view name, bool defined);
  static constexpr std::size_t kMostDriverAnswers = 1024;

  /// What the driver whose contexts go by `identity` did with the program or stage that `work` names (the stages and
  /// the codes that it was given, and whether it linked them), as keep_driver_verdict() kept it in this run or, as
  /// verdicts are, in one before: nothing where it was not asked, else its refusal, or nothing in it where it finished.
  std::optional<std::optional<std::string>> driver_verdict(std::string_view identity, std::string_view work);
  void keep_driver_verdict(std::string_view identity, std::string_view work, const std::optional<std::string>& refusal);

  /// The folder of the files, empty where verdicts are kept in memory only.
  const std::filesystem::path& folder() const;

 private:
  struct Store;
  struct Ahead;
  std::unique_ptr<Store> store_;
  /// The workers of judge_soon(), which end before the store.
  std::unique_ptr<Ahead> ahead_;
};

}  // namespace tvc
