# mirvo_add_library(NAME <target> DIR <folder> [EXCLUDE <subfolders...>] [LINKS <targets...>]
#                   [PRIVATE_LINKS <targets...>])
# A static library from every source below DIR, but for those below the EXCLUDE folders. New files are picked up without editing
# CMake files, so parallel work on different subsystems does not collide here.
function(mirvo_add_library)
  cmake_parse_arguments(ARG "" "NAME;DIR" "EXCLUDE;LINKS;PRIVATE_LINKS" ${ARGN})
  # Each library shows only its own folder to the code that links it: the build folder gets a
  # folder per library holding one link to the library's sources. A header of a layer above can
  # then not be found from below (platform cannot include core, core cannot include ui or mcp).
  get_filename_component(layer ${ARG_DIR} NAME)
  set(include_root ${CMAKE_BINARY_DIR}/include/${ARG_NAME})
  file(MAKE_DIRECTORY ${include_root})
  file(CREATE_LINK ${ARG_DIR} ${include_root}/${layer} SYMBOLIC)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  foreach(folder ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${ARG_DIR}/${folder}/")
  endforeach()
  if(NOT sources)
    # A subsystem whose code has not been written yet still links as a target.
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${include_root})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_LINKS})
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  foreach(folder ${ARG_EXCLUDE})
    list(FILTER headers EXCLUDE REGEX "^${ARG_DIR}/${folder}/")
  endforeach()
  add_library(${ARG_NAME} STATIC ${sources} ${headers})
  target_include_directories(${ARG_NAME} PUBLIC ${include_root})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINKS})
  if(ARG_PRIVATE_LINKS)
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_PRIVATE_LINKS})
  endif()
  mirvo_set_warnings(${ARG_NAME})
  mirvo_rerun_autogen_on_new_files(${ARG_NAME} "${sources};${headers}")
endfunction()

# With Ninja, moc's step only watches the files it saw at the last configure plus the CMake files
# that were read: a header added by a merge would get no moc file until a fresh configure. Reading a
# listing of the target's files as a CMake file puts it among those, and it changes exactly when a
# file comes or goes.
function(mirvo_rerun_autogen_on_new_files target files)
  list(JOIN files "\n# " listing)
  set(listing_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.files.cmake)
  file(CONFIGURE OUTPUT ${listing_file} CONTENT "# ${listing}\n")
  include(${listing_file})
endfunction()

# mirvo_outside_links(<out> TARGETS <targets...> [SKIP <targets...>])
# The libraries from outside that the given targets link, directly or through the libraries of ours
# they link (public and private alike), but for those reached only through a skipped target. For a
# module that takes the targets' objects, not the targets themselves.
function(mirvo_outside_links out)
  cmake_parse_arguments(ARG "" "" "TARGETS;SKIP" ${ARGN})
  set(queue ${ARG_TARGETS})
  set(seen ${ARG_SKIP})
  set(found "")
  while(queue)
    list(POP_FRONT queue target)
    if(target IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
      if(link MATCHES "^mirvo_")
        list(APPEND queue ${link})
      elseif(link AND NOT link MATCHES "^\\$<")
        list(APPEND found ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
