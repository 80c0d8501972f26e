# The shell around the main window: settings file, skins, clipboard commands and skin menu.
# The portable pieces (paths, centring, skin names, the menu's items) build everywhere; the
# Windows faces only for Windows.
kz_room(kz_shell
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings.cpp ${CMAKE_CURRENT_LIST_DIR}/skins.cpp
          ${CMAKE_CURRENT_LIST_DIR}/skin_menu.cpp
  WIN32_ONLY ${CMAKE_CURRENT_LIST_DIR}/settings_win32.cpp ${CMAKE_CURRENT_LIST_DIR}/skins_win32.cpp
             ${CMAKE_CURRENT_LIST_DIR}/clipboard_win32.cpp ${CMAKE_CURRENT_LIST_DIR}/skin_menu_win32.cpp
  LIBS kz_text)
if(KAZANAMI_WIN32)
  # The rooms whose records the shell switches; they are defined after this folder.
  target_link_libraries(kz_shell PUBLIC $<TARGET_NAME_IF_EXISTS:kz_display> $<TARGET_NAME_IF_EXISTS:kz_playback>
                                        $<TARGET_NAME_IF_EXISTS:kz_script> user32 gdi32)
endif()
