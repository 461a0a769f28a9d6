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
#   CTest as one test; its COST is the one KQ_SLOW_TESTS gives it.

# kq_use_fast_linker()
#   Links with mold where the compiler can: a test program links most of the
#   tree's archives, and the default linker spends more time on that than on
#   compiling the test itself. KQ_LINKER names another (lld, bfd, ...).

# kq_pack_relocations(<target>)
#   Links the program with its relative relocations packed (DT_RELR): a
#   position-independent program of this size otherwise carries 2 MiB of
#   relocation records, which the loader reads at start and which then stay
#   resident. Only where such a program runs: with the fast linker when it
#   marks the packing for the C library (mold 1.10 does not, and its program
#   does not start), else with the compiler's default linker, else not at all.
#   Optimised builds only: a checked Debug build is never measured for its
#   memory, and the default linker would slow its link.

# kq_code_sections()
#   With KQ_CODE_SECTIONS, optimised builds compile each function and each
#   datum into a section of its own, so that kq_drop_unused_code can leave out
#   single functions, not only whole objects. Called before the folders are
#   added, so that every library's objects are made so. Off by default until
#   an editor linked so has been seen to start and measured: every object
#   then compiles anew.
#
# kq_drop_unused_code(<target>)
#   Links the program without the sections nothing in it refers to: a
#   library object brings all of its functions, most of which the program
#   never calls, and every page of code the program maps is read in and stays
#   resident. Optimised builds only, like kq_pack_relocations: a Debug build's
#   link stays as fast as it was.

# kq_optimised(<files...>)
#   Files of the calling folder compiled with -O2 in Debug builds too (the
#   sanitizers still check them): the pixel loops that every screen test runs
#   millions of times, which unoptimised make most of a test's time. Such a
#   file is compiled on its own, outside the batches and without the
#   library's precompiled header (made unoptimised). With KQ_FUZZ it carries
#   no fuzzer coverage: no input decides its loops, and the coverage calls
#   made the screen tests a third slower.

# kq_check_layering(<target> [FOLDER <folder>])
#   Before the target builds, checks the includes of the files in the calling
#   folder (or the named one) against cmake/Layers.cmake.
set(KQ_LINKER mold CACHE STRING "Linker passed to -fuse-ld= when the compiler accepts it (empty: the default)")
macro(kq_use_fast_linker)
  if(KQ_LINKER)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=${KQ_LINKER} KQ_HAVE_LINKER_${KQ_LINKER})
    if(KQ_HAVE_LINKER_${KQ_LINKER})
      add_link_options(-fuse-ld=${KQ_LINKER})
    endif()
  endif()
endmacro()

function(kq_pack_relocations target)
  if(NOT CMAKE_BUILD_TYPE MATCHES "${KQ_OPTIMISED_BUILD_TYPES}")
    return()
  endif()
  include(CheckCXXSourceRuns)
  # A pointer in initialised data: a relocation to pack.
  set(source "static int value = 7; int* pointer = &value; int main() { return *pointer == 7 ? 0 : 1; }")
  if(KQ_LINKER AND KQ_HAVE_LINKER_${KQ_LINKER})
    set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=${KQ_LINKER} -Wl,-z,pack-relative-relocs)
    check_cxx_source_runs("${source}" KQ_PACKED_RELOCATIONS_RUN_${KQ_LINKER})
    if(KQ_PACKED_RELOCATIONS_RUN_${KQ_LINKER})
      target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
      return()
    endif()
  endif()
  set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=bfd -Wl,-z,pack-relative-relocs)
  check_cxx_source_runs("${source}" KQ_PACKED_RELOCATIONS_RUN_bfd)
  if(KQ_PACKED_RELOCATIONS_RUN_bfd)
    target_link_options(${target} PRIVATE -fuse-ld=bfd -Wl,-z,pack-relative-relocs)
  endif()
endfunction()

set(KQ_OPTIMISED_BUILD_TYPES "^(Release|RelWithDebInfo|MinSizeRel)$")
option(KQ_CODE_SECTIONS "Optimised builds: a section per function and datum (see kq_code_sections)" OFF)
macro(kq_code_sections)
  if(KQ_CODE_SECTIONS AND CMAKE_BUILD_TYPE MATCHES "${KQ_OPTIMISED_BUILD_TYPES}")
    add_compile_options(-ffunction-sections -fdata-sections)
  endif()
endmacro()

function(kq_drop_unused_code target)
  if(CMAKE_BUILD_TYPE MATCHES "${KQ_OPTIMISED_BUILD_TYPES}")
    target_link_options(${target} PRIVATE LINKER:--gc-sections)
  endif()
endfunction()

function(kq_optimised)
  set(options -O2)
  if(KQ_FUZZ)
    list(APPEND options -fno-sanitize=fuzzer-no-link)
  endif()
  foreach(file IN LISTS ARGN)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${file} PROPERTIES
                                COMPILE_OPTIONS "$<$<CONFIG:Debug>:${options}>" SKIP_PRECOMPILE_HEADERS ON)
  endforeach()
endfunction()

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
    kq_test_sanitize(kq_test_pch)
    target_precompile_headers(kq_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM kq_test_pch)
endfunction()

# The libraries keep every check of KQ_SANITIZE; a test program's own code
# leaves out the dynamic-type check, which instruments each member call of the
# assertion macros and made a third of the tests' compile. Nor does it carry
# the fuzzers' coverage (KQ_FUZZ): no fuzzer links a test, and the coverage
# calls cost a sixth of a test file's compile.
function(kq_test_sanitize target)
  if(KQ_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
  endif()
  if(KQ_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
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
  kq_test_sanitize(${target})
  kq_test_pch(${target})
  kq_unity(${target} SEPARATE ${ARG_SEPARATE})
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "KQ_RESOURCES=${PROJECT_SOURCE_DIR}/resources;KQ_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
  if(ARG_LABELS)
    set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  foreach(entry IN LISTS KQ_SLOW_TESTS)
    if(entry MATCHES "^${target}=([0-9]+)$")
      set_tests_properties(${target} PROPERTIES COST ${CMAKE_MATCH_1})
    endif()
  endforeach()
endfunction()
