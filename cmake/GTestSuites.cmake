# Run by ctest for each test program made by qv_test without PER_CASE: adds one test a GoogleTest
# suite, which runs the suite's cases in one process ("--gtest_filter=Suite.*").
# In: QV_SUITES_EXE (the program), QV_SUITES_PREFIX (the test names' prefix), QV_SUITES_DIR (its
# working folder), QV_SUITES_ENV (its environment, a list).
if(NOT EXISTS "${QV_SUITES_EXE}")
  add_test("${QV_SUITES_PREFIX}NOT_BUILT" "${QV_SUITES_PREFIX}NOT_BUILT")
  return()
endif()
# The list is read again only when the program is newer than the last one read.
set(_qv_list "${QV_SUITES_DIR}/${QV_SUITES_PREFIX}suites.txt")
if(NOT EXISTS "${_qv_list}" OR NOT "${_qv_list}" IS_NEWER_THAN "${QV_SUITES_EXE}")
  execute_process(COMMAND "${QV_SUITES_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${QV_SUITES_DIR}"
    OUTPUT_VARIABLE _qv_out ERROR_VARIABLE _qv_err RESULT_VARIABLE _qv_rc TIMEOUT 60)
  if(NOT _qv_rc EQUAL 0)
    # A test that always fails says so (it shows the listing's output), rather than the program's
    # tests silently missing from the run.
    add_test("${QV_SUITES_PREFIX}NOT_LISTED" "${QV_SUITES_EXE}" --gtest_list_tests)
    set_tests_properties("${QV_SUITES_PREFIX}NOT_LISTED" PROPERTIES
      WORKING_DIRECTORY "${QV_SUITES_DIR}" ENVIRONMENT "${QV_SUITES_ENV}" PASS_REGULAR_EXPRESSION "a^")
    return()
  endif()
  file(WRITE "${_qv_list}" "${_qv_out}")
endif()
file(STRINGS "${_qv_list}" _qv_lines)
set(_qv_count 0)
foreach(_qv_line IN LISTS _qv_lines)
  # A suite's line: "Suite." or "Prefix/Suite/0.  # TypeParam = ..."; its cases are indented.
  if(_qv_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(_qv_suite "${CMAKE_MATCH_1}")
    add_test("${QV_SUITES_PREFIX}${_qv_suite}" "${QV_SUITES_EXE}" "--gtest_filter=${_qv_suite}.*")
    set_tests_properties("${QV_SUITES_PREFIX}${_qv_suite}" PROPERTIES
      WORKING_DIRECTORY "${QV_SUITES_DIR}" ENVIRONMENT "${QV_SUITES_ENV}" TIMEOUT 600)
    math(EXPR _qv_count "${_qv_count} + 1")
  endif()
endforeach()
if(_qv_count EQUAL 0)
  add_test("${QV_SUITES_PREFIX}NO_SUITES" "${QV_SUITES_EXE}" --gtest_list_tests)
  set_tests_properties("${QV_SUITES_PREFIX}NO_SUITES" PROPERTIES PASS_REGULAR_EXPRESSION "a^")
endif()
