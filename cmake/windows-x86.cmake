# Cross-build for the suite's 32-bit Windows host: i686-w64-mingw32 with posix threads (Qt needs
# them), against the SDK that scripts/windows-sdk unpacks into build/windows-sdk. What it builds
# runs here under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(R211_WIN32_SDK_DIR "${CMAKE_CURRENT_LIST_DIR}/../build/windows-sdk"
    CACHE PATH "Qt and SQLite for i686-w64-mingw32 (see scripts/windows-sdk)")
get_filename_component(R211_WIN32_SDK_DIR "${R211_WIN32_SDK_DIR}" ABSOLUTE)
set(R211_MINGW_SYSROOT /usr/i686-w64-mingw32)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH ${R211_MINGW_SYSROOT} ${R211_WIN32_SDK_DIR} ${R211_WIN32_SDK_DIR}/qt
    ${R211_WIN32_SDK_DIR}/sqlite)
set(CMAKE_PREFIX_PATH ${R211_WIN32_SDK_DIR}/qt ${R211_WIN32_SDK_DIR}/sqlite)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's build tools (moc, uic, rcc) are the Linux ones.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

set(SQLite3_INCLUDE_DIR ${R211_WIN32_SDK_DIR}/sqlite/include)
set(SQLite3_LIBRARY ${R211_WIN32_SDK_DIR}/sqlite/lib/libsqlite3.dll.a)

find_program(R211_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${R211_WINE})
