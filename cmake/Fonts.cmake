# Tests and the demo see only the pinned fonts of fonts/fonts.conf.
set(VL_FONTCONFIG_FILE ${CMAKE_SOURCE_DIR}/fonts/fonts.conf)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${VL_FONTCONFIG_FILE} fc-match -f "%{family[0]}" Arial
  OUTPUT_VARIABLE VL_ARIAL_MATCH RESULT_VARIABLE VL_FCMATCH_RC ERROR_QUIET)
if(NOT VL_FCMATCH_RC EQUAL 0 OR NOT VL_ARIAL_MATCH STREQUAL "Liberation Sans")
  message(FATAL_ERROR "fc-match Arial under fonts/fonts.conf gives '${VL_ARIAL_MATCH}', not Liberation Sans: run scripts/install-deps")
endif()
