# Runs "mivora --tracks-from" without a display (see extra.cmake).
set(no_display env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

execute_process(COMMAND ${no_display} ${MIVORA} --tracks-from ${FIXTURES}/album-cp1252.cue --number
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REGEX MATCHALL "\n" lines "${out}")
list(LENGTH lines count)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT count EQUAL 12
   OR NOT out MATCHES "^01\\. Morning Café\n02\\. Señor Blue\n")
  message(FATAL_ERROR "--tracks-from failed (${rc}): '${err}', printed:\n${out}")
endif()

execute_process(COMMAND ${no_display} ${MIVORA} --tracks-from ${FIXTURES}/no-such-list.m3u
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(rc EQUAL 0 OR NOT out STREQUAL "" OR NOT count EQUAL 1 OR NOT err MATCHES "does not exist")
  message(FATAL_ERROR "a missing list gave exit ${rc}, output '${out}', error '${err}'")
endif()

# An audio file: its length through the tag module next to the program.
execute_process(COMMAND ${no_display} ${MIVORA} --tracks-from ${FIXTURES}/tone.wav --lengths
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out STREQUAL "tone (0:01)\n")
  message(FATAL_ERROR "--tracks-from a WAV failed (${rc}): '${err}', printed '${out}'")
endif()
