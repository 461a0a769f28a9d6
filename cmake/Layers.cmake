# The layers: every folder of code that the build compiles, lowest first,
# each with the folders it sits on. A file may include the headers of its own
# folder and of every folder below it: the folders its row names, the folders
# their rows name, and so on down. Nothing else: not a folder beside it, not
# one above it, not tests/. An included path belongs to the longest folder of
# this table that holds it.
#
# The build adds the library folders in this order, and before each library
# compiles, cmake/CheckLayering.cmake checks its folder's includes against
# this table (a wrong one fails the build with its file, line and rule).
# ARCHITECTURE.md shows the same table; a test checks that the two agree.
#
# Row format: "folder: folder-below folder-below ..." (none for the lowest).
set(KQ_LAYERS
  # Header-only pieces both sides use.
  "common:"
  # Our layer over Linux and the desktop framework over it.
  "platform: common"
  "framework: platform"
  # The console software.
  "console/runtime: common"
  "console/params: console/runtime"
  "console/hmi: console/params"
  "console/lcd: console/hmi"
  "console/scene: console/params"
  "console/files: console/runtime"
  "console/library: console/lcd console/scene"
  "console/library/presets: console/library"
  "console/library/presets/tools: console/library/presets"
  "console/stage: console/lcd"
  "console/routing: console/stage"
  "console/kp9: console/stage"
  "console/meter: console/library"
  "console/fx: console/lcd"
  "console/link: console/kp9 console/library"
  "console/project: console/files console/kp9 console/library"
  "console/disk: console/project"
  "console/surface: console/kp9 console/meter console/routing"
  "console/recorder: console/surface console/disk"
  "console/screens/library: console/library"
  "console/screens/scene: console/screens/library console/surface"
  "console/screens/system: console/surface console/screens/scene console/disk"
  "console/screens/disk: console/screens/system console/screens/scene console/disk"
  "console/screens/channel: console/surface console/routing"
  "console/screens/eq: console/screens/channel"
  "console/screens/sends: console/screens/channel"
  "console/screens/chname: console/screens/channel"
  "console/screens/chcopy: console/screens/channel"
  "console/screens/dynamics: console/screens/channel"
  "console/screens/meter: console/surface"
  "console/screens/rack: console/surface"
  "console/screens/select: console/screens/rack console/screens/channel"
  "console/screens/geqfader: console/screens/rack"
  "console/screens/fxedit: console/screens/geqfader console/screens/library console/fx"
  "console/screens/fxedit/pages: console/screens/fxedit"
  "console/screens/fxedit/vintage: console/screens/fxedit"
  "console/screens/geqedit: console/screens/geqfader console/screens/library"
  "console/screens/chdisplay: console/screens/channel"
  "console/screens/groups: console/screens/chdisplay console/screens/chname"
  "console/screens/matrix: console/surface"
  "console/screens/kp9: console/screens/scene console/screens/matrix console/surface"
  "console/screens/namelist: console/screens/groups console/screens/meter console/screens/chcopy"
  "console/screens/patchbay: console/screens/matrix console/screens/library"
  "console/screens/help: console/surface"
  "console/screens/zira: console/screens/system"
  "console/screens/mergeunit: console/screens/zira console/screens/matrix console/screens/disk"
  "console/screens/remote: console/screens/system"
  "console/screens/tbosc: console/screens/channel"
  "console/screens/monitor: console/screens/tbosc console/screens/chdisplay"
  # The application over the whole console.
  "app/devices: framework console/screens/system console/screens/meter console/screens/scene console/link console/project console/disk console/fx console/library/presets"
  "app/bridge: app/devices"
  "app/link: app/bridge"
  "app/emu: app/link"
  "app/panel: app/link"
  "app/dialogs: app/link"
  "app: app/emu app/panel app/dialogs console/screens/eq console/screens/select console/screens/chdisplay console/screens/sends console/screens/chname console/screens/help console/screens/chcopy console/screens/dynamics console/screens/groups console/screens/kp9 console/recorder console/screens/namelist console/screens/patchbay console/screens/disk console/screens/fxedit/pages console/screens/fxedit/vintage console/screens/geqedit console/screens/monitor console/screens/remote console/screens/zira console/screens/mergeunit"
  "app/tools: app/panel"
  # Programs beside the application.
  "tools/consolesim: platform"
)

# Toolkit headers (GTK, GDK, GLib, GIO, GObject, Pango, Cairo and ALSA) are
# included only by the .cpp files of this folder.
set(KQ_TOOLKIT_FOLDER platform)

# The folders of the table, in its order.
function(kq_layer_folders out)
  set(folders "")
  foreach(row IN LISTS KQ_LAYERS)
    string(REGEX REPLACE ":.*" "" folder "${row}")
    list(APPEND folders "${folder}")
  endforeach()
  set(${out} "${folders}" PARENT_SCOPE)
endfunction()

# The folders a folder's row names directly.
function(kq_layer_below folder out)
  set(below "")
  foreach(row IN LISTS KQ_LAYERS)
    if(row MATCHES "^${folder}:(.*)$")
      string(STRIP "${CMAKE_MATCH_1}" names)
      if(names)
        string(REPLACE " " ";" below "${names}")
      endif()
    endif()
  endforeach()
  set(${out} "${below}" PARENT_SCOPE)
endfunction()

# Every folder below a folder, however far down.
function(kq_layer_reach folder out)
  kq_layer_below(${folder} pending)
  set(reach "")
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST reach)
      list(APPEND reach ${next})
      kq_layer_below(${next} more)
      list(APPEND pending ${more})
    endif()
  endwhile()
  set(${out} "${reach}" PARENT_SCOPE)
endfunction()

# The table's folder that holds a path: the longest one it starts with;
# empty when none does.
function(kq_layer_of path out)
  kq_layer_folders(folders)
  set(best "")
  set(best_length 0)
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" length)
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best "${folder}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()
