# Packs the demo folder FOLDER as the container OUT with the packer PACK, as the build packs the examples.
# The GLSL files in its spirv/ folder, if it has one, are first compiled for Vulkan with GLSLANG in a copy of the
# folder made in WORK: spirv/ring.vert gets spirv/ring.vert.spv. Files that are SPIR-V already are left as they are.
# usage: cmake -DFOLDER=... -DOUT=... -DPACK=... -DGLSLANG=... -DWORK=... -P PackDemo.cmake

foreach(setting FOLDER OUT PACK GLSLANG WORK)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "PackDemo.cmake needs -D${setting}=...")
  endif()
endforeach()

file(GLOB shaders LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/spirv/*)
list(FILTER shaders EXCLUDE REGEX "\\.spv$")
set(source ${FOLDER})
if(shaders)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${FOLDER}/ DESTINATION ${WORK})
  foreach(shader ${shaders})
    execute_process(COMMAND ${GLSLANG} --quiet -V -o ${WORK}/${shader}.spv ${FOLDER}/${shader}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "The shader ${FOLDER}/${shader} does not compile")
    endif()
  endforeach()
  set(source ${WORK})
endif()
execute_process(COMMAND ${PACK} ${source} ${OUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "The demo ${FOLDER} was not packed")
endif()
