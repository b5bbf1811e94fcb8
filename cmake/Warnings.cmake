# Warnings for the project's own targets only; third-party headers stay quiet.
add_library(dictsift_warnings INTERFACE)
target_compile_options(dictsift_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  $<$<BOOL:${DICTSIFT_WERROR}>:-Werror>
  # g++ 12 warns of overlapping copies inside std::string's own operator+ at -O3, wrongly (fixed
  # in g++ 13).
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>
  $<$<CONFIG:Debug>:-D_GLIBCXX_ASSERTIONS>)
