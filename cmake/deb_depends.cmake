# Run by CPack before it makes the Debian package (CPACK_PRE_BUILD_SCRIPTS),
# on the files staged for it: the package depends on what dpkg-shlibdeps
# finds the executable and the display modules linked against.
#
# This stands in for CPack's own step (CPACK_DEBIAN_PACKAGE_SHLIBDEPS), which
# brings a postinst and a postrm that run ldconfig whenever a shared object
# lies in /usr/lib or a folder of it. The display modules in /usr/lib/bodeplot
# are private and loaded by their path, so the linker cache has nothing to
# do with them, and a package without maintainer scripts is simpler to
# install and to remove.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
if(CPACK_BODEPLOT_STATIC_RUNTIME)
  message(FATAL_ERROR "This build links libpng and zlib into the program (BODEPLOT_STATIC_RUNTIME), "
    "which the distribution's security updates would not reach: `make deb` makes the package from a build without it.")
endif()

file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(binaries)
foreach(file IN LISTS staged)
  if(NOT IS_SYMLINK "${file}")
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      list(APPEND binaries "${file}")
    endif()
  endif()
endforeach()
if(NOT binaries)
  message(FATAL_ERROR "no executable or module among the staged files in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()

find_program(BODEPLOT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT BODEPLOT_DPKG_SHLIBDEPS)
  message(FATAL_ERROR "dpkg-shlibdeps (dpkg-dev) is needed for the package's dependencies")
endif()
# dpkg-shlibdeps wants to be run from a source package (an empty
# debian/control stands for one) and finds the package's root by its DEBIAN
# folder, made in the staged files for the while.
set(scratch "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
set(root_mark "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/DEBIAN")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}/debian" "${root_mark}")
file(TOUCH "${scratch}/debian/control")
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${BODEPLOT_DPKG_SHLIBDEPS} -O ${binaries}
  WORKING_DIRECTORY "${scratch}"
  RESULT_VARIABLE status OUTPUT_VARIABLE found ERROR_VARIABLE complaints)
file(REMOVE_RECURSE "${scratch}" "${root_mark}")
if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps failed (status ${status}): ${complaints}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
if(complaints)
  message(STATUS "dpkg-shlibdeps: ${complaints}")
endif()
