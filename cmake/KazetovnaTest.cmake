# kazetovna_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [MAIN kazetovna_testmain_1280]
#                    [SHARDS n])
# One GoogleTest executable, run by ctest without a display. With SHARDS,
# ctest runs it as n entries side by side, name-1 ... name-n, each with its
# share of the tests; ${name}_TESTS names the entries either way.
find_package(GTest REQUIRED)

function(kazetovna_add_test name)
  cmake_parse_arguments(T "" "MAIN;SHARDS" "SOURCES;LIBS" ${ARGN})
  if(NOT T_MAIN)
    set(T_MAIN kazetovna_testmain)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Qt6::Test ${T_MAIN})
  set(environment "QT_QPA_PLATFORM=offscreen;KAZETOVNA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  set(entries)
  if(T_SHARDS)
    math(EXPR last "${T_SHARDS} - 1")
    foreach(shard RANGE ${last})
      math(EXPR number "${shard} + 1")
      add_test(NAME ${name}-${number} COMMAND ${name})
      set_tests_properties(${name}-${number} PROPERTIES
        ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
      list(APPEND entries ${name}-${number})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    set(entries ${name})
  endif()
  set_tests_properties(${entries} PROPERTIES TIMEOUT 600)
  set(${name}_TESTS ${entries} PARENT_SCOPE)
endfunction()
