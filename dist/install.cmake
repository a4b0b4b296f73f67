# Installation (`make install`, `make uninstall`) and the Debian package
# (`make package`). Included at the end of the top-level CMakeLists.txt.
include(GNUInstallDirs)

# The programs find an installation's data from where they are installed,
# so that a staged (DESTDIR) or moved tree works as well as the prefix.
file(RELATIVE_PATH KELVANE_BINTODATA ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/kelvane)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/app/startup.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  KELVANE_BINTODATA="${KELVANE_BINTODATA}"
  KELVANE_PREFIXDATA="${CMAKE_INSTALL_FULL_DATADIR}/kelvane")

file(STRINGS ${CMAKE_SOURCE_DIR}/src/doc/records.h KELVANE_VERSIONLINE REGEX "^#define PROGVERSION ")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" KELVANE_VERSION "${KELVANE_VERSIONLINE}")

# `make install` and `make package` build first themselves (see Makefile),
# so packaging from a test never rebuilds the tree under the running tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

# The menu icon: the window icon as PNG, through the program's own writer.
add_executable(kelvane-pngicon ${CMAKE_SOURCE_DIR}/dist/pngicon.cpp)
target_link_libraries(kelvane-pngicon PRIVATE kelvanecore)
set(KELVANE_STAGE ${CMAKE_BINARY_DIR}/dist)
add_custom_command(OUTPUT ${KELVANE_STAGE}/kelvane.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVANE_STAGE}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:kelvane-pngicon> ${CMAKE_SOURCE_DIR}/data/icon.bmp ${KELVANE_STAGE}/kelvane.png
  DEPENDS kelvane-pngicon ${CMAKE_SOURCE_DIR}/data/icon.bmp)
add_custom_target(kelvaneicon ALL DEPENDS ${KELVANE_STAGE}/kelvane.png)

# The two symbolic links are made once here and installed as links.
file(MAKE_DIRECTORY ${KELVANE_STAGE})
file(CREATE_LINK kelvane ${KELVANE_STAGE}/kelvaneview SYMBOLIC)
file(CREATE_LINK ${KELVANE_FONT} ${KELVANE_STAGE}/verdana.ttf SYMBOLIC)

set(KELVANE_DATAINST ${CMAKE_INSTALL_DATADIR}/kelvane)
set(KELVANE_MAN1 ${CMAKE_INSTALL_MANDIR}/man1)
install(TARGETS kelvane kelvane-export kelvane-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KELVANE_STAGE}/kelvaneview DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/objects.dat data/buttons.dat data/icon.bmp ${KELVANE_STAGE}/verdana.ttf
  DESTINATION ${KELVANE_DATAINST})
set(KELVANE_MAN5 ${CMAKE_INSTALL_MANDIR}/man5)
install(FILES dist/kelvane.1 dist/kelvaneview.1 dist/kelvane-export.1 dist/kelvane-import.1 DESTINATION ${KELVANE_MAN1})
install(FILES dist/kelvane-json.5 DESTINATION ${KELVANE_MAN5})
install(FILES dist/kelvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KELVANE_STAGE}/kelvane.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES dist/kelvane.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# `make uninstall` removes exactly these, below $DESTDIR and the prefix.
set(KELVANE_INSTALLED
  ${CMAKE_INSTALL_BINDIR}/kelvane ${CMAKE_INSTALL_BINDIR}/kelvaneview ${CMAKE_INSTALL_BINDIR}/kelvane-export
  ${CMAKE_INSTALL_BINDIR}/kelvane-import
  ${KELVANE_DATAINST}/objects.dat ${KELVANE_DATAINST}/buttons.dat ${KELVANE_DATAINST}/icon.bmp
  ${KELVANE_DATAINST}/verdana.ttf
  ${KELVANE_MAN1}/kelvane.1 ${KELVANE_MAN1}/kelvaneview.1 ${KELVANE_MAN1}/kelvane-export.1
  ${KELVANE_MAN5}/kelvane-json.5
  ${KELVANE_MAN1}/kelvane-import.1
  ${CMAKE_INSTALL_DATADIR}/applications/kelvane.desktop
  ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps/kelvane.png
  ${CMAKE_INSTALL_DATADIR}/mime/packages/kelvane.xml)
configure_file(${CMAKE_SOURCE_DIR}/dist/uninstall.cmake.in ${CMAKE_BINARY_DIR}/uninstall.cmake @ONLY)
add_custom_target(uninstall COMMAND ${CMAKE_COMMAND} -P ${CMAKE_BINARY_DIR}/uninstall.cmake)

# The Debian package: the same tree below /usr.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE KELVANE_DEBARCH
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT KELVANE_DEBARCH)
  set(KELVANE_DEBARCH amd64)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VERSION ${KELVANE_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_CONTACT "The kelvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and viewer for network diagrams")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "kelvane draws network maps: icons of equipment joined by styled links,\n\
with text labels, in a hierarchy of up to 60 maps that are browsed by\n\
drilling into objects. Maps are saved together in one file and can be\n\
exported as SVG, PNG or BMP pictures. kelvaneview opens maps read-only,\n\
kelvane-export converts and exports them without a display, and\n\
kelvane-import builds them from network inventories.")
set(CPACK_DEBIAN_FILE_NAME kelvane_${KELVANE_VERSION}_${KELVANE_DEBARCH}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${KELVANE_DEBARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# libsdl1.2-compat provides libsdl1.2debian, so either SDL 1.2 serves.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1, libsdl1.2debian (>= 1.2.15), libsdl-ttf2.0-0 (>= 2.0.11), libpng16-16 (>= 1.6), fonts-dejavu-core, libgvc6, libcgraph6, libyaml-cpp0.7")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/dist/postinst ${CMAKE_SOURCE_DIR}/dist/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)

# The install test runs the installed programs, with a caption spy preloaded.
if(TARGET test_install)
  add_library(kelvanecaptionspy MODULE ${CMAKE_SOURCE_DIR}/tests/preload/captionspy.cpp)
  target_include_directories(kelvanecaptionspy PRIVATE ${SDL_INCLUDE_DIRS})
  target_link_libraries(kelvanecaptionspy PRIVATE ${CMAKE_DL_LIBS})
  add_dependencies(test_install kelvane-export kelvane-import kelvaneicon kelvanecaptionspy)
  target_compile_definitions(test_install PRIVATE
    KELVANE_CAPTIONSPY="$<TARGET_FILE:kelvanecaptionspy>"
    KELVANE_CMAKE="${CMAKE_COMMAND}"
    KELVANE_CPACK="${CMAKE_CPACK_COMMAND}")
endif()
