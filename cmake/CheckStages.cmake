# dictsift-check as a pipeline: each stage a folder of src/check and a library, linking only the stages below
# it, so that the analysis runs on any folder a test makes up and never on the system itself.
#   text      what EUC-JP, UTF-8 and UTF-16 text is, conversion by the program's own tables, the
#             kind of a file by its first bytes, and gzip unpacked
#   folder    the one interface through which the check sees a folder
#   system    the folder as the system has it, and the one way the check writes a file
#   words     the one table of what the check says, and the one renderer
#   analysis  plan and folder in, findings and the plan of mends out, no words
#   mend      the plan of mends carried out
#   answer    the answers laid out in sections
#   command   the options, dispatch, --show and --cards
# tests/check/layers_test.cmake holds the includes to that order.
function(dictsift_check_stage stage)
  add_library(dictsift_check_${stage} STATIC ${ARGN})
  target_include_directories(dictsift_check_${stage} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(dictsift_check_${stage} PRIVATE dictsift_warnings
                        PUBLIC dictsift_sanitizers)
endfunction()

if(WIN32)
  set(system windows)
else()
  set(system posix)
endif()

# zlib unpacks a dictionary as it is published; in the browser the page unpacks it itself.
if(EMSCRIPTEN)
  set(gzip absent)
else()
  set(gzip zlib)
  set(ZLIB_USE_STATIC_LIBS ${WIN32})
  find_package(ZLIB REQUIRED)
endif()

dictsift_check_stage(text src/check/text/file_kind.cpp src/check/text/gzip_${gzip}.cpp
                     src/check/text/text_code.cpp)
target_link_libraries(dictsift_check_text PUBLIC dictsift_core)
if(NOT EMSCRIPTEN)
  target_link_libraries(dictsift_check_text PRIVATE ZLIB::ZLIB)
endif()
dictsift_check_stage(folder src/check/folder/folder.cpp)
target_link_libraries(dictsift_check_folder PUBLIC dictsift_core)
dictsift_check_stage(system src/check/system/disk_folder.cpp
                     src/check/system/disk_folder_${system}.cpp
                     src/check/system/new_file.cpp
                     src/check/system/new_file_${system}.cpp)
target_link_libraries(dictsift_check_system PUBLIC dictsift_check_folder)
dictsift_check_stage(words src/check/words/render.cpp src/check/words/said.cpp)
target_link_libraries(dictsift_check_words PUBLIC dictsift_check_text dictsift_core)
dictsift_check_stage(analysis src/check/analysis/conversion.cpp src/check/analysis/encoding.cpp
                     src/check/analysis/free_names.cpp src/check/analysis/judged_writes.cpp
                     src/check/analysis/layout.cpp src/check/analysis/near_names.cpp
                     src/check/analysis/prediction.cpp
                     src/check/analysis/reach.cpp src/check/analysis/sayings.cpp
                     src/check/analysis/settings_mistakes.cpp src/check/analysis/tags.cpp
                     src/check/analysis/why.cpp)
target_link_libraries(dictsift_check_analysis PUBLIC dictsift_check_words dictsift_check_folder)
dictsift_check_stage(mend src/check/mend/mend.cpp)
target_link_libraries(dictsift_check_mend PUBLIC dictsift_check_analysis dictsift_check_system)
dictsift_check_stage(answer src/check/answer/answer.cpp)
target_link_libraries(dictsift_check_answer PUBLIC dictsift_check_analysis)
dictsift_check_stage(command src/check/command/cards.cpp src/check/command/check_command.cpp
                     src/check/command/options.cpp src/check/command/show.cpp
                     src/check/command/usage.cpp)
target_link_libraries(dictsift_check_command PUBLIC dictsift_check_answer dictsift_check_mend)
