# The Debian package (scripts/package): every program under /usr/bin with its
# manual page, the desktop entry and the icon at the sizes desktops look
# for, the changelog and the copyright file, stripped, depending on the
# libraries dpkg-shlibdeps finds the programs linked against, and on
# fonts-wine. tests/app/check_package.cmake runs lintian on it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fieldbus-configurator)
set(CPACK_PACKAGE_VENDOR "Fieldbus configurator maintainers")
set(CPACK_PACKAGE_CONTACT "Fieldbus configurator maintainers <fieldbus-configurator@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configures the PROFIBUS or DeviceNet card of an instrument over a serial line")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop tool that finds the instrument on an RS-485 line as a Modbus RTU
master, reads which fieldbus card it carries, and reads and writes the
card's node address, baud rate and exchange table; with fieldbus-ctl for
the shell and fieldbus-sim, a simulated instrument.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Files the programs open by path rather than link: the dialog faces.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wine)

# Debian's documentation folder: the changelog compressed as Debian wants it
# (gzip -9n: no name, no time stamp, the same bytes every build).
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(fieldbus_changelog ALL DEPENDS ${changelog})
set_property(GLOBAL APPEND PROPERTY FIELDBUS_PACKAGE_FILES fieldbus_changelog)
install(FILES ${changelog} ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/fieldbus-configurator)
include(CPack)
