# Run with `cmake -P` each time a test program is linked: asks the program
# for its GoogleTest suites and writes the CTest file that runs each suite as
# one CTest test, in a process of its own. GoogleTest's output still names
# every test of the suite, and each failing one.
#
#   -D PROGRAM=<test program> -D OUTPUT=<CTest file to write>
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
  # Starting a sanitizer build on a busy machine may take a while.
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} could not list its tests (${result}):\n${errors}")
endif()

# A suite's line starts in the first column and ends with a dot (a typed or
# parameterised one may carry a comment after it); its tests' lines are
# indented.
string(REGEX MATCHALL "\n[^ \n#][^ \n]*\\." suites "\n${listing}")
set(script "")
foreach(suite IN LISTS suites)
  string(REGEX REPLACE "^\n(.*)\\.$" "\\1" suite "${suite}")
  string(APPEND script
    "add_test([==[${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
endforeach()
if(script STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} lists no tests:\n${listing}")
endif()
file(WRITE "${OUTPUT}" "${script}")
