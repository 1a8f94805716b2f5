# The same code built for 64-bit Windows (x86_64). Its suite runs under 64-bit Wine, which needs
# no 32-bit support from the kernel: the Windows tests still run where the 32-bit ones cannot.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(R211_MINGW_TARGET x86_64-w64-mingw32)
set(R211_SDK_FOLDER windows-sdk-x64)
# 64-bit GCC unwinds with the system's structured exception handling tables.
set(R211_MINGW_GCC_RUNTIME libgcc_s_seh-1.dll)
set(R211_PE_FORMAT pei-x86-64)
set(R211_WINE_PROGRAM wine64)
set(R211_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/windows-toolchain.cmake)
