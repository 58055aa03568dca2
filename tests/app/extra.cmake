# The cover panels once more on a screen of 120 logical pixels per inch.
add_test(NAME app_120dpi COMMAND ${TEST_EXE} coverPanelsAreDrawnToTrueScale)
set_tests_properties(app_120dpi PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/app/dpi120.json;MIVORA_TEST_CLASS=TestMainWindow;MIVORA_EXPECT_PPI=120"
  TIMEOUT 300)

# The program killed with SIGKILL after an edit finds the edit at its next start.
add_test(NAME app_recovery_crash COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/recovery-crash.sh $<TARGET_FILE:mivora>)
set_tests_properties(app_recovery_crash PROPERTIES TIMEOUT 120)

# A new user's first session in a real X window: insert a text, save it, quit.
add_test(NAME app_xvfb_session COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/xvfb-session.sh $<TARGET_FILE:mivora>)
set_tests_properties(app_xvfb_session PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# The window in German when the desktop's locale is German.
add_test(NAME app_german COMMAND ${TEST_EXE} desktopLocaleChoosesTheLanguage)
set_tests_properties(app_german PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MIVORA_TEST_CLASS=TestTranslations;LANG=de_DE.UTF-8;LANGUAGE=de_DE:de;LC_ALL=;LC_MESSAGES="
  TIMEOUT 300)

# The command line speaks the desktop's language too: a check, a track import and a
# conversion each tell a missing file in German, and so does the picture decoding child
# (its message is shown by the window that started it).
add_test(NAME cli_german COMMAND bash -c
  "export LANG=de_DE.UTF-8 LANGUAGE=de_DE:de LC_ALL=
   for c in --check --tracks-from --to-json; do \"$1\" $c /nonexistent.mvf 2>&1 | grep 'nicht vorhanden' || exit 1; done
   \"$1\" --decode-picture /nonexistent.jpg jpeg 1 10 10 exact | grep -a 'kann nicht geöffnet werden'"
  bash $<TARGET_FILE:mivora>)
set_tests_properties(cli_german PROPERTIES TIMEOUT 60)
