# Read by ctest for one test program (set: `program`, `label`): one test per test suite of the
# program, named as the suite and running its cases with --gtest_filter. The test main sets the
# platform and HOME itself; the leak check stays off while the cases are only listed.
if(NOT EXISTS "${program}")
  get_filename_component(name "${program}" NAME)
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
  return()
endif()
execute_process(COMMAND env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "${program}"
  --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  get_filename_component(name "${program}" NAME)
  add_test(${name}_NOT_LISTED ${name}_NOT_LISTED)
  return()
endif()
# A suite's line starts at the margin and ends with its name's dot, before any comment on its
# parameter type; the cases below it are indented.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${suite}" "${program}" "--gtest_filter=${suite}.*")
    set_tests_properties("${suite}" PROPERTIES LABELS "${label}"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
  endif()
endforeach()
