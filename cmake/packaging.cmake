# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

# Installation and the Debian package.

include(GNUInstallDirs)

# The day this version went out; AppStream and the manual page want a date
# with every release, and a build date would change them on every rebuild.
set(VAZEVUZ_RELEASE_DATE 2026-12-15)

install(TARGETS vazevuz
    BUNDLE DESTINATION .
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# AppStream wants the metainfo named after the component id. The desktop file
# keeps the binary's name instead: Qt gives X11 that name as the window's
# instance and Wayland the desktop file name as its app id, and both must
# lead back to this one file.
set(VAZEVUZ_APPSTREAM_ID org.vazevuz.vazevuz)
configure_file(${PROJECT_SOURCE_DIR}/desktop/${VAZEVUZ_APPSTREAM_ID}.metainfo.xml.in
    ${PROJECT_BINARY_DIR}/desktop/${VAZEVUZ_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/vazevuz.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/desktop/${VAZEVUZ_APPSTREAM_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, dated and numbered like the release.
configure_file(${PROJECT_SOURCE_DIR}/docs/vazevuz.1.in ${PROJECT_BINARY_DIR}/docs/vazevuz.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/docs/vazevuz.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian's machine-readable form, where a packaged program says its licence.
install(FILES ${PROJECT_SOURCE_DIR}/desktop/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.png
    DESTINATION ${icons}/32x32/apps RENAME vazevuz.png)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon-64.png
    DESTINATION ${icons}/64x64/apps RENAME vazevuz.png)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon-128.png
    DESTINATION ${icons}/128x128/apps RENAME vazevuz.png)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.svg
    DESTINATION ${icons}/scalable/apps RENAME vazevuz.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vazevuz)
set(CPACK_PACKAGE_VENDOR "Equipe Vazevuz")
set(CPACK_PACKAGE_CONTACT "Equipe Vazevuz <contato@vazevuz.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "quadro de frequências de 72 MHz / 72 MHz frequency board")
set(CPACK_PACKAGE_DESCRIPTION [=[
Quadro de frequências de um campo de aeromodelismo: os cinquenta canais da
faixa de 72 MHz, cada um numa caixa, verde enquanto livre e vermelha enquanto
em uso, com o nome do piloto.

Frequency board of a radio-control model flying field: the fifty channels of
the 72 MHz band, each a box, green while free and red while in use, with the
pilot's name.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A release build keeps its debug information; the package need not carry it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vazevuz.example.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the windows fall back to when the ones they ask for are absent;
# without them the program runs, only less like itself. Qt's Wayland plugin
# lets it run in a Wayland session with no X server (Xwayland) to fall back to.
# Qt's translations put its own texts, a line edit's context menu, in
# Portuguese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-inter, fonts-liberation2, fonts-dejavu-core, qt6-wayland, qt6-translations-l10n")

include(CPack)
