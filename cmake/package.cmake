# The files installed beside the program, the same for `make install` and
# for the package: the manual page and the changelog compressed as Debian
# has them (gzip -9n: no name or time stamp in them, so that builds are
# reproducible), the desktop entry, README.md and the copyright file
# (doc/copyright, in Debian's machine-readable format), which holds the
# license.
configure_file(doc/bodeplot.1.in bodeplot.1 @ONLY)
configure_file(CHANGELOG changelog COPYONLY)
find_program(BODEPLOT_GZIP gzip REQUIRED)
set(BODEPLOT_COMPRESSED_DOCS)
foreach(doc bodeplot.1 changelog)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${doc}.gz
    COMMAND ${BODEPLOT_GZIP} -9nkf ${doc}
    DEPENDS ${PROJECT_BINARY_DIR}/${doc}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "Compressing ${doc}")
  list(APPEND BODEPLOT_COMPRESSED_DOCS ${PROJECT_BINARY_DIR}/${doc}.gz)
endforeach()
add_custom_target(bodeplot_docs ALL DEPENDS ${BODEPLOT_COMPRESSED_DOCS})
install(FILES ${PROJECT_BINARY_DIR}/bodeplot.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES doc/bodeplot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES README.md doc/copyright ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The changelog's latest entry is the version being built.
file(STRINGS CHANGELOG BODEPLOT_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT BODEPLOT_CHANGELOG_TOP MATCHES "^bodeplot \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "CHANGELOG's first entry is not version ${PROJECT_VERSION}: ${BODEPLOT_CHANGELOG_TOP}")
endif()

# `make deb`: a Debian package made by CPack from the install rules. Its
# dependencies are worked out by dpkg-shlibdeps from what the executable and
# the display modules link against (cmake/deb_depends.cmake, which says why
# CPack's own step for it is not used).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bodeplot)
set(CPACK_PACKAGE_VENDOR "bodeplot developers")
set(CPACK_PACKAGE_CONTACT "bodeplot developers <bodeplot@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "frequency response viewer drawing a Bode plot")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "bodeplot reads a frequency response from a text data file (a point count,"
  "then frequency, amplitude in dB and phase in degrees for every point) and"
  "shows it as a Bode plot: the amplitude as a solid curve and the phase as a"
  "dashed one, against a linear or logarithmic frequency axis, on a 640 x 200"
  "monochrome screen with a frame, ticks, the extreme values and captions."
  "It runs in a desktop window (SDL2), in a terminal (as a sixel, kitty or"
  "iTerm2 image, or in block symbols) or headless, writing the screen to a"
  "PNG file, or as an SVG or PDF drawing for papers and reports.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_depends.cmake)
set(CPACK_BODEPLOT_STATIC_RUNTIME ${BODEPLOT_STATIC_RUNTIME})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
