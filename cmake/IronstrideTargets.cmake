# Helpers that give every library, test and benchmark the same settings.

set(IRONSTRIDE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(IRONSTRIDE_WERROR)
  list(APPEND IRONSTRIDE_WARNINGS -Werror)
endif()

# ironstride_library(<name> SOURCES ... DEPS ...): a static library rooted at the repo.
function(ironstride_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${IRONSTRIDE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# ironstride_test(<name> SOURCES ... DEPS ... [LABELS ...]): a GoogleTest binary registered with ctest.
include(GoogleTest)
function(ironstride_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${IRONSTRIDE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  # gtest_discover_tests flattens property lists, so a test carries one label: its own or "unit".
  set(labels unit)
  if(ARG_LABELS)
    list(GET ARG_LABELS 0 labels)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES LABELS "${labels}" ENVIRONMENT "IRONSTRIDE_CONTENT=${PROJECT_SOURCE_DIR}/content"
    DISCOVERY_TIMEOUT 60)
endfunction()

# ironstride_bench(<name> SOURCES ... DEPS ...): a Google Benchmark binary; run it with `ctest -L bench`.
function(ironstride_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${IRONSTRIDE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.2 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES LABELS bench ENVIRONMENT "IRONSTRIDE_CONTENT=${PROJECT_SOURCE_DIR}/content")
endfunction()
