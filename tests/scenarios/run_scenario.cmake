# Runs one scenario on the real binary, headless, with a store of its own that starts empty.
#   -DFURROW=binary -DSCRIPT=file.scn -DPREFS=store [-DCAMPAIGN=tow|cargo]
#   [-DSTATUS=expected exit status, default 0] [-DERROR=regex stderr must match]
#   [-DOUTPUT=exact standard output]
file(REMOVE ${PREFS})
set(args --headless --prefs ${PREFS} --script ${SCRIPT})
if(CAMPAIGN)
  list(PREPEND args --campaign ${CAMPAIGN})
endif()
execute_process(COMMAND ${FURROW} ${args} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE ${PREFS})
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\n--- stdout\n${out}--- stderr\n${err}")
endif()
if(DEFINED ERROR AND NOT err MATCHES "${ERROR}")
  message(FATAL_ERROR "stderr does not match \"${ERROR}\":\n${err}")
endif()
if(DEFINED OUTPUT AND NOT out STREQUAL "${OUTPUT}")
  message(FATAL_ERROR "stdout differs; expected:\n${OUTPUT}--- got:\n${out}")
endif()
