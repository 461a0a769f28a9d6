# Build-time check of what a folder's files may include (cmake -P):
#   -DFOLDER=<folder of cmake/Layers.cmake> -DSTAMP=<file> -DSOURCES=<a;b;...>
#   [-DROOT=<the tree's top folder; the repository by default>]
# An include of this repository must name a header of the folder itself or
# of a folder below it in cmake/Layers.cmake; toolkit headers only in the
# toolkit folder's .cpp files. A quoted path is the repository's when it
# starts with one of its top folders, or when it names a file beside the
# including one: a relative path ("../lcd/CLCDWindow.h") is resolved first,
# so it cannot step around the rule. A path from a top folder is read with
# its "." and ".." collapsed, so "console/hmi/../lcd/CLCDWindow.h" is checked
# as console/lcd's. A path that climbs ("../") out of the tree, or to no
# file, is refused. Fails naming the file, line and rule of each wrong
# include.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
if(NOT ROOT)
  get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(toolkit "(gtk|gdk|glib|gio|gobject|pango|cairo|alsa)[-/.a-z0-9]*")
set(tops "common|platform|framework|console|app|tools|tests|bench|fuzz")

kq_layer_folders(folders)
if(NOT FOLDER IN_LIST folders)
  message(FATAL_ERROR "${FOLDER}/ has no row in cmake/Layers.cmake")
endif()
kq_layer_reach(${FOLDER} allowed)
list(APPEND allowed ${FOLDER})

set(failures "")
foreach(file IN LISTS SOURCES)
  file(STRINGS ${file} lines)
  set(number 0)
  set(toolkit_allowed FALSE)
  if(FOLDER STREQUAL KQ_TOOLKIT_FOLDER AND file MATCHES "\\.cpp$")
    set(toolkit_allowed TRUE)
  endif()
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"])")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(target MATCHES "^[<\"]${toolkit}")
      if(NOT toolkit_allowed)
        string(APPEND failures
          "${file}:${number}: toolkit header ${target} outside ${KQ_TOOLKIT_FOLDER}/*.cpp\n")
      endif()
      continue()
    endif()
    if(target MATCHES "^\"((${tops})/[^\"]*)\"$")
      # "console/hmi/../lcd/X.h" names a file of console/lcd: the layer is
      # read from the path with its "." and ".." collapsed, not as written.
      set(written "${CMAKE_MATCH_1}")
      cmake_path(SET path NORMALIZE "${written}")
      if(path MATCHES "^\\.\\.(/|$)")
        string(APPEND failures "${file}:${number}: ${target} leaves the tree\n")
        continue()
      endif()
      if(written MATCHES "(^|/)\\.\\./" AND NOT EXISTS "${ROOT}/${path}")
        string(APPEND failures "${file}:${number}: ${target} names no file of the tree: "
          "write the include without \"..\"\n")
        continue()
      endif()
    elseif(target MATCHES "^\"([^\"]*)\"$")
      # Quoted and relative: the compiler looks beside the including file
      # first, so that is the file it names when one is there.
      set(relative "${CMAKE_MATCH_1}")
      get_filename_component(dir "${file}" DIRECTORY)
      get_filename_component(resolved "${dir}/${relative}" ABSOLUTE)
      file(RELATIVE_PATH path "${ROOT}" "${resolved}")
      if(NOT EXISTS "${resolved}")
        if(relative MATCHES "(^|/)\\.\\./")
          string(APPEND failures "${file}:${number}: ${target} names no file beside ${file}: "
            "write the include from its top folder\n")
        endif()
        continue()
      endif()
      if(path MATCHES "^\\.\\./")
        string(APPEND failures "${file}:${number}: ${target} leaves the tree\n")
        continue()
      endif()
    else()
      continue()
    endif()
    kq_layer_of("${path}" layer)
    if(NOT layer)
      string(APPEND failures "${file}:${number}: ${FOLDER}/ may not include ${target}: "
        "its folder is no layer of cmake/Layers.cmake\n")
    elseif(NOT layer IN_LIST allowed)
      string(APPEND failures "${file}:${number}: ${FOLDER}/ may not include ${target}: "
        "${layer}/ is not below ${FOLDER}/ in cmake/Layers.cmake\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Wrong-way includes:\n${failures}")
endif()
file(TOUCH ${STAMP})
