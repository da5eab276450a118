# Language level, warnings and sanitizers, the same for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

# Sources and generated headers are both included by their path from the root.
include_directories(${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)

# Designated initialisers that leave the other fields zero are how GL, X and Vulkan records are filled in.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
if(TARVON_WERROR)
  add_compile_options(-Werror)
endif()

# Nobody replaces our functions at load time, so calls inside a library need not go through the PLT.
add_compile_options(-fno-semantic-interposition)
add_link_options(LINKER:-Bsymbolic-functions LINKER:--as-needed)
# Calls into other libraries keep their PLT stubs, but for the Lua calls of every script entry (engine/lua/stack.h):
# with -fno-plt the loader binds every such symbol before the first frame, which costs a start more than the stubs cost
# a frame of thousands of draws. Nor is there link-time optimisation: every function is exported, so it inlines little,
# and it leaves the instructions of a start and of a script's draw within a few tenths of a percent while each link of a
# library takes seconds instead of a fraction.

if(TARVON_SANITIZE)
  add_compile_options(-fsanitize=${TARVON_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TARVON_SANITIZE})
  if(TARVON_SANITIZE MATCHES address)
    # So that the leak checker can name the system library that leaked; see the source.
    add_library(keep_system_libraries OBJECT ${CMAKE_CURRENT_LIST_DIR}/keep_system_libraries.cpp)
    target_link_options(keep_system_libraries INTERFACE LINKER:--export-dynamic-symbol=dlclose)
    link_libraries($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:keep_system_libraries>)
  endif()
else()
  add_link_options(LINKER:-z,defs)
endif()
