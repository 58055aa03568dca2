# The real program answers --to-json and --from-json before any window or display
# exists: run it with no display and no Qt platform, and check that a cover file comes
# back byte for byte.
add_test(NAME document_command_line
  COMMAND ${CMAKE_COMMAND}
    -DMIVORA=$<TARGET_FILE:mivora>
    -DFIXTURE=${CMAKE_SOURCE_DIR}/tests/fixtures/document/sample.mvf
    -DWORK=${CMAKE_BINARY_DIR}/document_command_line
    -P ${CMAKE_SOURCE_DIR}/tests/document/CommandLine.cmake)
set_tests_properties(document_command_line PROPERTIES TIMEOUT 60)
add_test(NAME document_command_line_label
  COMMAND ${CMAKE_COMMAND}
    -DMIVORA=$<TARGET_FILE:mivora>
    -DFIXTURE=${CMAKE_SOURCE_DIR}/tests/fixtures/document/labelled.mvf
    -DEXPECT_DISC=ON
    -DWORK=${CMAKE_BINARY_DIR}/document_command_line_label
    -P ${CMAKE_SOURCE_DIR}/tests/document/CommandLine.cmake)
set_tests_properties(document_command_line_label PROPERTIES TIMEOUT 60)
