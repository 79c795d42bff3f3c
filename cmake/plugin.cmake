# qv_add_plugin(<target> FAMILY <QV|XQ|ZT> [OUTPUT_NAME <file name>] [TEST_ONLY]
#               SOURCES ... [LIBS ...])
#
# Builds one plug-in library: the module's sources, the exported entry points
# and the framework variant of its family. The target is named after the
# file it makes; OUTPUT_NAME only where the file name cannot be a target's. The family decides how the
# framework stores the current process function and whether contract checks
# are compiled in:
#   QV  12-byte process reference, checks on   (the QV_ deliverables)
#   XQ   8-byte process reference, checks on   (xq_Strandjoin16, JX_Wordkeep)
#   ZT  16-byte process reference, checks off  (the ZT_ deliverables)
function(qv_add_plugin target)
  cmake_parse_arguments(P "TEST_ONLY" "FAMILY;OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT P_FAMILY)
    set(P_FAMILY QV)
  endif()
  string(TOLOWER ${P_FAMILY} family)
  add_library(${target} MODULE ${P_SOURCES} ${PROJECT_SOURCE_DIR}/framework/se_plugin_exports.cpp)
  target_link_libraries(${target} PRIVATE framework_${family} ${P_LIBS} qv_warnings qv_sanitizers)
  set_target_properties(${target} PROPERTIES PREFIX "")
  if(P_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${P_OUTPUT_NAME}")
  endif()
  if(WIN32)
    # DllEntryPoint is the library's entry; it hands on to the C runtime's
    # start-up so static initialisation still runs.
    target_link_options(${target} PRIVATE -Wl,-e,_DllEntryPoint@12 -Wl,--exclude-all-symbols)
  else()
    # Only the two entry points are dynamic symbols: template code the C++
    # library instantiates with default visibility stays local too.
    target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,-z,defs
                        -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/plugin_exports.map)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/plugin_exports.map)
  endif()
  if(NOT P_TEST_ONLY)
    set_property(GLOBAL APPEND PROPERTY QV_DELIVERABLES ${target})
  endif()
endfunction()
