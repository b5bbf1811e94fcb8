# dictsift.html, for a build of the programs: emscripten builds it from these sources in a build
# folder of its own (web/ inside this one), and it is installed with the documentation, or on
# Windows beside the programs. The release and windows presets ask for it where emcc is found;
# other builds leave it out.
set(DICTSIFT_PAGE OFF CACHE STRING
  "Build and install dictsift.html: ON, OFF, or AUTO (where emscripten's emcc is found)")
set_property(CACHE DICTSIFT_PAGE PROPERTY STRINGS AUTO ON OFF)
if(EMSCRIPTEN OR DICTSIFT_PAGE STREQUAL "OFF")
  return()
endif()
find_program(DICTSIFT_EMCC emcc)
if(NOT DICTSIFT_EMCC)
  if(DICTSIFT_PAGE STREQUAL "ON")
    message(FATAL_ERROR "dictsift.html needs emscripten's emcc (Debian: apt-get install emscripten)")
  endif()
  message(STATUS "dictsift.html is left out: no emcc (Debian: apt-get install emscripten)")
  return()
endif()

# emcc lies in emscripten's own folder, with its CMake toolchain; Debian's needs NODE_PATH to
# find the JavaScript libraries it packages apart.
get_filename_component(emcc_file "${DICTSIFT_EMCC}" REALPATH)
get_filename_component(emscripten_root "${emcc_file}" DIRECTORY)
set(with_node ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${CMAKE_COMMAND})
include(ExternalProject)
ExternalProject_Add(dictsift_page_build
  SOURCE_DIR "${PROJECT_SOURCE_DIR}"
  BINARY_DIR "${PROJECT_BINARY_DIR}/web"
  CMAKE_COMMAND ${with_node}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS
    "-DCMAKE_TOOLCHAIN_FILE=${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake"
    -DCMAKE_BUILD_TYPE=Release -DDICTSIFT_BUILD_TESTS=OFF
  BUILD_COMMAND ${with_node} --build <BINARY_DIR> --target dictsift_page
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS "${PROJECT_BINARY_DIR}/web/dictsift.html"
  INSTALL_COMMAND "")
if(WIN32)
  install(FILES "${PROJECT_BINARY_DIR}/web/dictsift.html" DESTINATION .)
else()
  install(FILES "${PROJECT_BINARY_DIR}/web/dictsift.html" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()
