# A Windows host program (HOST) against dist/r211.dll: a stand-in database made by vrexa-db, then
# the host with the connection's lines ending in CR LF, as the suite's host sends them.
set(user HOST)
set(password "senha-do-host")
set(role_password "PAPELDOHOST16")
include(${CMAKE_CURRENT_LIST_DIR}/../support/tool_steps.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(db ${WORK}/vrexa.db)
vrexa_demo_database(TOOL ${EMULATOR} ${VREXA_DB} DB ${db} USER ${user} PASSWORD ${password}
                    ROLE_PASSWORD ${role_password} COMPANIES 1 7 DEMO --days 2)

set(ENV{VREXA_ROLE_PASSWORD} ${role_password})
set(lines "SERVER NAME=sqlite:${db}\r\nUSER NAME=${user}\r\nPASSWORD=${password}\r\nDEFAULT COMPANY=1\r\n")
vrexa_run(COMMAND ${EMULATOR} ${HOST} ${LIBRARY} ${lines})
# A host that can also end another way runs once more that way (AGAIN_WITH: its option).
if(AGAIN_WITH)
  vrexa_run(COMMAND ${EMULATOR} ${HOST} ${LIBRARY} ${lines} ${AGAIN_WITH})
endif()
