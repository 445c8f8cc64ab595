# libFuzzer needs clang while the rest builds with the default compiler, so each fuzzer is
# compiled straight from the sources it exercises with clang++, and run by the tests for a bounded,
# repeatable stretch (fixed seed).
find_program(KESTRIN_CLANGXX NAMES clang++ clang++-14)

# kestrin_add_fuzzer(NAME SOURCES file... RUN libfuzzer-option...): builds NAME + "er" in the build
# directory from the sources and adds the test NAME running it with the options.
function(kestrin_add_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;RUN")
  # A sanitizer build has none: each fuzzer has address and undefined-behaviour checks of its own.
  if(KESTRIN_SANITIZE)
    return()
  endif()
  if(NOT KESTRIN_CLANGXX)
    message(STATUS "clang++ not found: the fuzzer ${name} is not built")
    return()
  endif()
  set(fuzzer ${CMAKE_BINARY_DIR}/${name}er)
  add_custom_command(
    OUTPUT ${fuzzer}
    COMMAND ${KESTRIN_CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined -I${PROJECT_SOURCE_DIR}/src
            -MD -MF ${fuzzer}.d
            ${arg_SOURCES} -o ${fuzzer}
    DEPENDS ${arg_SOURCES}
    DEPFILE ${fuzzer}.d
    COMMENT "Building the fuzzer ${name} with clang"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${fuzzer})
  add_test(NAME ${name} COMMAND ${fuzzer} -seed=1 ${arg_RUN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
endfunction()
