# Builds each entry of binder_refused.cpp that the binder must refuse, and checks that it is refused for its reason.
# usage: cmake -DBUILD=<build folder> -P refused.cmake
set(cases
  "an integer after an out-text: say whether it is the text's size"
  "a Limit follows the out-text array that it measures")
set(number 0)
foreach(reason IN LISTS cases)
  math(EXPR number "${number} + 1")
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target binder_refused_${number}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  string(FIND "${output}" "${reason}" found)
  if(status EQUAL 0)
    message(SEND_ERROR "case ${number} was built, but the binder should have refused it")
  elseif(found EQUAL -1)
    message(SEND_ERROR "case ${number} failed, but not because \"${reason}\":\n${output}")
  endif()
endforeach()
