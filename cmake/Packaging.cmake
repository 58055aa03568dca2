# What a system install and the Debian package hold, and the files made for them at
# build time: the manual page (from the option table that --help prints too) and the
# icons at the hicolor theme's sizes (drawn from their SVG sources).
include(GNUInstallDirs)

# The manual, compiled into the program with the pictures its pages show.
file(GLOB manual_pages CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/docs ${CMAKE_SOURCE_DIR}/docs/manual/*.md)
set(manual_files ${manual_pages})
foreach(page IN LISTS manual_pages)
  file(STRINGS ${CMAKE_SOURCE_DIR}/docs/${page} refs REGEX "\\]\\(\\.\\./[a-z0-9/-]+\\.png\\)")
  foreach(ref IN LISTS refs)
    string(REGEX MATCHALL "\\.\\./[a-z0-9/-]+\\.png" pictures "${ref}")
    foreach(picture IN LISTS pictures)
      string(REPLACE "../" "" picture "${picture}")
      list(APPEND manual_files ${picture})
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES manual_files)
# A page that names another picture needs the list made again.
list(TRANSFORM manual_pages PREPEND ${CMAKE_SOURCE_DIR}/docs/ OUTPUT_VARIABLE manual_paths)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manual_paths})
list(TRANSFORM manual_files PREPEND docs/ OUTPUT_VARIABLE manual_sources)
qt_add_resources(mivora_app "manual" PREFIX "/" BASE docs FILES ${manual_sources})

set(MIVORA_APP_ID "com.breniksoftware.mivora")
set(MIVORA_RELEASE_DATE "2027-01-02")
set(MIVORA_HOMEPAGE "https://mivora.example.org" CACHE STRING "The project's web address (metainfo)")
set(MIVORA_LICENSE "LicenseRef-proprietary" CACHE STRING "The program's licence as an SPDX expression")
set(MIVORA_ICON_SIZES 16 22 24 32 48 64 128 256)

add_executable(mivora-buildtool src/app/buildtool/BuildTool.cpp src/app/CommandLineHelp.cpp)
target_include_directories(mivora-buildtool PRIVATE ${CMAKE_BINARY_DIR}/include/app)
target_link_libraries(mivora-buildtool PRIVATE Qt6::Gui Qt6::Svg)
target_compile_definitions(mivora-buildtool PRIVATE MIVORA_VERSION="${PROJECT_VERSION}")
target_compile_options(mivora-buildtool PRIVATE ${MIVORA_WARNINGS})

set(gen ${CMAKE_BINARY_DIR}/install-files)
add_custom_command(OUTPUT ${gen}/mivora.1 ${gen}/mivora.1.gz
  COMMAND mivora-buildtool manpage ${gen}/mivora.1 ${PROJECT_VERSION} ${MIVORA_RELEASE_DATE}
  COMMAND gzip -9nkf ${gen}/mivora.1
  DEPENDS mivora-buildtool
  COMMENT "Writing the manual page mivora(1)")
set(generated ${gen}/mivora.1.gz)

set(icons
  "apps/mivora:${CMAKE_SOURCE_DIR}/resources/app/icons/mivora.svg"
  "mimetypes/application-x-mivora-cover:${CMAKE_SOURCE_DIR}/resources/app/icons/mivora-cover.svg"
  "mimetypes/application-x-mivora-template:${CMAKE_SOURCE_DIR}/resources/app/icons/mivora-template.svg")
foreach(icon IN LISTS icons)
  string(REPLACE ":" ";" parts "${icon}")
  list(GET parts 0 name)
  list(GET parts 1 svg)
  get_filename_component(context ${name} DIRECTORY)
  get_filename_component(base ${name} NAME)
  foreach(size IN LISTS MIVORA_ICON_SIZES)
    set(png ${gen}/icons/${size}x${size}/${context}/${base}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/icons/${size}x${size}/${context}
      COMMAND mivora-buildtool icon ${svg} ${size} ${png}
      DEPENDS mivora-buildtool ${svg})
    list(APPEND generated ${png})
  endforeach()
  install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/${context}
    RENAME ${base}.svg)
endforeach()
add_custom_target(install_files ALL DEPENDS ${generated})

configure_file(${CMAKE_SOURCE_DIR}/packaging/mivora.metainfo.xml.in
  ${gen}/${MIVORA_APP_ID}.metainfo.xml @ONLY)

install(TARGETS mivora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS mivora_tags LIBRARY DESTINATION ${MIVORA_MODULE_INSTALL_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/app/desktop/mivora.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/app/desktop/mivora.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${gen}/${MIVORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${gen}/mivora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY ${gen}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
# The manual's pages with their pictures, where the pages' links find them.
foreach(f IN LISTS manual_files)
  get_filename_component(dir ${f} DIRECTORY)
  install(FILES docs/${f} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mivora/${dir})
endforeach()

# The Debian package: cpack -G DEB in the build folder (scripts/package.sh).
set(CPACK_PACKAGE_NAME mivora)
set(CPACK_PACKAGE_VENDOR "Brenik Software")
set(CPACK_PACKAGE_CONTACT "Brenik Software <mivora@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design and print the inserts of a CD jewel case")
set(CPACK_PACKAGE_DESCRIPTION
  "Mivora designs the front, inside and back covers of a CD jewel case from texts and\n"
  "pictures and prints them at true size with cut and fold marks. A wizard builds a\n"
  "cover set from a title, a track list and pictures. Commands export PDF, PNG and SVG.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MIVORA_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform and picture plugins are loaded at run time, so the linker cannot name them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, shared-mime-info")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "qt6-image-formats-plugins, qt6-translations-l10n, fonts-liberation, desktop-file-utils")
set(CPACK_GENERATOR DEB)
include(CPack)

# The install tree, the package, and the commands that need no display.
add_test(NAME install_tree
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install-tree.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
add_test(NAME install_deb
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/deb-package.sh ${CMAKE_BINARY_DIR})
add_test(NAME cli_without_display
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/no-display.sh $<TARGET_FILE:mivora> ${gen}/mivora.1)
set_tests_properties(install_tree install_deb cli_without_display PROPERTIES TIMEOUT 300)
