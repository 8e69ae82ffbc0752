# Shared settings and helpers for every target of the project.

# Warnings are errors in our own code (GoogleTest is built without them).
add_library(iv_options INTERFACE)
target_compile_options(iv_options INTERFACE -Wall -Wextra -Wpedantic -Werror -Wshadow -Wno-missing-field-initializers)
target_include_directories(iv_options INTERFACE ${PROJECT_SOURCE_DIR})
# A member that hides a base's member (clang only): a kit class must not hide
# its base's request code or tag.
target_compile_options(iv_options INTERFACE $<$<CXX_COMPILER_ID:Clang>:-Wshadow-field>)
if(IV_WIN32)
    target_compile_definitions(iv_options INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
endif()

if(IV_SANITIZE)
    set(IV_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(iv_options INTERFACE ${IV_SAN_FLAGS})
    target_link_options(iv_options INTERFACE ${IV_SAN_FLAGS})
    # GoogleTest must share the instrumented runtime.
    add_compile_options(${IV_SAN_FLAGS})
    add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build: every piece of our own code carries the coverage
# instrumentation that guides libFuzzer, so a harness sees the libraries it
# drives and not only itself. The harness alone links the fuzzer's runtime
# (iv_fuzzer below); the sanitizers' runtime serves the rest.
if(IV_FUZZ AND NOT IV_WIN32)
    target_compile_options(iv_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# iv_library(name SOURCES ... [DEPS ...]): a static library of our own code.
function(iv_library name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES})
    target_link_libraries(${name} PUBLIC iv_options ${A_DEPS})
endfunction()

# iv_test(name SOURCES ... [DEPS ...]): one GoogleTest program, one ctest entry.
# In the win32 build ctest runs it through Wine (the toolchain's emulator), one
# process per program: Wine's start-up costs about a second.
function(iv_test name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE iv_options ${A_DEPS} GTest::gtest_main GTest::gmock)
    add_test(NAME ${name} COMMAND ${name})
endfunction()

# iv_fuzzer(name SOURCES ... [DEPS ...] [MAX_LEN n]): a libFuzzer target
# (native-asan only). MAX_LEN, the largest input the target is run with (else
# libFuzzer's default, 4096 bytes unless a seed is larger), goes to fuzzers.txt
# beside the target and to its sources as IV_FUZZ_MAX_LEN.
function(iv_fuzzer name)
    cmake_parse_arguments(A "" "MAX_LEN" "SOURCES;DEPS" ${ARGN})
    if(NOT IV_FUZZ OR IV_WIN32)
        return()
    endif()
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE iv_options ${A_DEPS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    if(A_MAX_LEN)
        target_compile_definitions(${name} PRIVATE IV_FUZZ_MAX_LEN=${A_MAX_LEN})
        set_property(TARGET ${name} PROPERTY IV_FUZZ_MAX_LEN ${A_MAX_LEN})
    endif()
    set_property(GLOBAL APPEND PROPERTY IV_FUZZERS ${name})
endfunction()

# iv_bench(name SOURCES ... [DEPS ...]): a benchmark program that prints figures.
function(iv_bench name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE iv_options ${A_DEPS})
endfunction()

# iv_import_library(name DEF file.def): (win32) a target that links the import
# library dlltool makes from the .def file, for a DLL imported at load time.
function(iv_import_library name)
    cmake_parse_arguments(A "" "DEF" "" ${ARGN})
    get_filename_component(def ${A_DEF} ABSOLUTE)
    set(lib ${CMAKE_CURRENT_BINARY_DIR}/lib${name}.a)
    add_custom_command(OUTPUT ${lib} COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --output-lib ${lib}
                       DEPENDS ${def} VERBATIM)
    add_custom_target(${name}_lib DEPENDS ${lib})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${lib})
    add_dependencies(${name} ${name}_lib)
endfunction()
