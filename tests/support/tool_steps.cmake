# Steps shared by the script tests: a tool that must succeed, and a stand-in demo database with
# one user who may sign in.

# vrexa_run(COMMAND program args... [INPUT file] [OUTPUT variable]): stops the script with the
# tool's exit status and output when it fails.
function(vrexa_run)
  cmake_parse_arguments(R "" "INPUT;OUTPUT" "COMMAND" ${ARGN})
  set(extra)
  if(R_INPUT)
    list(APPEND extra INPUT_FILE ${R_INPUT})
  endif()
  execute_process(COMMAND ${R_COMMAND} ${extra} OUTPUT_VARIABLE out RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${R_COMMAND}: exit ${status}\n${out}")
  endif()
  if(R_OUTPUT)
    set(${R_OUTPUT} "${out}" PARENT_SCOPE)
  endif()
endfunction()

# vrexa_demo_database(TOOL vrexa-db-command... DB path USER name PASSWORD text
#                     ROLE_PASSWORD text COMPANIES codes... [DEMO options...] [SUMMARY variable])
# The secrets reach vrexa-db on its standard input, from files in the database's folder.
function(vrexa_demo_database)
  cmake_parse_arguments(D "" "DB;USER;PASSWORD;ROLE_PASSWORD;SUMMARY" "TOOL;COMPANIES;DEMO"
                        ${ARGN})
  get_filename_component(folder ${D_DB} DIRECTORY)
  file(WRITE ${folder}/password.txt "${D_PASSWORD}\n")
  file(WRITE ${folder}/role_password.txt "${D_ROLE_PASSWORD}\n")
  vrexa_run(COMMAND ${D_TOOL} demo ${D_DB} ${D_DEMO} OUTPUT summary)
  vrexa_run(COMMAND ${D_TOOL} user ${D_DB} ${D_USER} INPUT ${folder}/password.txt)
  vrexa_run(COMMAND ${D_TOOL} role-password ${D_DB} INPUT ${folder}/role_password.txt)
  foreach(company ${D_COMPANIES})
    vrexa_run(COMMAND ${D_TOOL} grant ${D_DB} ${D_USER} ${company})
  endforeach()
  if(D_SUMMARY)
    set(${D_SUMMARY} "${summary}" PARENT_SCOPE)
  endif()
endfunction()
