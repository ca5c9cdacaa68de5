# kv_discover_tests(<target> [TEST_PREFIX <prefix>] [TEST_FILTER <gtest filter>] [EACH_TEST]
#                   [PROPERTIES <name> <value>...] [DISCOVERY_MODE PRE_TEST])
#
# Registers a GoogleTest executable with ctest: one ctest test for each of its test suites, which runs that
# suite's tests in one process, so that a suite's set-up (a host folder made by the host stand-in and the
# installer, an application with its windows) is made once and not once a test. EACH_TEST registers one ctest
# test for each test instead: for the long tests whose cost ctest is told (COST), each of which is worth a core.
#
# The tests are listed when ctest runs (as gtest_discover_tests' PRE_TEST mode does), from the executable as
# built, again whenever it or this registration (rewritten only when its arguments change) is newer than the list.
# A suite is named <prefix><suite> and runs exactly the tests its listing gave (--gtest_filter of their full
# names); a suite all of whose tests skipped is reported skipped.
set(_KV_DISCOVER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KvDiscoverTestsAdd.cmake)

function(kv_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "EACH_TEST" "TEST_PREFIX;TEST_FILTER;DISCOVERY_MODE" "PROPERTIES")
  get_property(counter TARGET ${target} PROPERTY KV_DISCOVER_COUNTER)
  if(NOT counter)
    set(counter 0)
  endif()
  math(EXPR counter "${counter} + 1")
  set_property(TARGET ${target} PROPERTY KV_DISCOVER_COUNTER ${counter})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites${counter}")
  set(include_file "${base}_include.cmake")
  set(tests_file "${base}_tests.cmake")
  # Each property is written as a bracket argument, so that a value with blanks or semicolons stays whole.
  set(props "")
  foreach(p IN LISTS arg_PROPERTIES)
    string(APPEND props " [==[${p}]==]")
  endforeach()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(KV_EXE [==[$<TARGET_FILE:${target}>]==])
set(KV_TESTS_FILE [==[${tests_file}]==])
if(NOT EXISTS \"\${KV_TESTS_FILE}\" OR \"\${KV_EXE}\" IS_NEWER_THAN \"\${KV_TESTS_FILE}\"
   OR \"\${CMAKE_CURRENT_LIST_FILE}\" IS_NEWER_THAN \"\${KV_TESTS_FILE}\")
  set(KV_PREFIX [==[${arg_TEST_PREFIX}]==])
  set(KV_FILTER [==[${arg_TEST_FILTER}]==])
  set(KV_EACH_TEST ${arg_EACH_TEST})
  set(KV_WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
  set(KV_CMAKE [==[${CMAKE_COMMAND}]==])
  set(KV_PROPERTIES${props})
  include([==[${_KV_DISCOVER_SCRIPT}]==])
endif()
include(\"\${KV_TESTS_FILE}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
