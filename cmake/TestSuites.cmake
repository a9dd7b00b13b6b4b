# One CTest test per GoogleTest suite: each suite runs in its own process, so
# a program's start-up and its shared fixtures (fonts, sheets, archives) are
# paid once per suite instead of once per test. The suites are listed after
# every build of the program, as gtest_discover_tests does for single tests.
set(DH_LIST_TEST_SUITES ${CMAKE_CURRENT_LIST_DIR}/list_test_suites.cmake)

function(dh_add_test_suites target)
  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D OUT=${suites} -P ${DH_LIST_TEST_SUITES}
    BYPRODUCTS ${suites} VERBATIM)
  file(WRITE "${include_file}"
       "if(EXISTS \"${suites}\")\n  include(\"${suites}\")\nelse()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
