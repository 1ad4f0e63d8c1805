# Helpers shared by every module's CMakeLists.txt.

set(QUENTA_SHARED_DATA "${CMAKE_SOURCE_DIR}/../shared/data" CACHE PATH "Outside reference data for tests")

# quenta_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [TIMEOUT <s>])
# One GoogleTest executable per module; every test case is registered with CTest at test time.
# Each test process gets a private, empty XDG_DATA_HOME / XDG_CONFIG_HOME / HOME so it never
# touches the real home folder, and runs Qt offscreen.
function(quenta_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT QUENTA_BUILD_TESTS)
    return()
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
      QUENTA_SHARED_DATA="${QUENTA_SHARED_DATA}"
      QUENTA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  # Every test process runs through a small launcher that gives it a private, empty home (the
  # launcher is the test executor: a list-valued ENVIRONMENT property does not survive
  # gtest_discover_tests, and one shared folder would let parallel test cases meet).
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
      "/bin/sh;${CMAKE_SOURCE_DIR}/cmake/isolated-home.sh;${home}")
  gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${QUENTA_BIN_DIR}
      PROPERTIES
        LABELS "${T_LABELS}"
        TIMEOUT ${T_TIMEOUT})
endfunction()

# quenta_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
# Benchmarks build beside the code but never run as tests.
function(quenta_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT QUENTA_BUILD_BENCHMARKS)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE QUENTA_SHARED_DATA="${QUENTA_SHARED_DATA}")
endfunction()

# quenta_module_library(<name> SHARED|STATIC SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A library whose public headers are in ./include. Builds with hidden visibility; the
# module's export macro (from <name>_EXPORTS, which CMake defines) marks the API.
function(quenta_module_library name kind)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} ${kind} ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
endfunction()

# quenta_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>)
# A libFuzzer target (QUENTA_FUZZ builds only). Every fuzzer joins the target `fuzzers`, and its
# name is listed in <build>/fuzzers.txt, which scripts/fuzz.sh runs.
function(quenta_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT QUENTA_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers ${name})
  set_property(GLOBAL APPEND PROPERTY QUENTA_FUZZERS ${name})
endfunction()
