# The suite under Wine. Every test runs in a Wine prefix of the build tree's own, set up once
# by the `wine_prefix` fixture. The programs find their DLLs beside them (bin/).

set(R211_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
set(R211_WINE_ENVIRONMENT WINEPREFIX=${R211_WINE_PREFIX} WINEDEBUG=-all
    "WINEDLLOVERRIDES=mscoree,mshtml=")
if(R211_WINE_ARCH)
  list(APPEND R211_WINE_ENVIRONMENT WINEARCH=${R211_WINE_ARCH})
endif()

# Cases that cannot run under Wine, each with its reason.
set(R211_WINE_SKIPPED_CASES
  # The Windows run of the C host is r211_windows_c_host: against dist/, on a window system.
  Hosts/EveryKindOfHost.*
  # These read their PDFs with poppler's tools, Linux programs; the PDF made under Wine is
  # checked by r211_report_matches_linux.
  PdfDevice.*
  Printing.ThePagesPrintedCarryTheTimePrintingWasPressed
  PrintToFile.APdfSavedThroughThePrintDialogHoldsTheTextsAndEmbedsFontSubsets
  PrintToFile.ARangeAppliesToTheFileOutputs
  # This reads its workbook with Debian's Python; the workbook made under Wine is checked by
  # r211_report_matches_linux.
  TableExport.WritesAWorkbookWithNumbersDatesAndTheLayoutsFormats
  TableExport.WritesAWorkbookInTheCFormUnderBrazilianSettings
  # Windows' documents folder is the user's shell folder, which no HOME moves.
  PrintToFile.TheMissingDocumentsFolderIsMadeForTheProposedFile
  # The headless platform draws with the Linux fonts of the layouts' metrics; under Wine it has
  # none of them (Windows draws with its own font system, which it does not use).
  FormTexts.*
  R211Layout.EveryTextKeepsClearOfTheRulesAtTheLongestValues
  Drawing.ALongNameKeepsItsLastWordCondensed
  Drawing.TextsKeepToTheirBoxesAtEveryZoomOfOnePainter
  # Under Wine every file reads as readable by everyone (its access list is not kept), so an
  # owner-only role password file cannot be set up.
  SessionTest.RolePasswordFromAnOwnerOnlyFile
  # Windows does not remove a file that a connection holds open.
  Faults.DatabaseFileRemovedUnderALiveConnectionRefusesTheReconnectClearly
  # The same access list: the owner-only check answers before the size check does.
  SessionTest.RolePasswordSettingProblemsStopBeforeAnythingIsSent
  # A non-ASCII secret piped in UTF-8 is read in the console's code page by a Windows program.
  VrexaDbTest.UsersGrantsRoleAndClockReachASession
  # These drive r211-report through /bin/sh, /dev/full and file-size limits (POSIX), read its
  # messages as UTF-8 where a Windows console program writes its code page, and its workbooks
  # with Debian's Python.
  R211ReportCli.*
  R211PeriodCli.*
)

# Printing on Windows goes through the spooler's own answers (platform/print's Windows side):
# OpenPrinter/GetPrinter for whether the printer exists and whether it is paused or offline
# (PRINTER_STATUS_PAUSED, PRINTER_ATTRIBUTE_WORK_OFFLINE), StartDoc for the job's number,
# StartPage/EndPage for every page and EndDoc for the job as a whole; a failure of any of them,
# or EnumPrinters failing (the spooler service stopped), says that nothing was printed and why.
# Under Wine, print_spooler_test shows a printer the spooler does not know refused with the
# message, and the printer list answering. Wine cannot show the rest: its spooler has no paused
# printer, no stopped spooler service and no job refused after StartDoc (it hands jobs to CUPS
# or a file), so those answers are read only on Windows; on Linux the same messages are shown
# against a cupsd of the tests' own (print_system_test, R211ReportCli.Printing...).

# Runs `test` under Wine in the suite's prefix.
function(vrexa_under_wine test)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${R211_WINE_ENVIRONMENT})
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED wine_prefix)
  set_property(TEST ${test} PROPERTY TIMEOUT 600)
endfunction()

find_program(R211_WINESERVER wineserver REQUIRED)
add_test(NAME wine_prefix
  COMMAND ${CMAKE_COMMAND} -DWINE=${CMAKE_CROSSCOMPILING_EMULATOR}
          -DWINESERVER=${R211_WINESERVER} -DPREFIX=${R211_WINE_PREFIX}
          -P ${CMAKE_CURRENT_LIST_DIR}/prefix.cmake)
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300
  ENVIRONMENT "${R211_WINE_ENVIRONMENT}")

# The R211 report from r211-report.exe against the Linux build's on one stand-in database.
set(R211_LINUX_BUILD_DIR ${CMAKE_SOURCE_DIR}/build/default
    CACHE PATH "The Linux build whose r211-report and vrexa-db the Windows build is compared to")
add_test(NAME r211_report_matches_linux
  COMMAND ${CMAKE_COMMAND} -DLINUX_BUILD=${R211_LINUX_BUILD_DIR} -DDIST=${R211_DIST_DIR}
          -DWINE=${CMAKE_CROSSCOMPILING_EMULATOR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/report_run
          -P ${CMAKE_CURRENT_LIST_DIR}/report_matches_linux.cmake)
vrexa_under_wine(r211_report_matches_linux)
