# Fails on an include that runs against the layers: app -> ui -> recording -> core -> platform,
# mcp -> core; inside core, one that reaches up into the app state; inside ui, one from the kit,
# style or icons into another room of the window.
# The build finds no such header anyway (each library shows only its own folder and those of the
# libraries it links); this names every offending line at once, for code written against a build
# folder configured before the rule.
set(forbidden_platform core recording mcp ui app)
set(forbidden_core recording mcp ui app)
set(forbidden_recording mcp ui app)
set(forbidden_mcp recording ui app)
set(forbidden_ui mcp app)
set(found "")
foreach(layer platform core recording mcp ui)
  file(GLOB_RECURSE files ${SOURCE_DIR}/src/${layer}/*.h ${SOURCE_DIR}/src/${layer}/*.cpp)
  list(JOIN forbidden_${layer} "|" alternatives)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${alternatives})/")
    foreach(line ${lines})
      file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
      string(APPEND found "\n  ${relative}: ${line}")
    endforeach()
  endforeach()
endforeach()
# Inside core the app state is the top room: the rooms below it (vaults, tasks, calendar rules,
# support services, ...) never reach up into it.
file(GLOB_RECURSE files ${SOURCE_DIR}/src/core/*.h ${SOURCE_DIR}/src/core/*.cpp)
foreach(file ${files})
  if(file MATCHES "/src/core/appstate/")
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]core/appstate/")
  foreach(line ${lines})
    file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
    string(APPEND found "\n  ${relative}: ${line}")
  endforeach()
endforeach()
# Inside ui the kit (shared controls), style and icons are the floor: they include no other room of
# the window.
file(GLOB_RECURSE files ${SOURCE_DIR}/src/ui/kit/* ${SOURCE_DIR}/src/ui/style/* ${SOURCE_DIR}/src/ui/icons/*)
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]ui/")
  foreach(line ${lines})
    if(NOT line MATCHES "ui/(kit|style|icons)/")
      file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
      string(APPEND found "\n  ${relative}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes against the layers:${found}")
endif()
