# Helpers shared by every folder's CMakeLists.txt.
#
# kq_library(<target> [DEPS <targets...>] [SEPARATE <files...>])
#   A static library of every .cpp in the calling folder. Headers are included
#   from the repository root: #include "console/runtime/CObjList.h".
#   SEPARATE: see kq_unity.
#
# kq_unity(<target> [SEPARATE <files...>])
#   With KQ_UNITY, the target's sources are compiled a few at a time as one
#   unit each (test.sh's one-off builds: the headers are parsed once a batch).
#   Files of one batch share their file-local names, so a file whose
#   anonymous-namespace name is also another file's of the target is named
#   in SEPARATE (file names in the calling folder) and compiled on its own.
#
# kq_test(<target> [DEPS <targets...>] [LABELS <labels...>] [SEPARATE <files...>])
#   One GoogleTest binary of every .cpp in the calling tests folder, run by
#   CTest as one test.

# kq_check_layering(<target> [FOLDER <folder>])
#   Before the target builds, checks the includes of the files in the calling
#   folder (or the named one) against cmake/Layers.cmake.
function(kq_check_layering target)
  cmake_parse_arguments(ARG "" "FOLDER" "" ${ARGN})
  if(ARG_FOLDER)
    set(folder ${ARG_FOLDER})
  else()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}-layering.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DSTAMP=${stamp} "-DSOURCES=${files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake ${PROJECT_SOURCE_DIR}/cmake/Layers.cmake
    COMMENT "Checking the includes of ${folder}/"
    VERBATIM)
  add_custom_target(${target}_layering DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layering)
endfunction()

function(kq_unity target)
  cmake_parse_arguments(ARG "" "" "SEPARATE" ${ARGN})
  if(NOT KQ_UNITY OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KQ_UNITY_BATCH_SIZE})
  foreach(file IN LISTS ARG_SEPARATE)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# With KQ_PCH and without KQ_UNITY (the Release check), each library
# precompiles the standard headers most of its files include: parsing them
# is most of a small file's compile.
function(kq_library_pch target)
  if(NOT KQ_PCH OR KQ_UNITY OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    return()
  endif()
  target_precompile_headers(${target} PRIVATE <algorithm> <array> <cstdint> <cstring> <functional> <memory>
    <optional> <span> <string> <string_view> <vector>)
endfunction()

function(kq_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SEPARATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    endif()
    kq_unity(${target} SEPARATE ${ARG_SEPARATE})
    kq_library_pch(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
  endif()
  kq_check_layering(${target})
endfunction()

# With KQ_PCH, the test programs share one precompiled GoogleTest and
# GoogleMock header: every test file includes them and parsing them is most
# of a small test file's compile. ccache does not cache a compile that uses a
# precompiled header unless told to, so a build through ccache does without.
function(kq_test_pch target)
  if(NOT KQ_PCH OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    return()
  endif()
  if(NOT TARGET kq_test_pch)
    file(WRITE ${CMAKE_BINARY_DIR}/kq_test_pch.cpp "")
    add_library(kq_test_pch OBJECT ${CMAKE_BINARY_DIR}/kq_test_pch.cpp)
    target_link_libraries(kq_test_pch PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(kq_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM kq_test_pch)
endfunction()

function(kq_test target)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS;SEPARATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  kq_test_pch(${target})
  kq_unity(${target} SEPARATE ${ARG_SEPARATE})
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "KQ_RESOURCES=${PROJECT_SOURCE_DIR}/resources;KQ_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
  if(ARG_LABELS)
    set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
