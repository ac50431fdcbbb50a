# An install into a fresh prefix: the binary, its data, the desktop entry, icons and metadata are
# in place, and the installed game finds its data from another folder, with no source tree named.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE status
                OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed with ${status}: ${err}")
endif()
foreach(f bin/furrow share/furrow/assets/ads.json share/furrow/assets/levels/tow.json
          share/furrow/assets/levels/cargo.json share/applications/org.example.furrow.desktop
          share/icons/hicolor/256x256/apps/org.example.furrow.png share/metainfo/org.example.furrow.metainfo.xml)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "expected ${f} under the prefix, found nothing")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/furrow --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT version STREQUAL "furrow ${VERSION}")
  message(FATAL_ERROR "expected \"furrow ${VERSION}\", found \"${version}\"")
endif()
# The source tree's data is hidden from it: a missing file in the installed data must show.
file(MAKE_DIRECTORY ${PREFIX}/elsewhere)
file(WRITE ${PREFIX}/elsewhere/run.scn "wait 2.5\nexpect scene main\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=FURROW_ASSETS
                        ${PREFIX}/bin/furrow --headless --prefs run.prefs --script run.scn
                WORKING_DIRECTORY ${PREFIX}/elsewhere RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game failed from another folder (${status}): ${out} ${err}")
endif()
# A window comes from the installed module (drawn offscreen: no display needed).
if(MODULE AND NOT EXISTS ${PREFIX}/lib/furrow/${MODULE})
  message(FATAL_ERROR "expected the window module at lib/furrow/${MODULE}, found nothing")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                        ${PREFIX}/bin/furrow --prefs run.prefs --frames 3
                WORKING_DIRECTORY ${PREFIX}/elsewhere RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game failed to open a window (${status}): ${err}")
endif()
file(REMOVE ${PREFIX}/share/furrow/assets/levels/tow.json)
execute_process(COMMAND ${PREFIX}/bin/furrow --headless --prefs run.prefs --script run.scn
                WORKING_DIRECTORY ${PREFIX}/elsewhere RESULT_VARIABLE status ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "share/furrow/assets/levels/tow.json")
  message(FATAL_ERROR "expected the installed game to read its own data, found status ${status}: ${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
