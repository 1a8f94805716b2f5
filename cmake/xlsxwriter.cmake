# libxlsxwriter, which writes XLSX workbooks, as the imported target xlsxwriter::xlsxwriter. Here
# it is the system's (Debian's libxlsxwriter-dev); in a Windows cross-build it is the SDK's
# xlsxwriter/ folder (scripts/windows-sdk builds it there; the toolchain's find roots hold it),
# and R211_XLSXWRITER_DLLS names the DLLs a program linking it loads: libxlsxwriter.dll and the
# zlib1.dll that one imports, put beside the programs and in dist/ by cmake/windows-dist.cmake.

block(SCOPE_FOR VARIABLES PROPAGATE R211_XLSXWRITER_DLLS)

find_path(XLSXWRITER_INCLUDE_DIR xlsxwriter.h)
find_library(XLSXWRITER_LIBRARY xlsxwriter)
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(arch x64)
  else()
    set(arch x86)
  endif()
  set(how "scripts/windows-sdk ${arch} builds it into ${R211_WINDOWS_SDK_DIR}/xlsxwriter")
else()
  set(how "install Debian's libxlsxwriter-dev")
endif()
if(NOT XLSXWRITER_INCLUDE_DIR OR NOT XLSXWRITER_LIBRARY)
  message(FATAL_ERROR "libxlsxwriter not found (xlsxwriter.h: ${XLSXWRITER_INCLUDE_DIR}; "
                      "library: ${XLSXWRITER_LIBRARY}): ${how}")
endif()

if(WIN32)
  # The import library is in lib/, the DLLs in bin/ beside it, as the SDK lays them out.
  get_filename_component(bin "${XLSXWRITER_LIBRARY}/../../bin" ABSOLUTE)
  set(R211_XLSXWRITER_DLLS "${bin}/libxlsxwriter.dll" "${bin}/zlib1.dll")
  foreach(dll IN LISTS R211_XLSXWRITER_DLLS)
    if(NOT EXISTS "${dll}")
      message(FATAL_ERROR "libxlsxwriter: ${dll} not found: ${how}")
    endif()
  endforeach()
  add_library(xlsxwriter::xlsxwriter SHARED IMPORTED)
  list(GET R211_XLSXWRITER_DLLS 0 dll)
  set_target_properties(xlsxwriter::xlsxwriter PROPERTIES
    IMPORTED_LOCATION "${dll}" IMPORTED_IMPLIB "${XLSXWRITER_LIBRARY}")
else()
  add_library(xlsxwriter::xlsxwriter UNKNOWN IMPORTED)
  set_target_properties(xlsxwriter::xlsxwriter PROPERTIES IMPORTED_LOCATION "${XLSXWRITER_LIBRARY}")
endif()
set_target_properties(xlsxwriter::xlsxwriter PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${XLSXWRITER_INCLUDE_DIR}")
endblock()
