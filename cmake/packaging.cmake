# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

# Installation. The Debian package is built from debian/ (dpkg-buildpackage),
# which installs through these rules.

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

set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.png
    DESTINATION ${icons}/32x32/apps RENAME vazevuz.png)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon-64.png
    DESTINATION ${icons}/64x64/apps RENAME vazevuz.png)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon-128.png
    DESTINATION ${icons}/128x128/apps RENAME vazevuz.png)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.svg
    DESTINATION ${icons}/scalable/apps RENAME vazevuz.svg)
