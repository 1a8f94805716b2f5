# What a Windows program of this project needs beside it to run: the Qt, SQLite and libxlsxwriter
# DLLs (R211_XLSXWRITER_DLLS of cmake/xlsxwriter.cmake, included before this file),
# Qt's plugins, the MinGW runtime and Qt's Brazilian Portuguese translations. The programs built
# here run from ${CMAKE_BINARY_DIR}/bin with that set beside them; dist/ is the folder a plant
# copies next to its host executable.

set(R211_QT_DIR "${R211_WINDOWS_SDK_DIR}/qt")
set(R211_QT_DLLS Core Gui Widgets Sql PrintSupport)
set(R211_QT_PLUGINS platforms/qwindows.dll sqldrivers/qsqlite.dll styles/qwindowsvistastyle.dll)

foreach(runtime libstdc++-6.dll ${R211_MINGW_GCC_RUNTIME} libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "MinGW runtime ${runtime} not found")
  endif()
  list(APPEND R211_MINGW_RUNTIME "${path}")
endforeach()

set(R211_QT_TRANSLATIONS)
foreach(dir /usr/share/qt6/translations)
  if(EXISTS ${dir}/qtbase_pt_BR.qm)
    list(APPEND R211_QT_TRANSLATIONS ${dir}/qtbase_pt_BR.qm)
  endif()
endforeach()

# Copies the runtime set into `folder` (at configure time; it changes only with the SDK).
function(r211_copy_runtime folder)
  foreach(module IN LISTS R211_QT_DLLS ARGN)
    file(COPY "${R211_QT_DIR}/bin/Qt6${module}.dll" DESTINATION "${folder}")
  endforeach()
  foreach(plugin IN LISTS R211_QT_PLUGINS)
    get_filename_component(kind "${plugin}" DIRECTORY)
    file(COPY "${R211_QT_DIR}/plugins/${plugin}" DESTINATION "${folder}/${kind}")
  endforeach()
  file(COPY "${R211_WINDOWS_SDK_DIR}/sqlite/bin/sqlite3.dll" ${R211_XLSXWRITER_DLLS}
       ${R211_MINGW_RUNTIME} DESTINATION "${folder}")
  if(R211_QT_TRANSLATIONS)
    file(COPY ${R211_QT_TRANSLATIONS} DESTINATION "${folder}/translations")
  endif()
endfunction()

# The tests run headless and use Qt Test.
r211_copy_runtime("${CMAKE_BINARY_DIR}/bin" Test)
file(COPY "${R211_QT_DIR}/plugins/platforms/qoffscreen.dll"
     DESTINATION "${CMAKE_BINARY_DIR}/bin/platforms")

set(R211_DIST_DIR "${CMAKE_BINARY_DIR}/dist")
r211_copy_runtime("${R211_DIST_DIR}")
add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:r211> $<TARGET_FILE:r211-report>
          $<TARGET_FILE:vrexa-db> $<TARGET_FILE:vrexa-host> "${R211_DIST_DIR}"
  COMMENT "The plug-in and its programs in dist/")
add_dependencies(dist r211 r211-report vrexa-db vrexa-host)
