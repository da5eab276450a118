# Writes to OUTPUT an override for each virtual operation that the header INPUT declares, which calls `forward`
# with the operation's position and its arguments.

file(READ ${INPUT} header)
string(REGEX REPLACE "//[^\n]*" "" header "${header}")
string(REGEX MATCHALL "virtual [^(]+\\([^)]*\\)( const)?" operations "${header}")

set(position 0)
foreach(operation ${operations})
  math(EXPR position "${position} + 1")
  string(REGEX MATCH "virtual (.+) ([a-zA-Z0-9_]+)\\((.*)\\)( const)?" parts "${operation}")
  set(result "${CMAKE_MATCH_1}")
  set(signature "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}(${CMAKE_MATCH_3})${CMAKE_MATCH_4}")
  string(REGEX REPLACE "[^,]*[ *&]([a-zA-Z0-9_]+)(,|$)" ", \\1" arguments "${CMAKE_MATCH_3}")
  string(APPEND overrides "${signature} override { return forward<${result}>(${position}${arguments}); }\n")
endforeach()
file(WRITE ${OUTPUT} "${overrides}")
