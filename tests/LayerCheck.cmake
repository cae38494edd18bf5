# Fails on an include that runs against the layers: app -> ui -> recording -> core -> platform,
# mcp -> core; inside core, one that reaches up into the app state; inside ui, one from the kit,
# style or icons into another room of the window, and one from a pane into the shell.
# The build finds no such header anyway (each library shows only its own folder and those of the
# libraries it links); this names every offending line at once, for code written against a build
# folder configured before the rule.
set(found "")

# Names in `found` each include of the files below `folders` (under src/) that reaches into one of
# the `into` folders, but for files below `except` and includes of the `allowed` folders.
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
      if(allowed AND line MATCHES "[\"<](${allowed})/")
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
# Inside ui the kit (shared controls), style and icons are the floor: they include no other room of
# the window.
forbid(FOLDERS ui/kit ui/style ui/icons INTO ui ALLOWED ui/kit ui/style ui/icons)
# The shell is the top of the window: it builds the panes and hands them what they call upward
# (signals, callbacks); only the shell itself and the window module (src/app) include it.
forbid(FOLDERS ui INTO ui/shell EXCEPT ui/shell)

if(found)
  message(FATAL_ERROR "includes against the layers:${found}")
endif()
