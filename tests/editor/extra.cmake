# Copy in one running program, paste in another, on one X display.
add_test(NAME editor_two_copies
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/editor/two-copies.sh $<TARGET_FILE:${TEST_EXE}>)
set_tests_properties(editor_two_copies PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
  ENVIRONMENT "QTEST_DISABLE_STACK_DUMP=1")
