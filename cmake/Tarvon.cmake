# The kinds of target that the project has, and where the build leaves them.

set(TARVON_BIN_DIR ${PROJECT_BINARY_DIR}/bin)
set(TARVON_DYLIBS_DIR ${TARVON_BIN_DIR}/dylibs)
set(TARVON_DATA_DIR ${TARVON_BIN_DIR}/data)
set(TARVON_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)

# Linked in the way that makes them cheaper to load: most addresses that the loader fills in point into the object
# itself, and packed, their lists in the engine's two libraries take 3 kB of pages to read instead of 290 kB.
set(TARVON_LOAD_OPTIONS LINKER:-z,pack-relative-relocs)

# Adds every .cpp file of the calling folder to a target.
function(tarvon_sources target)
  file(GLOB sources CONFIGURE_DEPENDS *.cpp)
  target_sources(${target} PRIVATE ${sources})
endfunction()

# Enters every sub-folder that has a CMakeLists.txt.
function(tarvon_subfolders)
  file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
  foreach(list ${lists})
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory(${folder})
  endforeach()
endfunction()

# A shared library in bin/dylibs, called lib<file_name>.so.
function(tarvon_shared_library target file_name)
  add_library(${target} SHARED CMakeLists.txt)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${file_name} LIBRARY_OUTPUT_DIRECTORY ${TARVON_DYLIBS_DIR} LINKER_LANGUAGE CXX
    BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH $ORIGIN)
  target_link_options(${target} PRIVATE ${TARVON_LOAD_OPTIONS})
endfunction()

# A plug-in made of the calling folder's sources: bin/dylibs/<target>_x64.so.
function(tarvon_plugin target)
  add_library(${target} MODULE)
  tarvon_sources(${target})
  target_link_libraries(${target} PRIVATE tvc)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${target}_x64 LIBRARY_OUTPUT_DIRECTORY ${TARVON_DYLIBS_DIR}
    BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH $ORIGIN)
  target_link_options(${target} PRIVATE ${TARVON_LOAD_OPTIONS})
endfunction()

# A program in bin/, which finds the libraries wherever that folder is moved to.
#
# Each symbol that a library binds is looked for in the program's libraries in the order of the program's list,
# so the libraries that most look-ups end in come first: libcrypto, which comes in with the zip reader and binds
# its 3,400 symbols as it loads, then the C and C++ run-times. A start costs some 2.8 M instructions fewer.
function(tarvon_program target)
  add_executable(${target} ${ARGN})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TARVON_BIN_DIR} BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH $ORIGIN/dylibs)
  target_link_options(${target} PRIVATE ${TARVON_LOAD_OPTIONS} LINKER:--push-state,--no-as-needed
                      $<TARGET_PROPERTY:dep::crypto,INTERFACE_LINK_LIBRARIES> -l:libc.so.6 -lstdc++ LINKER:--pop-state)
endfunction()

# Compiles files of the calling folder into a target. For core/ui/blit.vert, the header
# "core/ui/blit.vert.h" declares `std::string_view embedded::blit_vert`, whose data is followed by a zero
# byte and aligned for SPIR-V words. Files made by the build are given by their absolute path.
function(tarvon_embed target)
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE folder)
  set(script ${PROJECT_SOURCE_DIR}/cmake/Embed.cmake)
  foreach(file ${ARGN})
    cmake_path(ABSOLUTE_PATH file OUTPUT_VARIABLE input)
    cmake_path(GET file FILENAME name)
    set(header ${TARVON_GENERATED_DIR}/${folder}/${name}.h)
    add_custom_command(OUTPUT ${header} DEPENDS ${input} ${script}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${header} -P ${script})
    list(APPEND headers ${header})
  endforeach()
  string(MAKE_C_IDENTIFIER "embed_${folder}_${name}" step)
  add_custom_target(${step} DEPENDS ${headers})
  add_dependencies(${target} ${step})
endfunction()

# Compiles GLSL files of the calling folder to SPIR-V for Vulkan; the file ending gives the stage. Each module is
# embedded in the target as by tarvon_embed() (fur.vert gives "folder/fur.vert.spv.h" and `embedded::fur_vert_spv`)
# or, with TO, left in that folder as fur.vert.spv. ENVIRONMENT is vulkan1.0 unless given. For a variant of a shader,
# DEFINES sets macros and SUFFIX tells the module apart: fur_tinted.vert.spv. NAME replaces the whole file name of a
# single module.
function(tarvon_spirv target)
  cmake_parse_arguments(ARG "" "TO;ENVIRONMENT;SUFFIX;NAME" "DEFINES" ${ARGN})
  if(NOT ARG_ENVIRONMENT)
    set(ARG_ENVIRONMENT vulkan1.0)
  endif()
  set(folder ${CMAKE_CURRENT_BINARY_DIR})
  if(ARG_TO)
    set(folder ${ARG_TO})
  endif()
  list(TRANSFORM ARG_DEFINES PREPEND -D)
  foreach(file ${ARG_UNPARSED_ARGUMENTS})
    cmake_path(ABSOLUTE_PATH file OUTPUT_VARIABLE input)
    cmake_path(GET file STEM stem)
    cmake_path(GET file EXTENSION stage)
    set(name ${stem}${ARG_SUFFIX}${stage}.spv)
    if(ARG_NAME)
      set(name ${ARG_NAME})
    endif()
    set(depfile ${CMAKE_CURRENT_BINARY_DIR}/${name}.d)
    add_custom_command(OUTPUT ${folder}/${name} DEPENDS ${input} DEPFILE ${depfile}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${GLSLANG} --quiet --target-env ${ARG_ENVIRONMENT} -I${PROJECT_SOURCE_DIR} ${ARG_DEFINES}
              --depfile ${depfile} -o ${folder}/${name} ${input})
    list(APPEND modules ${folder}/${name})
  endforeach()
  if(ARG_TO)
    string(MAKE_C_IDENTIFIER "spirv_${target}_${name}" step)
    add_custom_target(${step} DEPENDS ${modules})
    add_dependencies(${target} ${step})
  else()
    tarvon_embed(${target} ${modules})
  endif()
endfunction()

# Sets `result` to the targets that have been defined so far in a folder and below it.
function(tarvon_targets_below folder result)
  get_directory_property(targets DIRECTORY ${folder} BUILDSYSTEM_TARGETS)
  get_directory_property(subfolders DIRECTORY ${folder} SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    tarvon_targets_below(${subfolder} more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()
