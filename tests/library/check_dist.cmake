cmake_minimum_required(VERSION 3.25)
# dist/ is whole: each of its programs, DLLs and plugins is of the build's format, and each DLL
# that one of them imports is either in dist/ itself or part of Windows. A DLL is taken as part of
# Windows when it is one of Windows' API sets (api-ms-win-*) or the MinGW sysroot has an import
# library for it (libkernel32.a for KERNEL32.dll, libwinspool.a for winspool.drv); the MinGW
# runtime and the SDK's DLLs have none there, so a missing one is found.
# Run with -DDIST=<dist folder> -DOBJDUMP=<the MinGW objdump> -DPE_FORMAT=<objdump's format name>
# -DSYSTEM_LIBRARIES=<the sysroot's lib folder>. It only reads the files.
file(GLOB_RECURSE binaries LIST_DIRECTORIES false "${DIST}/*.dll" "${DIST}/*.exe")
file(GLOB beside LIST_DIRECTORIES false RELATIVE "${DIST}" "${DIST}/*.dll")
string(TOLOWER "${beside}" beside)
if(NOT beside MATCHES "(^|;)r211\\.dll(;|$)")
  message(FATAL_ERROR "no r211.dll in ${DIST}")
endif()

set(problems)
foreach(binary IN LISTS binaries)
  file(RELATIVE_PATH name "${DIST}" "${binary}")
  execute_process(COMMAND ${OBJDUMP} -p ${binary} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(APPEND problems "${name}: objdump failed")
    continue()
  endif()
  if(NOT dump MATCHES "file format ${PE_FORMAT}\n")
    list(APPEND problems "${name}: not of the format ${PE_FORMAT}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    string(REGEX REPLACE "\\.[^.]+$" "" stem "${dll}")
    if(NOT dll IN_LIST beside AND NOT dll MATCHES "^api-ms-win-" AND
       NOT EXISTS "${SYSTEM_LIBRARIES}/lib${stem}.a")
      list(APPEND problems "${name}: imports ${dll}, which is neither in dist/ nor part of Windows")
    endif()
  endforeach()
endforeach()
if(problems)
  list(JOIN problems "\n" problems)
  message(FATAL_ERROR "${problems}")
endif()
list(LENGTH binaries count)
message(STATUS "${count} files of ${PE_FORMAT}, their imports all at hand")
