# Third-party libraries, each as a target dep::NAME. scripts/packages.txt lists the packages they come from.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_program(GLSLANG glslangValidator REQUIRED)

# dep::NAME from pkg-config modules.
function(tarvon_package name)
  pkg_check_modules(PC_${name} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${ARGN})
  add_library(dep::${name} ALIAS PkgConfig::PC_${name})
endfunction()

# dep::NAME for a library that comes without a pkg-config file.
function(tarvon_library name file)
  find_library(LIBRARY_${name} ${file} REQUIRED)
  add_library(dep::${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(dep::${name} INTERFACE ${LIBRARY_${name}})
endfunction()

# For libraries that `target` opens on first use (core/runtime/dynamic_library.h): their headers, and no link.
function(tarvon_opened_on_use target)
  foreach(name ${ARGN})
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:dep::${name},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
endfunction()

tarvon_package(crypto libcrypto)
tarvon_package(freetype freetype2)
tarvon_package(gif libgif)
tarvon_package(gl gl)
tarvon_package(jpeg libjpeg)
tarvon_package(lua lua5.4)
# OpenEXR images: the core reads their headers, the image library their pixels.
tarvon_package(openexr OpenEXR)
# Not linked but loaded at run time; looked for here so that a build without them stops at once.
tarvon_package(lua_modules lua5.4-filesystem lua5.4-socket lua5.4-mime lua5.4-sql-sqlite3)
tarvon_package(png libpng)
tarvon_package(qrcodegen qrcodegen)
tarvon_package(spirv_headers SPIRV-Headers)
# The reflection of SPIR-V modules: what their entry points declare and use.
tarvon_package(spirv_cross spirv-cross-c-shared)
tarvon_package(sqlite sqlite3)
tarvon_package(stb stb)
tarvon_package(tinygltf tinygltf)
tarvon_package(tinyobjloader tinyobjloader)
tarvon_package(tinyxml2 tinyxml2)
tarvon_package(vulkan vulkan)
tarvon_package(x11 x11)
tarvon_package(zbar zbar)
tarvon_package(zip libzip)
tarvon_package(zlib zlib)
tarvon_library(lib3ds 3ds)
tarvon_library(meshoptimizer meshoptimizer)
# The validator, and of the optimiser the passes that give specialisation constants their values as a driver does.
# The package's pkg-config file also lists its linker.
tarvon_library(spirv_tools libSPIRV-Tools.a)
tarvon_library(spirv_tools_opt libSPIRV-Tools-opt.a)
target_link_libraries(dep::spirv_tools_opt INTERFACE dep::spirv_tools)
# The GLSL front end, whose syntax trees hold a text to the bounds of a module before a driver compiles it.
find_package(glslang CONFIG REQUIRED)
add_library(dep::glslang INTERFACE IMPORTED GLOBAL)
target_link_libraries(dep::glslang INTERFACE glslang::glslang glslang::glslang-default-resource-limits)

# Dear ImGui is a static archive with global state. The core library holds the one copy; everything
# else takes only the headers.
find_library(IMGUI_ARCHIVE libimgui.a REQUIRED)
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
add_library(dep::imgui_headers INTERFACE IMPORTED GLOBAL)
target_include_directories(dep::imgui_headers INTERFACE ${IMGUI_INCLUDE_DIR} ${PC_stb_INCLUDE_DIRS})

# The path of a font file of the system's packages.
function(tarvon_find_font out file)
  find_file(FONT_${file} ${file} REQUIRED NO_DEFAULT_PATH PATHS /usr/share/fonts/truetype
    PATH_SUFFIXES dejavu hack roboto/unhinted roboto/unhinted/RobotoTTF)
  set(${out} ${FONT_${file}} PARENT_SCOPE)
endfunction()
