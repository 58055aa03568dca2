# The element drawing once more on a screen of 120 logical pixels per inch.
add_test(NAME elements_120dpi COMMAND ${TEST_EXE})
set_tests_properties(elements_120dpi PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/app/dpi120.json;QTEST_DISABLE_STACK_DUMP=1;MIVORA_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures;MIVORA_TEST_CLASS=TestElementDrawing;MIVORA_EXPECT_PPI=120"
  TIMEOUT 300)
