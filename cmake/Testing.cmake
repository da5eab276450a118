# Test and benchmark programs.

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

# The programs labelled `threads`, which is all that the thread sanitizer's run needs to build.
add_custom_target(threaded_tests)

# What the programs under test keep in the user's cache folder goes to the build's own.
set(TARVON_TEST_CACHE "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache")

# A GoogleTest program made of the calling folder's *_test.cpp files (or of SOURCES). Each case is the
# ctest test <target>.<suite>.<case>, in a process of its own. NEEDS names targets that it loads or starts. THREADS
# marks a program whose code under test runs threads of its own: its cases carry the label `threads`, which selects
# them for the thread sanitizer's run (scripts/test tsan).
function(tarvon_test target)
  cmake_parse_arguments(ARG "THREADS" "" "SOURCES;LIBRARIES;NEEDS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS *_test.cpp)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE test_support ${ARG_LIBRARIES} GTest::gmock GTest::gtest_main)
  # The libraries under test are optimised; optimising the tests themselves would only double the build time.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O0>)
  if(ARG_NEEDS)
    add_dependencies(${target} ${ARG_NEEDS})
  endif()
  set(labels)
  if(ARG_THREADS)
    set(labels LABELS threads)
    add_dependencies(threaded_tests ${target})
  endif()
  gtest_discover_tests(${target} TEST_PREFIX ${target}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES PROPERTIES TIMEOUT 300 ENVIRONMENT "${TARVON_TEST_CACHE}" ${labels})
endfunction()

# A benchmark program made of <target>.cpp, left in the build's bench/ folder. The target `benchmarks` builds all.
add_custom_target(benchmarks)
function(tarvon_benchmark target)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;NEEDS" ${ARGN})
  add_executable(${target} EXCLUDE_FROM_ALL ${target}.cpp)
  target_link_libraries(${target} PRIVATE test_support bench_support ${ARG_LIBRARIES})
  if(ARG_NEEDS)
    add_dependencies(${target} ${ARG_NEEDS})
  endif()
  add_dependencies(benchmarks ${target})
endfunction()

# Each *_test.lua file of the calling folder is the ctest test script.<name>, run in a real window of the engine
# (see tests/support/script_rig/rig.lua).
# MEMORY_LIMIT_GB keeps each test's memory below that many gigabytes, so that memory granted where it should be
# refused fails the test instead of filling the machine: it is an address-space limit, and under the address
# sanitizer, which reserves terabytes of address space, a limit on resident memory with no allocation above a quarter
# of it.
find_program(PRLIMIT prlimit REQUIRED)
function(tarvon_script_tests)
  cmake_parse_arguments(ARG "" "MEMORY_LIMIT_GB" "" ${ARGN})
  set(runner script_rig)
  set(environment "${TARVON_TEST_CACHE}")
  if(ARG_MEMORY_LIMIT_GB AND TARVON_SANITIZE MATCHES address)
    math(EXPR megabytes "${ARG_MEMORY_LIMIT_GB} * 1024")
    math(EXPR largest "${megabytes} / 4")
    list(APPEND environment
      "ASAN_OPTIONS=hard_rss_limit_mb=${megabytes}:max_allocation_size_mb=${largest}:allocator_may_return_null=1")
  elseif(ARG_MEMORY_LIMIT_GB AND NOT TARVON_SANITIZE)
    math(EXPR bytes "${ARG_MEMORY_LIMIT_GB} << 30")
    set(runner ${PRLIMIT} --as=${bytes} $<TARGET_FILE:script_rig>)
  endif()
  file(GLOB scripts CONFIGURE_DEPENDS *_test.lua)
  foreach(script ${scripts})
    cmake_path(GET script STEM name)
    add_test(NAME script.${name} COMMAND ${runner} ${script})
    set_tests_properties(script.${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${environment}")
  endforeach()
endfunction()
