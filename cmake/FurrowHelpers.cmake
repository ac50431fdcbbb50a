# One GoogleTest binary per call, registered with CTest under a timeout.
# GL: the test opens GL contexts. Mesa's drivers are unloaded before LeakSanitizer looks, so
# their own allocations show up as leaks of an unknown module; such tests skip the leak check.
function(furrow_add_test name)
  cmake_parse_arguments(ARG "GL" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE FURROW_ASSET_DIR="${FURROW_ASSET_DIR}")
  include(GoogleTest)
  set(env "")
  if(ARG_GL AND FURROW_SANITIZE)
    set(env ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  gtest_discover_tests(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${env} DISCOVERY_TIMEOUT 30)
endfunction()
