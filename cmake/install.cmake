# Where `cmake --install` puts zelsap, and the Debian package of it
# (cpack -G DEB), whose dependencies dpkg-shlibdeps reads off the programs.
include(GNUInstallDirs)

install(TARGETS zelsap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS rdpZELSAP LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES src/abi/rdnzelsap_c.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# zelsap gui finds the help page in share/zelsap beside bin/.
install(FILES docs/zelsap-hilfe.html DESTINATION ${CMAKE_INSTALL_DATADIR}/zelsap)
install(FILES packaging/zelsap.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/zelsap.bash-completion RENAME zelsap
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Man pages are installed compressed, without a time stamp in the archive.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zelsap.1.gz
                   COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/docs/zelsap.1 > ${CMAKE_BINARY_DIR}/zelsap.1.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/docs/zelsap.1)
add_custom_target(zelsap_man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/zelsap.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/zelsap.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME zelsap)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "SAP-Lohnabzug-Export der Hausverwaltung")
set(CPACK_PACKAGE_DESCRIPTION
    "Macht aus den Vorschreibungen der Mieter, die beim Vermieter angestellt sind, Lohnabzüge für die SAP-Lohnverrechnung und druckt ein Protokoll.")
set(CPACK_PACKAGE_CONTACT "zelsap <zelsap@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs need without linking it: the protocol's fonts (Qt's
# platform plugins for X11 and offscreen come with libqt6gui6) and Qt's
# German translations, so that its standard dialogs speak German.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
