# Runs "mivora --check" without a display (see extra.cmake): a cover file made here
# from a JSON description that is clean, and one whose pictures are missing.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(no_display env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

file(WRITE ${WORK}/clean.json [=[
{"version": "0.9",
 "texts": [
  {"slot": 0, "Text": "Title", "XPosInches": 0.5, "YPosInches": 0.5, "RealFontSize": 24, "FontName": "Arial", "Angle": 360, "Transparent": true, "Cover": 0, "zoom": 0.75},
  {"slot": 1, "Text": "Spine", "XPosInches": 0.02, "YPosInches": 1, "RealFontSize": 10, "FontName": "Times New Roman", "Angle": 90, "Transparent": true, "Cover": 3, "zoom": 0.75}],
 "images": []}
]=])
execute_process(COMMAND ${no_display} ${MIVORA} --from-json ${WORK}/clean.json ${WORK}/clean.mvf
  ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--from-json failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${no_display} ${MIVORA} --check ${WORK}/clean.mvf
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "a clean cover gave exit ${rc}, output '${out}', error '${err}'")
endif()

execute_process(COMMAND ${no_display} ${MIVORA} --check ${FIXTURE}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT err STREQUAL ""
   OR NOT out MATCHES "^picture 0: Picture \"b.jpg\" on the front cover cannot be found[^\n]*\npicture 50: [^\n]*\n$")
  message(FATAL_ERROR "missing pictures gave exit ${rc}, output '${out}', error '${err}'")
endif()

execute_process(COMMAND ${no_display} ${MIVORA} --check
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "needs one cover file")
  message(FATAL_ERROR "a bad call gave exit ${rc}, output '${out}', error '${err}'")
endif()
