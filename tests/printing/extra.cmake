# A print through a real CUPS queue: the script starts a private cupsd with a cups-pdf
# queue and runs the queue test against it (skipped, exit 77, where it cannot start).
add_test(NAME printing_cups_queue COMMAND ${CMAKE_SOURCE_DIR}/tests/printing/cups_queue.sh $<TARGET_FILE:${TEST_EXE}>)
set_tests_properties(printing_cups_queue PROPERTIES ENVIRONMENT "${MIVORA_TEST_ENV}" TIMEOUT 120 SKIP_RETURN_CODE 77)

# The real program exports without a display and without a Qt platform chosen for it.
add_test(NAME printing_export_headless
  COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
    $<TARGET_FILE:mivora> --export-pdf ${CMAKE_SOURCE_DIR}/tests/fixtures/document/sample.mvf
    ${CMAKE_BINARY_DIR}/printing_export_headless.pdf --covers all --paper Letter --unit in --margins 1,1)
set_tests_properties(printing_export_headless PROPERTIES TIMEOUT 60)

# "mivora --check" without a display: a clean cover passes, a faulty one is listed.
add_test(NAME printing_check_command
  COMMAND ${CMAKE_COMMAND}
    -DMIVORA=$<TARGET_FILE:mivora>
    -DFIXTURE=${CMAKE_SOURCE_DIR}/tests/fixtures/document/sample.mvf
    -DWORK=${CMAKE_BINARY_DIR}/printing_check_command
    -P ${CMAKE_SOURCE_DIR}/tests/printing/Check.cmake)
set_tests_properties(printing_check_command PROPERTIES TIMEOUT 60)
