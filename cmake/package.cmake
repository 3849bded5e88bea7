# The Debian package (scripts/package): every program under /usr/bin, the
# desktop entry and the icon, stripped, depending on the libraries
# dpkg-shlibdeps finds the programs linked against, and on fonts-wine.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fieldbus-configurator)
set(CPACK_PACKAGE_VENDOR "Fieldbus configurator maintainers")
set(CPACK_PACKAGE_CONTACT "Fieldbus configurator maintainers <maintainers@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configures the PROFIBUS or DeviceNet card of an instrument over a serial line")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop tool that finds the instrument on an RS-485 line as a Modbus RTU master, reads which fieldbus card it carries, and reads and writes the card's node address, baud rate and exchange table; with fieldbus-ctl for the shell and fieldbus-sim, a simulated instrument.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Files the programs open by path rather than link: the dialog faces.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wine)
include(CPack)
