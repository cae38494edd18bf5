# mirvo_add_test(NAME <target> DIR <folder> LABEL <label> [LINKS <targets...>] [GUI])
# One test executable per library, discovered test by test so that `ctest -j` spreads them.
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
  mirvo_rerun_autogen_on_new_files(${ARG_NAME} "${sources}")
  # One variable only: gtest_discover_tests splits a list here and would read a second entry as a
  # property name. The test main sets MIRVO_TEST_SOURCE_DIR itself.
  set(env "QT_QPA_PLATFORM=offscreen")
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
