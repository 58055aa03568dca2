# The tests write tagged audio files through TagLib.
target_link_libraries(${TEST_EXE} PRIVATE PkgConfig::TAGLIB)

# "mivora --tracks-from" runs before any window or display exists.
add_test(NAME wizard_tracks_command_line
  COMMAND ${CMAKE_COMMAND}
    -DMIVORA=$<TARGET_FILE:mivora>
    -DFIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures/wizard
    -P ${CMAKE_SOURCE_DIR}/tests/wizard/TracksCommandLine.cmake)
set_tests_properties(wizard_tracks_command_line PROPERTIES TIMEOUT 60)
