# What a user downloads, made by CPack from the install rules (the `package` target):
#   Windows build: kazanami-<version>-win64.zip with kazanami.exe, plugin\ (the sample skins),
#                  README.txt and LICENSE.txt (both CRLF, for Notepad).
#   Linux build:   kazanami-cli_<version>_<arch>.deb with the program, its man page, the bash
#                  completion, the sample skins, the examples file and the licence; `cmake --install` puts the
#                  same files under any prefix.
# The version is project(VERSION) alone.
set(CPACK_PACKAGE_VENDOR "The Kazanami developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Packages are made from this build folder only.
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})

if(KAZANAMI_WIN32)
  install(TARGETS kazanami RUNTIME DESTINATION .)
  install(FILES ${KAZANAMI_SHIPPED_SKINS} DESTINATION plugin)
  configure_file(${PROJECT_SOURCE_DIR}/docs/windows-readme.txt ${CMAKE_BINARY_DIR}/README.txt @ONLY
                 NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME kazanami)
  set(CPACK_PACKAGE_FILE_NAME kazanami-${PROJECT_VERSION}-win64)
  # The files at the top of the zip: "Extract all" makes the folder.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(KAZANAMI_PACKAGE_FILE ${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip)
else()
  include(GNUInstallDirs)
  set(cli_data ${CMAKE_INSTALL_DATADIR}/kazanami-cli)
  install(TARGETS kazanami-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${KAZANAMI_CLI_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${KAZANAMI_CLI_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME kazanami-cli)
  if(KAZANAMI_SHIPPED_SKINS)
    install(FILES ${KAZANAMI_SHIPPED_SKINS} DESTINATION ${cli_data}/skins)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kazanami-cli
          RENAME copyright)
  # The commands that --help and the man page use in their examples.
  install(FILES ${PROJECT_SOURCE_DIR}/examples/combos.txt
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kazanami-cli/examples)

  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_arch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT deb_arch)
    set(deb_arch amd64)
  endif()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME kazanami-cli)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_PACKAGE_CONTACT "The Kazanami developers")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${KAZANAMI_CLI_SUMMARY}")
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Kazanami shows how a fighting-game joystick command is entered. kazanami-cli\n"
      "runs the program's own parser, frame stepper and panel composition without a\n"
      "window: it lists what a command means or reports its error, and renders the\n"
      "playback as an animated GIF, a WebP, PNG frames or a video file (MP4, WebM,\n"
      "ProRes MOV, with transparency where the form has it), for guides, wikis and\n"
      "video overlays.")
  string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
  # The shared libraries from dpkg-shlibdeps (the image libraries and FFmpeg's libavformat,
  # libavcodec, libswscale and libavutil), and the Japanese Gothic face the panel text asks
  # fontconfig for.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)
  set(CPACK_DEBIAN_FILE_NAME kazanami-cli_${PROJECT_VERSION}_${deb_arch}.deb)
  set(KAZANAMI_PACKAGE_FILE ${CMAKE_BINARY_DIR}/${CPACK_DEBIAN_FILE_NAME})
endif()

include(CPack)
