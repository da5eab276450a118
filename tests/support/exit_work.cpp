#include "tests/support/exit_work.h"

#include <gtest/gtest.h>

#include "core/runtime/text.h"

namespace test {

constexpr int kFrames = 40;

std::string exit_work_scripts(const TempDir& folder) {
  const std::string library = build_path("tests/support/exit_work/exit_work_library.so");
  const std::string init = "library = tv_utils.dylib_load('" + library + "')\n" +
                           "tv_utils.dylib_start(library, 0, 0, '" + folder.path() + "')\n" +
                           "print('CUDA devices: ' .. tv_cuda.get_num_devices())";
  const std::string frame = tvc::utils::format(R"(
    frame = (frame or 0) + 1
    if frame <= %d then tv_utils.dylib_frame(library, 0, '') end
    if frame == %d then tv_app.stop_demo() end)",
                                               kFrames, kFrames);
  std::string elements;
  for (const auto& [run_mode, source] : {std::pair("INIT", init), std::pair("FRAME", frame)}) {
    elements +=
        std::string("<script run_mode='") + run_mode + "'><raw_data><![CDATA[" + source + "]]></raw_data></script>";
  }
  return elements;
}

void expect_library_exit_work(const TempDir& folder) {
  std::string frames;
  for (int frame = 1; frame <= kFrames; ++frame) frames += "frame " + std::to_string(frame) + "\n";
  EXPECT_EQ(read_file(folder.path("frames.txt")), frames) << "what a stream had buffered";
  EXPECT_EQ(read_file(folder.path("summary.txt")), std::to_string(kFrames) + " frames\n") << "a static destructor";
  EXPECT_EQ(read_file(folder.path("atexit.txt")), "atexit\n") << "an atexit handler";
}

std::string plugin_calls(std::string_view errors, std::string_view plugin) {
  const std::string prefix = std::string(plugin) + " plug-in: ";
  std::string calls;
  while (!errors.empty()) {
    const std::string_view line = tvc::utils::take_until(errors, '\n');
    if (line.starts_with(prefix)) calls += (calls.empty() ? "" : " ") + std::string(line.substr(prefix.size()));
  }
  return calls;
}

}  // namespace test
