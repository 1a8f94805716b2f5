# One stand-in database made by the Linux vrexa-db; the R211 report of its latest day from the
# Linux r211-report and from dist/r211-report.exe under Wine: the same JSON, the same CSV, a
# workbook with the same cells, and a PDF whose Arial texts are drawn with an embedded Liberation
# Sans.
set(user RELATORIO)
set(password "senha-do-relatorio")
set(role_password "PAPELDORELATORIO16")
set(linux_db ${LINUX_BUILD}/apps/vrexa-db/vrexa-db)
set(linux_report ${LINUX_BUILD}/apps/r211-report/r211-report)
foreach(program ${linux_db} ${linux_report})
  if(NOT EXISTS ${program})
    message(FATAL_ERROR "${program} is missing: build the default preset first")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/../support/tool_steps.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(db ${WORK}/vrexa.db)
vrexa_demo_database(TOOL ${linux_db} DB ${db} USER ${user} PASSWORD ${password}
                    ROLE_PASSWORD ${role_password} COMPANIES 1 DEMO --days 3 --seed 16
                    SUMMARY summary)
string(REGEX MATCH " a ([0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9])" found "${summary}")
set(day ${CMAKE_MATCH_1})

set(ENV{VREXA_PASSWORD} ${password})
set(ENV{VREXA_ROLE_PASSWORD} ${role_password})
set(connection --server sqlite:${db} --user ${user} --company 1)
set(linux_env ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen)
# Windows draws with its own font system, on the window system (Xvfb under the suite).
set(windows_env ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM)
vrexa_run(COMMAND ${linux_env} ${linux_report} ${connection} --list-lines OUTPUT lines)
string(REGEX MATCH "^[0-9]+" line "${lines}")
if(day STREQUAL "" OR line STREQUAL "")
  message(FATAL_ERROR "no demo day or line:\n${summary}\n${lines}")
endif()

set(report --line ${line} --date ${day})
vrexa_run(COMMAND ${linux_env} ${linux_report} ${connection} ${report} --json ${WORK}/linux.json
                  --xlsx ${WORK}/linux.xlsx --csv ${WORK}/linux.csv)
vrexa_run(COMMAND ${windows_env} ${WINE} ${DIST}/r211-report.exe ${connection} ${report}
                  --json ${WORK}/windows.json --pdf ${WORK}/windows.pdf
                  --xlsx ${WORK}/windows.xlsx --csv ${WORK}/windows.csv)
file(READ ${WORK}/linux.json linux_json)
file(READ ${WORK}/windows.json windows_json)
if(NOT linux_json STREQUAL windows_json)
  message(FATAL_ERROR "the JSON differs: ${WORK}/linux.json ${WORK}/windows.json")
endif()
if(NOT linux_json MATCHES "\"rows\": \\[\n +{")
  message(FATAL_ERROR "no report rows for line ${line} on ${day}: ${WORK}/linux.json")
endif()

file(READ ${WORK}/linux.csv linux_csv)
file(READ ${WORK}/windows.csv windows_csv)
if(NOT linux_csv STREQUAL windows_csv)
  message(FATAL_ERROR "the CSV differs: ${WORK}/linux.csv ${WORK}/windows.csv")
endif()
# The workbooks differ in the time they were made: their cells are compared, read by Debian's
# Python (it has python3-openpyxl), and checked against the JSON.
set(python /usr/bin/python3)
set(reader ${CMAKE_CURRENT_LIST_DIR}/../platform/report/read_xlsx.py)
vrexa_run(COMMAND ${python} ${reader} ${WORK}/linux.xlsx OUTPUT linux_cells)
vrexa_run(COMMAND ${python} ${reader} ${WORK}/windows.xlsx OUTPUT windows_cells)
if(NOT linux_cells STREQUAL windows_cells)
  message(FATAL_ERROR "the workbooks' cells differ:\n${linux_cells}\n${windows_cells}")
endif()
vrexa_run(COMMAND ${python} ${CMAKE_CURRENT_LIST_DIR}/../apps/table_matches_json.py
                  ${WORK}/linux.json ${WORK}/windows.xlsx ${WORK}/windows.csv)

# Under Wine, Arial is Liberation Sans (see prefix.cmake): the PDF names its fonts Arial, and
# their own name tables tell what was embedded.
find_program(PDFFONTS pdffonts REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
vrexa_run(COMMAND ${PDFFONTS} ${WORK}/windows.pdf OUTPUT fonts)
# pdffonts: the name first, "emb" the fifth-last column.
if(fonts MATCHES " no +(yes|no) +(yes|no) +[0-9]+ +[0-9]+\n" OR
   NOT fonts MATCHES "\nArial")
  message(FATAL_ERROR "the PDF's fonts are not all embedded Arial:\n${fonts}")
endif()
vrexa_run(COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/embedded_font_names.py
                  ${WORK}/windows.pdf OUTPUT families)
if(NOT families STREQUAL "Liberation Sans\n")
  message(FATAL_ERROR "embedded font families: ${families}(expected Liberation Sans only)")
endif()
message(STATUS "line ${line}, ${day}: the same JSON; fonts:\n${fonts}")
