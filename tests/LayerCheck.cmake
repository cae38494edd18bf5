# Fails on an include that runs against the layers: app -> ui -> recording -> core -> platform,
# mcp -> core; inside core, one that reaches up into the app state or into a later room, and one
# from the editor's text rules into the window or recording; inside ui, one from the kit, style or
# icons into another room of the window, one from a pane into the shell, one from a pane into a
# pane on its floor or above, and one from the editor's units into its view.
# The build finds no such header anyway (each library shows only its own folder and those of the
# libraries it links); this names every offending line at once, for code written against a build
# folder configured before the rule.
cmake_policy(SET CMP0057 NEW)
set(found "")

# Names in `found` each include of the files below `folders` (under src/) that reaches into one of
# the `into` folders, but for files below `except` and includes of the `allowed` folders or files.
function(forbid)
  cmake_parse_arguments(ARG "" "" "FOLDERS;INTO;EXCEPT;ALLOWED" ${ARGN})
  set(globs "")
  foreach(folder ${ARG_FOLDERS})
    list(APPEND globs ${SOURCE_DIR}/src/${folder}/*.h ${SOURCE_DIR}/src/${folder}/*.cpp)
  endforeach()
  file(GLOB_RECURSE files ${globs})
  list(JOIN ARG_INTO "|" into)
  list(JOIN ARG_ALLOWED "|" allowed)
  list(JOIN ARG_EXCEPT "|" except)
  foreach(file ${files})
    if(except AND file MATCHES "/src/(${except})/")
      continue()
    endif()
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${into})/")
    foreach(line ${lines})
      if(allowed AND line MATCHES "[\"<](${allowed})[/\">]")
        continue()
      endif()
      file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
      string(APPEND found "\n  ${relative}: ${line}")
    endforeach()
  endforeach()
  set(found "${found}" PARENT_SCOPE)
endfunction()

forbid(FOLDERS platform INTO core recording mcp ui app)
forbid(FOLDERS core INTO recording mcp ui app)
forbid(FOLDERS recording INTO mcp ui app)
forbid(FOLDERS mcp INTO recording ui app)
forbid(FOLDERS ui INTO mcp app)
# Inside core the app state is the top room: the rooms below it (vaults, tasks, calendar rules,
# support services, ...) never reach up into it.
forbid(FOLDERS core INTO core/appstate EXCEPT core/appstate)
# Below the app state the rooms of core have an order: each includes only rooms before it (text,
# timing and workers at the floor; then languages, settings, calendar rules, tasks, the editor's text
# rules, the vault and its index, and what is built on the index).
set(core_rooms text perf work i18n config calendar tasks markdown vault graph sidebar git support assistant commands)
set(below "")
foreach(room ${core_rooms})
  set(above ${core_rooms})
  list(REMOVE_ITEM above ${below} ${room})
  list(TRANSFORM above PREPEND core/)
  if(above)
    forbid(FOLDERS core/${room} INTO ${above})
  endif()
  list(APPEND below ${room})
endforeach()
# The editor's text rules (core/markdown) work on plain text and a caret: the window's view and
# the recording side build on them, never the other way round.
forbid(FOLDERS core/markdown INTO ui recording core/appstate)
# Inside ui the kit (shared controls), style and icons are the floor: they include no other room of
# the window.
forbid(FOLDERS ui/kit ui/style ui/icons INTO ui ALLOWED ui/kit ui/style ui/icons)
# The shell is the top of the window: it builds the panes and hands them what they call upward
# (signals, callbacks); only the shell itself and the window module (src/app) include it.
forbid(FOLDERS ui INTO ui/shell EXCEPT ui/shell)
# Between the kit layer and the shell the panes stand on floors, listed from the bottom: a room
# includes only the rooms of the floors below its own. What a pane needs of a room above it comes
# down as a signal or a callback from the place that builds it. Every room of ui stands somewhere.
set(ui_floors "graph state support tasks recording" "settings" "planning" "editor tray" "export"
  "folderlist sidebar" "notepane")
set(ui_ground kit style icons)
set(ui_top shell)
set(above "")
set(placed ${ui_ground} ${ui_top})
list(REVERSE ui_floors)
foreach(floor ${ui_floors})
  string(REPLACE " " ";" rooms "${floor}")
  foreach(room ${rooms})
    list(APPEND above ui/${room})
    list(APPEND placed ${room})
  endforeach()
  foreach(room ${rooms})
    forbid(FOLDERS ui/${room} INTO ${above} ALLOWED ui/${room} ${ui_allowed_${room}})
  endforeach()
endforeach()
# Inside the editor the view owns its units (keys and their rules, mouse, hits, completion,
# commands, popovers) and the note's document: they reach the view only through EditorSurface and
# include nothing of its folder.
forbid(FOLDERS ui/editor/input ui/editor/popover ui/editor/commands ui/editor/document INTO ui/editor/view)
# The popovers stand above the keys and the mouse, whose clicks open them through EditorSurface.
forbid(FOLDERS ui/editor/input ui/editor/commands ui/editor/document INTO ui/editor/popover)
file(GLOB rooms LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/src/ui ${SOURCE_DIR}/src/ui/*)
foreach(room ${rooms})
  if(IS_DIRECTORY ${SOURCE_DIR}/src/ui/${room} AND NOT room IN_LIST placed)
    string(APPEND found "\n  src/ui/${room}: a room on no floor (tests/LayerCheck.cmake, ui_floors)")
  endif()
endforeach()

if(found)
  message(FATAL_ERROR "includes against the layers:${found}")
endif()
