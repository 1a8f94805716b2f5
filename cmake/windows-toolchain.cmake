# What the Windows cross-builds have in common: MinGW with posix threads (Qt needs them) against
# the SDK that scripts/windows-sdk unpacks into build/, with Qt's Linux build tools. What they
# build runs here under Wine. The file of each architecture sets, before including this one:
#   CMAKE_SYSTEM_PROCESSOR
#   R211_MINGW_TARGET       the MinGW target triple (its compilers' prefix and its sysroot)
#   R211_SDK_FOLDER         the SDK's folder in build/, as scripts/windows-sdk names it
#   R211_MINGW_GCC_RUNTIME  GCC's runtime DLL, named after the target's way of unwinding
#   R211_PE_FORMAT          the format objdump names for the target's DLLs and programs
#   R211_WINE_PROGRAM       the Wine loader that runs the target's programs
#   R211_WINE_ARCH          WINEARCH of the suite's Wine prefix (empty: Wine's default)
set(CMAKE_SYSTEM_NAME Windows)

set(R211_WINDOWS_SDK_DIR "${CMAKE_CURRENT_LIST_DIR}/../build/${R211_SDK_FOLDER}"
    CACHE PATH "Qt, SQLite and libxlsxwriter for ${R211_MINGW_TARGET} (see scripts/windows-sdk)")
get_filename_component(R211_WINDOWS_SDK_DIR "${R211_WINDOWS_SDK_DIR}" ABSOLUTE)
set(R211_MINGW_SYSROOT /usr/${R211_MINGW_TARGET})

set(CMAKE_C_COMPILER ${R211_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${R211_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${R211_MINGW_TARGET}-windres)

set(CMAKE_FIND_ROOT_PATH ${R211_MINGW_SYSROOT} ${R211_WINDOWS_SDK_DIR}
    ${R211_WINDOWS_SDK_DIR}/qt ${R211_WINDOWS_SDK_DIR}/sqlite ${R211_WINDOWS_SDK_DIR}/xlsxwriter)
set(CMAKE_PREFIX_PATH ${R211_WINDOWS_SDK_DIR}/qt ${R211_WINDOWS_SDK_DIR}/sqlite
    ${R211_WINDOWS_SDK_DIR}/xlsxwriter)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's build tools (moc, uic, rcc) are the Linux ones.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

set(SQLite3_INCLUDE_DIR ${R211_WINDOWS_SDK_DIR}/sqlite/include)
set(SQLite3_LIBRARY ${R211_WINDOWS_SDK_DIR}/sqlite/lib/libsqlite3.dll.a)

# Debian keeps wine64 beside its other loaders, outside the PATH.
find_program(R211_WINE ${R211_WINE_PROGRAM} PATHS /usr/lib/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${R211_WINE})
