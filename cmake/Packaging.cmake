# The Debian package: `cpack -G DEB` in a build tree (scripts/package.sh makes
# an optimised build and runs it) gives brisken_<version>_amd64.deb with both
# programs, the data, the desktop integration and the manual pages.

# The manual pages and the changelog, compressed as Debian keeps them.
set(brisken_gz_dir ${CMAKE_BINARY_DIR}/packaging)
set(brisken_gz_files)
foreach(f packaging/brisken.1 cli/brisken-cli.1 packaging/changelog)
  get_filename_component(n ${f} NAME)
  add_custom_command(OUTPUT ${brisken_gz_dir}/${n}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${brisken_gz_dir}
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/${f} > ${brisken_gz_dir}/${n}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/${f})
  list(APPEND brisken_gz_files ${brisken_gz_dir}/${n}.gz)
endforeach()
add_custom_target(brisken_compressed_docs ALL DEPENDS ${brisken_gz_files})
install(FILES ${brisken_gz_dir}/brisken.1.gz ${brisken_gz_dir}/brisken-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${brisken_gz_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brisken)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisken)
set(CPACK_PACKAGE_VENDOR Corvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "work timers, alarms, world clocks and an exact clock")
set(CPACK_PACKAGE_DESCRIPTION
  "Brisken is a time-management utility that lives in the notification area.\n"
  "It counts the time spent on projects, by hand or by itself while chosen\n"
  "programs run and the user is active, and keeps a history of sessions. It\n"
  "rings alarms with snooze and recurrence, shows world clocks and a time zone\n"
  "map, synchronises the computer's clock with an SNTP time server, plays\n"
  "classic clock sounds and has a stopwatch. brisken-cli reports on the same\n"
  "data from the command line.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Corvanta <support@example.com>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.com/Brisken/product.php")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the GStreamer
# elements that decode the sounds, the "LCD" face (LCD.ttf is a link to it),
# and Qt's Wayland platform plugin, without which the program cannot start on
# a Wayland desktop that has no Xwayland.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, fonts-dseg, qt6-wayland")
# setcap gives the wake helper its capability at installation.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libcap2-bin")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
