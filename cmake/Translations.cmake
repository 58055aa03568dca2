# The program's translations: translations/mivora_<language>.ts, kept up to date with
# "cmake --build build --target update_translations" (lupdate over src/app) and compiled
# by lrelease at every build into the program's resources (:/i18n/mivora_<language>.qm).
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
file(GLOB mivora_ts_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/mivora_*.ts)
qt_add_translations(mivora_app
  TS_FILES ${mivora_ts_files}
  RESOURCE_PREFIX /i18n
  LUPDATE_OPTIONS -no-obsolete -locations none)

# A text left unfinished in a .ts file would show in English without a word.
add_test(NAME translations_complete
  COMMAND bash -c "! grep -Hn -B2 'type=\"unfinished\"' \"$@\"" bash ${mivora_ts_files})
set_tests_properties(translations_complete PROPERTIES TIMEOUT 60)
