# A headless launch boots, opens the menu (which writes the first-launch defaults) and stops.
file(REMOVE ${PREFS})
execute_process(COMMAND ${FURROW} --headless --prefs ${PREFS} --frames 180 RESULT_VARIABLE status
                ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "headless launch failed with ${status}: ${err}")
endif()
execute_process(COMMAND ${FURROW} --prefs ${PREFS} prefs get S1 OUTPUT_VARIABLE s1 OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT s1 STREQUAL "1")
  message(FATAL_ERROR "the menu did not run its first-launch set-up (S1 = '${s1}')")
endif()
file(REMOVE ${PREFS})
