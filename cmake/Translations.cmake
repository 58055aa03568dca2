# The program's translations: translations/mivora_<language>.ts, kept up to date with
# "cmake --build build --target update_translations" (lupdate over every folder of src/)
# and compiled by lrelease at every build into the program's resources
# (:/i18n/mivora_<language>.qm).
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
file(GLOB mivora_ts_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/mivora_*.ts)
file(GLOB mivora_tr_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*/*.cpp ${CMAKE_SOURCE_DIR}/src/*/*.h)
set(mivora_tr_includes ${CMAKE_BINARY_DIR}/include/app)
set(mivora_lupdate_options -no-obsolete -locations none)
qt_add_translations(mivora_app
  TS_FILES ${mivora_ts_files}
  SOURCES ${mivora_tr_sources}
  INCLUDE_DIRECTORIES ${mivora_tr_includes}
  RESOURCE_PREFIX /i18n
  LUPDATE_OPTIONS ${mivora_lupdate_options})

# A text left unfinished in a .ts file would show in English without a word.
add_test(NAME translations_complete
  COMMAND bash -c "! grep -Hn -B2 'type=\"unfinished\"' \"$@\"" bash ${mivora_ts_files})
set_tests_properties(translations_complete PROPERTIES TIMEOUT 60)

# Each .ts file is what lupdate makes of today's sources: a new text would come in
# unfinished, a text gone from the sources would drop out. The same sources and options
# as update_translations, into a copy under a temporary folder.
list(JOIN mivora_tr_sources "\n" mivora_tr_list)
file(WRITE ${CMAKE_BINARY_DIR}/translations/lupdate-sources.txt "-I${mivora_tr_includes}\n${mivora_tr_list}\n")
add_test(NAME translations_current
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/support/translations-current.sh $<TARGET_FILE:Qt6::lupdate>
          ${CMAKE_BINARY_DIR}/translations/lupdate-sources.txt ${mivora_ts_files})
set_tests_properties(translations_current PROPERTIES TIMEOUT 120)
