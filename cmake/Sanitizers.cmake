# Sanitizer and fuzzer instrumentation, as an INTERFACE target that the core library passes on
# to everything built from it (the tool, the tests and the fuzz targets), so that all of the
# project's own code is instrumented alike. DICTSIFT_SANITIZE and DICTSIFT_BUILD_FUZZERS are
# declared with the other options in the top-level CMakeLists.txt.

add_library(dictsift_sanitizers INTERFACE)
if(DICTSIFT_SANITIZE)
  target_compile_options(dictsift_sanitizers INTERFACE
    -fsanitize=${DICTSIFT_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(dictsift_sanitizers INTERFACE -fsanitize=${DICTSIFT_SANITIZE})
endif()
if(DICTSIFT_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DICTSIFT_BUILD_FUZZERS needs clang++ (libFuzzer)")
  endif()
  # Coverage feedback for libFuzzer in every object; only the fuzz targets link its main.
  target_compile_options(dictsift_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()
