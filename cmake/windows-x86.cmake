# Cross-build for the suite's 32-bit Windows host (i686), the product. Its programs run under
# 32-bit Wine, which needs a kernel that runs 32-bit programs.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(R211_MINGW_TARGET i686-w64-mingw32)
set(R211_SDK_FOLDER windows-sdk)
# 32-bit GCC unwinds with DWARF-2 tables.
set(R211_MINGW_GCC_RUNTIME libgcc_s_dw2-1.dll)
set(R211_PE_FORMAT pei-i386)
set(R211_WINE_PROGRAM wine)
set(R211_WINE_ARCH "")
include(${CMAKE_CURRENT_LIST_DIR}/windows-toolchain.cmake)
# Every double step rounded to IEEE binary64 (SSE2), as on the 64-bit builds, not carried in the
# x87's wider registers: the stand-in's decimal results depend on exact double rounding.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
