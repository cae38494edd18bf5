# mirvo_add_test(NAME <target> DIR <folder> LABEL <label> [LINKS <targets...>] [GUI])
# One test executable per library; ctest runs it suite by suite, so that `ctest -j` spreads them.
function(mirvo_add_test)
  cmake_parse_arguments(ARG "GUI" "NAME;DIR;LABEL" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  add_executable(${ARG_NAME} ${sources})
  if(ARG_GUI)
    set(main mirvo_test_main_gui)
  else()
    set(main mirvo_test_main)
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LINKS} ${main})
  mirvo_set_warnings(${ARG_NAME})
  # A precompiled header pays for itself from about ten sources on.
  set(units ${sources})
  list(FILTER units INCLUDE REGEX "\\.cpp$")
  list(LENGTH units count)
  if(count GREATER_EQUAL 10)
    if(ARG_GUI)
      mirvo_precompile(${ARG_NAME} WIDGETS TEST)
    else()
      mirvo_precompile(${ARG_NAME} CORE TEST)
    endif()
  endif()
  mirvo_rerun_autogen_on_new_files(${ARG_NAME} "${sources}")
  # A position-independent test program under the sanitizers carries millions of relocations
  # (their data names every checked place), which the loader applies at every start, a second
  # of each test process: linked at a fixed address, it has none.
  if(MIRVO_SANITIZE)
    target_link_options(${ARG_NAME} PRIVATE -no-pie)
  endif()
  # One test per test suite, each in a process of its own: under the sanitizers a test process
  # spends most of a second starting (relocating the sanitizers' data), so a process per test
  # case would cost more than the tests. The suites are read from the program when ctest starts
  # (cmake/MirvoSuiteTests.cmake); run one case alone with the program's --gtest_filter.
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_suites.cmake)
  file(GENERATE OUTPUT ${suites} CONTENT "set(program [==[$<TARGET_FILE:${ARG_NAME}>]==])
set(label ${ARG_LABEL})
include([==[${CMAKE_SOURCE_DIR}/cmake/MirvoSuiteTests.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${suites})
endfunction()
