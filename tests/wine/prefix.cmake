# Sets up the suite's Wine prefix once: Wine's own files, then Arial, which the layouts name and
# Wine lacks, drawn with Liberation Sans (same metrics), as a Windows machine has it.
if(EXISTS ${PREFIX}/r211-ready)
  return()
endif()
# wineboot through the build's own loader: the `wineboot` command starts the 32-bit one.
execute_process(COMMAND ${WINE} wineboot --init RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wineboot failed (${status})")
endif()
execute_process(COMMAND ${WINE} reg add "HKCU\\Software\\Wine\\Fonts\\Replacements" /v Arial
                        /t REG_SZ /d "Liberation Sans" /f RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "registering the Arial replacement failed (${status})")
endif()
# The registry reaches its files when the server ends.
execute_process(COMMAND ${WINESERVER} -w)
file(TOUCH ${PREFIX}/r211-ready)
