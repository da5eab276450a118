# Packs the demo folder FOLDER as the container OUT with the packer PACK, as the build packs the examples.
# The GLSL shader stages in its spirv/ folder, if it has one, are first compiled for Vulkan with GLSLANG in a copy of
# the folder made in WORK: spirv/ring.vert gets spirv/ring.vert.spv. WORK is emptied first, so it must not hold FOLDER
# nor lie within it.
# usage: cmake -DFOLDER=... -DOUT=... -DPACK=... -DGLSLANG=... -DWORK=... -P PackDemo.cmake

foreach(setting FOLDER OUT PACK GLSLANG WORK)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "PackDemo.cmake needs -D${setting}=...")
  endif()
endforeach()

file(REAL_PATH ${FOLDER} folder)
file(REAL_PATH ${WORK} work)
cmake_path(IS_PREFIX folder ${work} NORMALIZE work_in_folder)
cmake_path(IS_PREFIX work ${folder} NORMALIZE folder_in_work)
if(work_in_folder OR folder_in_work)
  message(FATAL_ERROR "The demo ${FOLDER} cannot be packed through ${WORK}, which is emptied first: "
                      "the one must lie outside the other")
endif()

# The extensions by which the compiler knows a shader stage; other files there, such as included ones, stay as they are.
set(stage_extensions vert tesc tese geom frag comp mesh task rgen rint rahit rchit rmiss rcall)
set(shaders)
foreach(extension ${stage_extensions})
  file(GLOB stages LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/spirv/*.${extension})
  list(APPEND shaders ${stages})
endforeach()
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
