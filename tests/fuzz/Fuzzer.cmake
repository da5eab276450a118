# The libFuzzer program. It is made of the readers and what they call, a third of the project, and not linked to the
# libraries. What no target reaches (renderers, Lua, demos) is left unresolved: a crash at address 0 means that a source
# is missing here.

set(patterns
  cli/apply_options cli/command_line
  core/assets/* core/image/* core/kernel/* core/math/* core/mesh/* core/node/* core/render/* core/runtime/* core/scene/*
  core/drawables/bm_charset core/drawables/model core/drawables/scene core/opengl/spirv_limits
  core/ui/font_atlas core/ui/vector/face core/ui/vector/rasterizer
  engine/core/*
  host/command_line host/config_files host/container host/demo_file host/drop_target host/messages host/whole_files
  sdk/runtime/console sdk/runtime/globals sdk/runtime/gpu_monitoring sdk/runtime/parameters sdk/runtime/qz
  sdk/runtime/registry sdk/runtime/startup
  sdk/runtime/submission/transport
  tests/support/paths tests/support/recording_renderer)
list(TRANSFORM patterns REPLACE .+ ${PROJECT_SOURCE_DIR}/\\0.cpp)
file(GLOB sources CONFIGURE_DEPENDS ${patterns})
list(FILTER sources EXCLUDE REGEX /about.cpp$)

add_library(fuzzed STATIC ${sources} ${gpumon_sources} ${vulkan_sources})
target_compile_options(fuzzed PUBLIC -fsanitize=fuzzer-no-link -ffunction-sections -fdata-sections)
target_precompile_headers(fuzzed PRIVATE <algorithm> <functional> <map> <memory> <mutex> <string> <unordered_map> <vector>)
target_link_libraries(fuzzed PUBLIC dep::crypto dep::freetype dep::gif dep::gl dep::imgui_headers dep::jpeg dep::lib3ds dep::meshoptimizer dep::png
  dep::qrcodegen dep::spirv_cross dep::spirv_headers dep::spirv_tools_opt dep::sqlite dep::stb dep::openexr dep::vulkan dep::tinygltf
  dep::tinyobjloader dep::tinyxml2 dep::x11 dep::zbar dep::zip dep::zlib ${IMGUI_ARCHIVE})
set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/paths.cpp PROPERTIES COMPILE_DEFINITIONS
  "TARVON_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\";TARVON_BUILD_DIR=\"${PROJECT_BINARY_DIR}\"")
add_dependencies(fuzzed embed_engine_core_error_scene_xml embed_core_ui_vector_Roboto_Regular_ttf
  embed_core_ui_vector_Roboto_Bold_ttf)

# Their arithmetic is their own affair; their memory accesses are not.
set_source_files_properties(header_libraries.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=undefined)

add_executable(fuzzer fuzzer.cpp header_libraries.cpp targets.cpp)
target_link_libraries(fuzzer PRIVATE fuzzed)
# The 3DS library calls the two chunk functions that take the place of its own only where the program exports them,
# as the engine's shared library does.
target_link_options(fuzzer PRIVATE -fsanitize=fuzzer -no-pie LINKER:--gc-sections LINKER:--unresolved-symbols=ignore-all
  LINKER:--export-dynamic-symbol=lib3ds_chunk_read_start LINKER:--export-dynamic-symbol=lib3ds_chunk_read_end)

# The OpenEXR reader, which the core library opens by its file name, is linked here under that name, built like the
# rest, so that the program has it loaded already and the fuzzer reaches OpenEXR files.
add_library(fuzzed_exr_reader SHARED ${PROJECT_SOURCE_DIR}/core/assets/exr/exr_reader.cpp)
target_compile_options(fuzzed_exr_reader PRIVATE -fsanitize=fuzzer-no-link)
target_link_libraries(fuzzed_exr_reader PRIVATE dep::openexr)
set_target_properties(fuzzed_exr_reader PROPERTIES OUTPUT_NAME tarvon_exr CXX_VISIBILITY_PRESET hidden)
target_link_libraries(fuzzer PRIVATE LINKER:--push-state,--no-as-needed fuzzed_exr_reader LINKER:--pop-state)
