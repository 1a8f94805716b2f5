cmake_minimum_required(VERSION 3.25)
# Fails when a target reaches one it must not, or when the closures do not hold what must be
# there (a walk that found nothing would pass every rule).
include(${CLOSURES})

set(faults "")
macro(forbid target)
  foreach(other ${ARGN})
    if(other IN_LIST reaches_${target})
      string(APPEND faults "${target} reaches ${other}\n")
    endif()
  endforeach()
endmacro()
macro(require target)
  foreach(other ${ARGN})
    if(NOT other IN_LIST reaches_${target})
      string(APPEND faults "${target} does not reach ${other}\n")
    endif()
  endforeach()
endmacro()

forbid(vrexa_report vrexa_data vrexa_standin vrexa_standin_tools SQLite::SQLite3 OpenSSL::Crypto)
forbid(vrexa_data vrexa_standin vrexa_standin_tools SQLite::SQLite3 OpenSSL::Crypto)
require(vrexa_reportdata vrexa_report vrexa_data Qt6::Sql)
forbid(vrexa_framework_report Qt6::Widgets vrexa_framework)
forbid(vrexa_library vrexa_r211 vrexa_r211_form)
require(r211 vrexa_library vrexa_r211_form)
# Private links of a static library count too: the stand-in's own SQLite and its data layer.
require(vrexa_standin vrexa_data SQLite::SQLite3)

if(faults)
  message(FATAL_ERROR "Layers linked the wrong way:\n${faults}")
endif()
