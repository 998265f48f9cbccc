# Helpers that every folder uses to declare its targets. Sources are listed by hand.

set(PITWALL_WARNINGS -Wall -Wextra)
# GCC 12 warns of overlapping copies inside std::string's own appends in
# optimised builds, a false alarm of that compiler (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND PITWALL_WARNINGS -Wno-restrict)
endif()

if(PITWALL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PITWALL_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # Everything is instrumented for coverage and checked by ASan and UBSan; only
  # the fuzz targets link libFuzzer's main.
  set(PITWALL_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${PITWALL_FUZZ_FLAGS})
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(PITWALL_SANITIZE)
  # float-cast-overflow: a float converted to an int it does not fit, which
  # -fsanitize=undefined leaves out with gcc.
  set(PITWALL_SAN_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${PITWALL_SAN_FLAGS})
  add_link_options(${PITWALL_SAN_FLAGS})
  # Compiled with -O1, as the sanitizers' own guides advise (debug information kept): the
  # checks stay the same and the test programs take a third less processor time.
  add_compile_options(-O1)
  # GCC 12 then warns of an uninitialized std::function inside std::regex's own
  # automaton under the sanitizers, a false alarm of that compiler's library.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND PITWALL_WARNINGS -Wno-maybe-uninitialized)
  endif()
  # The sanitized build's programs start once per test case: linked at fixed
  # addresses they have no relocations to apply at each start (a test program
  # has millions, a tenth of a short case's time).
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
  # Nor do they load libraries that none of their code calls: a test program that
  # links the bundle tool's writers for its packs would otherwise load the SVG and
  # sound encoders' hundred libraries at every start, and look its symbols up
  # through all of them.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:LINKER:--as-needed>)
endif()

# pw_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
function(pw_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${PITWALL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# pw_test(<name> SOURCES ... [DEPS ...] [ENV ...] [PROCESS_RUNS] [ONE_CASE] [WHOLE_SHARDS n])
# One GoogleTest executable; its cases are registered with CTest one by one.
# Besides, a script beside it (NAME.whole) runs the program once whole with its
# cases in a shuffled order, and CTest runs that script as one more test,
# NAME.whole (tests/run-whole.sh), among the others; a program marked
# PROCESS_RUNS (its cases run the game's executable in processes of their own,
# which share no state) has none.
# WHOLE_SHARDS n splits the whole run into n tests, NAME.whole.1 to NAME.whole.n:
# each one process that runs its share of the cases (GoogleTest's sharding: case
# i of the program's list goes to shard i mod n) in a shuffled order, so that
# together they run every case once and none is the test command's long tail.
# Choose n from the whole run's time in ctest's cost data, a shard's share
# staying well under 15 s.
# The leak check runs once for every case: in the whole run, which runs every
# case, and not again in each case's own process (its start and its scan at exit
# are a fifth of a short case's time). The processes that are a program's only
# run check their leaks themselves: the cases of a PROCESS_RUNS program, and the
# case of a program marked ONE_CASE, whose whole run then passes at once while
# the program holds one case (its case's own process is the whole run).
function(pw_test name)
  cmake_parse_arguments(ARG "PROCESS_RUNS;ONE_CASE" "WHOLE_SHARDS" "SOURCES;DEPS;ENV" ${ARGN})
  if(NOT DEFINED ARG_WHOLE_SHARDS)
    set(ARG_WHOLE_SHARDS 1)
  endif()
  if(NOT ARG_WHOLE_SHARDS MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "pw_test(${name}): WHOLE_SHARDS wants a whole number of 1 or more")
  endif()
  if(ARG_WHOLE_SHARDS GREATER 1 AND (ARG_PROCESS_RUNS OR ARG_ONE_CASE))
    message(FATAL_ERROR "pw_test(${name}): a program without a whole run of its own has no shards")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${PITWALL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # intercept_tls_get_addr=0: this sanitizer runtime's record of the dynamic TLS blocks
  # of libraries loaded later (Mesa's driver) goes wrong on this C library, and its
  # leak check then crashes at exit reading a block at a bogus address ("Tracer caught
  # signal 11", "DTLS ... at 0x...1190"). Without the record those blocks are not
  # scanned; stacks, static TLS and globals still are.
  # symbolize=0: matching the leaks of the libraries in lsan.supp against their
  # names would otherwise read the debug information of a library at every
  # process exit (a quarter of a short case's time); the launcher runs a
  # program again with symbols when a sanitizer reported something.
  # LP_NUM_THREADS=0: Mesa's software rasterizer draws in the thread that flushes. The
  # tests run side by side on every core, and its default, a thread per core in every
  # test process, costs a fifth more processor time than it saves; the pixels are the same.
  # DBUS_SESSION_BUS_ADDRESS: SDL asks for the desktop's message bus when it opens a window.
  # Where there is none (a virtual X server), libdbus would fork the program to start a
  # bus of its own; under the address sanitizer that child can hang in its first
  # allocation, when another thread held the allocator's lock at the fork.
  set(asan "abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0:symbolize=0")
  if(ARG_PROCESS_RUNS OR ARG_ONE_CASE)
    set(case_leaks 1)
  else()
    set(case_leaks 0)
  endif()
  set(env
    "ASAN_OPTIONS=detect_leaks=${case_leaks}:${asan}"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LP_NUM_THREADS=0"
    "DBUS_SESSION_BUS_ADDRESS=disabled:"
    "TZ=UTC" "LANG=C.UTF-8" "LC_ALL=" "LC_MESSAGES="
    "PITWALL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    "PITWALL_BUILD_DIR=${PROJECT_BINARY_DIR}"
    ${ARG_ENV})
  # The environment goes in through a launcher: gtest_discover_tests splits a list given
  # as PROPERTIES ENVIRONMENT into separate properties, so only its first entry would hold.
  # It also reruns a program once when LeakSanitizer's
  # tracer crashed at a process exit (tests/rerun-on-tracer-crash.sh).
  # (The system's env starts in a fraction of cmake -E env's time, once per case.)
  find_program(PITWALL_ENV_PROGRAM env REQUIRED)
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${PITWALL_ENV_PROGRAM} ${env}
    ${PROJECT_SOURCE_DIR}/tests/rerun-on-tracer-crash.sh)
  # NO_PRETTY_VALUES: a case's name holds no printed parameter, whose spaces would
  # keep it out of ctest's cost data, which orders the longest tests first.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(NOT ARG_PROCESS_RUNS)
    set(quoted "")
    foreach(entry IN LISTS env)
      if(entry MATCHES "^ASAN_OPTIONS=")
        set(entry "ASAN_OPTIONS=detect_leaks=1:${asan}")
      endif()
      string(APPEND quoted " '${entry}'")
    endforeach()
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.whole
      CONTENT "#!/bin/sh\n# ${name} run whole, its cases shuffled: the extra arguments go to the program.\ncd '${CMAKE_CURRENT_BINARY_DIR}' && exec '${PITWALL_ENV_PROGRAM}'${quoted} '${PROJECT_SOURCE_DIR}/tests/rerun-on-tracer-crash.sh' '$<TARGET_FILE:${name}>' --gtest_shuffle \"$@\"\n"
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(one_case "")
    if(ARG_ONE_CASE)
      set(one_case one-case-checked)
    endif()
    set(run_whole ${PROJECT_SOURCE_DIR}/tests/run-whole.sh ${CMAKE_CURRENT_BINARY_DIR}/${name}.whole)
    if(ARG_WHOLE_SHARDS EQUAL 1)
      add_test(NAME ${name}.whole COMMAND ${run_whole} ${one_case})
      set_tests_properties(${name}.whole PROPERTIES LABELS whole)
    else()
      foreach(shard RANGE 1 ${ARG_WHOLE_SHARDS})
        add_test(NAME ${name}.whole.${shard} COMMAND ${run_whole} shard ${shard} ${ARG_WHOLE_SHARDS})
        set_tests_properties(${name}.whole.${shard} PROPERTIES LABELS whole)
      endforeach()
    endif()
  endif()
endfunction()

# pw_bench(<name> SOURCES ... [DEPS ...])
function(pw_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
