# Runs cmake/CheckLayering.cmake over a small tree of its own and checks what
# it lets through and what it refuses (cmake -P, -DWORK=<scratch folder>).
# Run by CTest as kq_layering_check.
cmake_minimum_required(VERSION 3.25)
set(script ${CMAKE_CURRENT_LIST_DIR}/../../cmake/CheckLayering.cmake)
file(REMOVE_RECURSE ${WORK})

# Writes a file of the scratch tree with the given include lines.
function(write_file path)
  string(REPLACE ";" "\n" text "${ARGN}")
  file(WRITE ${WORK}/${path} "${text}\n")
endfunction()

write_file(console/lcd/CLCDWindow.h "#pragma once")
write_file(console/hmi/CHMIPane.h "#pragma once")
write_file(console/hmi/CHMIWindow.h "#pragma once")

# Each case: a name, the folder, the file, its include, and the text the
# check must print (empty: it must pass).
set(cases
  "top-folder path down|console/lcd|console/lcd/A.cpp|#include \"console/hmi/CHMIPane.h\"|"
  "top-folder path up|console/hmi|console/hmi/B.cpp|#include \"console/lcd/CLCDWindow.h\"|console/lcd/ is not below console/hmi/"
  "relative path up|console/hmi|console/hmi/C.cpp|#include \"../lcd/CLCDWindow.h\"|console/lcd/ is not below console/hmi/"
  "relative path down|console/lcd|console/lcd/D.cpp|#include \"../hmi/CHMIPane.h\"|"
  "beside the file|console/hmi|console/hmi/E.cpp|#include \"CHMIWindow.h\"|"
  "climbing to no file|console/hmi|console/hmi/F.cpp|#include \"../missing/X.h\"|names no file beside"
  "climbing out of the tree|console/hmi|console/hmi/G.cpp|#include \"../../../outside.h\"|leaves the tree"
  "a system header|console/hmi|console/hmi/H.cpp|#include <vector>|"
  "top-folder path climbing up|console/hmi|console/hmi/I.cpp|#include \"console/hmi/../lcd/CLCDWindow.h\"|console/lcd/ is not below console/hmi/"
  "top-folder path climbing down|console/lcd|console/lcd/J.cpp|#include \"console/lcd/.././hmi/CHMIPane.h\"|"
  "top-folder path climbing to no file|console/hmi|console/hmi/K.cpp|#include \"console/hmi/../missing/X.h\"|names no file of the tree"
  "top-folder path climbing out|console/hmi|console/hmi/L.cpp|#include \"console/../../outside.h\"|leaves the tree")
write_file(../outside.h "#pragma once")

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 folder)
  list(GET fields 2 path)
  list(GET fields 3 include)
  list(LENGTH fields count)
  set(expected "")
  if(count GREATER 4)
    list(GET fields 4 expected)
  endif()
  write_file(${path} "${include}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DSTAMP=${WORK}/stamp -DSOURCES=${WORK}/${path} -DROOT=${WORK}
            -P ${script}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      string(APPEND failures "${name}: refused, but it keeps to the layers:\n${out}\n")
    endif()
  elseif(result EQUAL 0)
    string(APPEND failures "${name}: let through, but it breaks the layers\n")
  else()
    # cmake wraps the message: compare with the line breaks taken out.
    string(REGEX REPLACE "[ \n]+" " " out "${out}")
    string(FIND "${out}" "${expected}" at)
    string(FIND "${out}" "${path}:1:" line_at)
    if(at EQUAL -1 OR line_at EQUAL -1)
      string(APPEND failures "${name}: refused without the file, line and \"${expected}\":\n${out}\n")
    endif()
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "every include case is checked as it should be")
