# Runs "mivora --to-json" and "mivora --from-json" without a display (see extra.cmake).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(no_display env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

execute_process(COMMAND ${no_display} ${MIVORA} --to-json ${FIXTURE}
  OUTPUT_FILE ${WORK}/cover.json ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "--to-json failed (${rc}): ${err}")
endif()
file(READ ${WORK}/cover.json json)
if(EXPECT_DISC)
  # A cover set with a CD label (and whole strings): the label is listed under "disc".
  string(FIND "${json}" "\"disc\": {\"texts\": [" at)
else()
  string(FIND "${json}" "{\"slot\": 100, \"Text\": \"Back €\"" at)
endif()
if(at LESS 0)
  message(FATAL_ERROR "--to-json printed an unexpected description:\n${json}")
endif()

execute_process(COMMAND ${no_display} ${MIVORA} --from-json ${WORK}/cover.json ${WORK}/copy.mvf
  ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "--from-json failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FIXTURE} ${WORK}/copy.mvf RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "the cover file did not come back byte for byte")
endif()

# Bad input: one line on standard error and a failing exit code.
execute_process(COMMAND ${no_display} ${MIVORA} --to-json ${WORK}/cover.json
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(rc EQUAL 0 OR NOT out STREQUAL "" OR NOT count EQUAL 1 OR NOT err MATCHES "is not a cover file")
  message(FATAL_ERROR "a bad file gave exit ${rc}, output '${out}', error '${err}'")
endif()
