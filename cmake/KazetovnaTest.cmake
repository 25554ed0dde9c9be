# kazetovna_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [MAIN kazetovna_testmain_1280])
# One GoogleTest executable, run by ctest without a display.
find_package(GTest REQUIRED)

function(kazetovna_add_test name)
  cmake_parse_arguments(T "" "MAIN" "SOURCES;LIBS" ${ARGN})
  if(NOT T_MAIN)
    set(T_MAIN kazetovna_testmain)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Qt6::Test ${T_MAIN})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KAZETOVNA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()
