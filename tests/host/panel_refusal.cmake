# Runs the host program's panel mode on a module that does not draw: it must
# say so and end with a non-zero exit. Arguments: HOST, PLUGIN, EMULATOR (may be empty).
execute_process(COMMAND ${EMULATOR} ${HOST} panel ${PLUGIN} refused.bmp
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0 OR NOT err MATCHES "has no drawing GUI" OR EXISTS refused.bmp)
  message(FATAL_ERROR "exit ${result}, said: ${out}${err}")
endif()
