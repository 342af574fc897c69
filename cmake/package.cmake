# `make deb`: a Debian package made by CPack from the install rules. Its
# dependencies are worked out by dpkg-shlibdeps from what the executable and
# the display modules link against.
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
  "PNG file.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
