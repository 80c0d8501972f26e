# kazanami.exe: the Windows program, one statically linked file with its resources, written
# to the top of the build folder with plugin\ beside it. The main window is a library of its
# own so that the measuring program and the tests can host it.
if(KAZANAMI_WIN32)
  add_library(kz_main_window STATIC ${CMAKE_CURRENT_SOURCE_DIR}/main_window_win32.cpp)
  target_link_libraries(kz_main_window PUBLIC kz_flags
    "$<LINK_GROUP:RESCAN,kz_shell,kz_playback,kz_display,kz_script,kz_text>" winmm
    PRIVATE kz_core_flags)
  add_executable(kazanami WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/program_win32.cpp)
  target_link_libraries(kazanami PRIVATE kz_core_flags kz_main_window kz_program_res kz_strings_res)
  set_target_properties(kazanami PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_options(kazanami PRIVATE -static -s)
endif()
