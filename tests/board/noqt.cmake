# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

file(GLOB sources ${BOARD_DIR}/*.h ${BOARD_DIR}/*.cpp ${BOARD_DIR}/CMakeLists.txt)
foreach(file ${sources})
    file(STRINGS ${file} hits REGEX "#include *<Q|Qt6::|find_package\\(Qt")
    if(hits)
        message(FATAL_ERROR "${file} reaches for Qt: ${hits}")
    endif()
endforeach()
message(STATUS "board/ is free of Qt")
