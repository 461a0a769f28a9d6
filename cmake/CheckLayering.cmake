# Build-time check of what a layer may include (cmake -P):
#   -DLAYER=<platform|framework|console|app> -DSTAMP=<file> -DSOURCES=<a;b;...>
# Fails naming the file and line of each include the layer may not use.
#   console/    never framework/, platform/, app/ or toolkit headers
#   framework/  never console/, app/ or toolkit headers
#   platform/   never framework/, console/, app/; toolkit headers only in .cpp
#   app/        never toolkit headers
# Toolkit headers are GTK, GDK, GLib, GIO, GObject, Pango, Cairo and ALSA.
set(toolkit "(gtk|gdk|glib|gio|gobject|pango|cairo|alsa)[-/.a-z0-9]*")
if(LAYER STREQUAL "console")
  set(forbidden "\"(framework|platform|app)/")
elseif(LAYER STREQUAL "framework")
  set(forbidden "\"(console|app)/")
elseif(LAYER STREQUAL "platform")
  set(forbidden "\"(framework|console|app)/")
else()
  set(forbidden "")
endif()

set(failures "")
foreach(file IN LISTS SOURCES)
  file(STRINGS ${file} lines)
  set(number 0)
  set(toolkit_allowed FALSE)
  if(LAYER STREQUAL "platform" AND file MATCHES "\\.cpp$")
    set(toolkit_allowed TRUE)
  endif()
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*(.*)$")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(forbidden AND target MATCHES "^${forbidden}")
      string(APPEND failures "${file}:${number}: ${LAYER}/ may not include ${target}\n")
    elseif(NOT toolkit_allowed AND target MATCHES "^[<\"]${toolkit}")
      string(APPEND failures "${file}:${number}: toolkit header ${target} outside platform/*.cpp\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Wrong-way includes:\n${failures}")
endif()
file(TOUCH ${STAMP})
