# What a user downloads, made by CPack from the install rules (the `package` target):
#   Windows build: kazanami-<version>-win64.zip with kazanami.exe, plugin\ (the sample skins),
#                  README.txt and LICENSE.txt (both CRLF, for Notepad).
#   Linux build:   kazanami-cli_<version>_<arch>.deb with the program, its man page, the bash
#                  completion, the sample skins, the examples files, the notation and skin
#                  documents, the licence and a changelog; `cmake --install` puts the same files under any prefix. With
#                  KAZANAMI_DEB_BUILDFLAGS the project's code is built with Debian's hardening
#                  flags (dpkg-buildflags).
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
  # Debian's flags for a package build, every hardening feature on (stack protector,
  # _FORTIFY_SOURCE, read-only relocations bound at start), given to all the project's code
  # through kz_flags. dpkg-buildflags also honours the DEB_*FLAGS_APPEND variables of the
  # environment.
  option(KAZANAMI_DEB_BUILDFLAGS "Build with Debian's package build flags (dpkg-buildflags)" OFF)
  if(KAZANAMI_DEB_BUILDFLAGS)
    foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                              dpkg-buildflags --get ${kind}
                      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "KAZANAMI_DEB_BUILDFLAGS: dpkg-buildflags --get ${kind} failed "
                            "(tools/setup.sh installs dpkg-dev)")
      endif()
      separate_arguments(deb_${kind} UNIX_COMMAND "${flags}")
    endforeach()
    target_compile_options(kz_flags INTERFACE ${deb_CPPFLAGS} $<$<COMPILE_LANGUAGE:C>:${deb_CFLAGS}>
                                              $<$<COMPILE_LANGUAGE:CXX>:${deb_CXXFLAGS}>)
    target_link_options(kz_flags INTERFACE ${deb_LDFLAGS})
  endif()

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
  # The commands that --help and the man page use in their examples, and combos in each game's
  # notation.
  install(FILES ${PROJECT_SOURCE_DIR}/examples/combos.txt ${KAZANAMI_NOTATION_EXAMPLES}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kazanami-cli/examples)
  # What --help and the man page point to: every game's notation and the game profiles' format,
  # and the skins. Compressed as Debian's tools compress documents (gzip -9, no name or time);
  # configure_file makes an edit of the source run this again.
  foreach(doc notation skins)
    configure_file(${PROJECT_SOURCE_DIR}/docs/${doc}.md ${CMAKE_BINARY_DIR}/doc/${doc}.md COPYONLY)
    execute_process(COMMAND gzip -9nf ${doc}.md WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/doc
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip could not compress ${CMAKE_BINARY_DIR}/doc/${doc}.md")
    endif()
    install(FILES ${CMAKE_BINARY_DIR}/doc/${doc}.md.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kazanami-cli)
  endforeach()

  # Who answers for the package (its Maintainer field and changelog). The default's address is
  # on the reserved .invalid domain: whoever publishes the package gives their own.
  set(KAZANAMI_PACKAGE_CONTACT "The Kazanami developers <kazanami@example.invalid>" CACHE STRING
      "Name <address> of who publishes the Debian package")
  # The changelog a Debian package carries: one entry for this version, dated at configure time
  # (or SOURCE_DATE_EPOCH), compressed as Debian's tools compress it (gzip -9, no name or time).
  string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE ${CMAKE_BINARY_DIR}/changelog
       "kazanami-cli (${PROJECT_VERSION}) stable; urgency=medium\n\n"
       "  * kazanami-cli ${PROJECT_VERSION}: check, render, sheet and translate.\n\n"
       " -- ${KAZANAMI_PACKAGE_CONTACT}  ${changelog_date}\n")
  execute_process(COMMAND gzip -9nf changelog WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${CMAKE_BINARY_DIR}/changelog")
  endif()
  install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kazanami-cli)

  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_arch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT deb_arch)
    set(deb_arch amd64)
  endif()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME kazanami-cli)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_PACKAGE_CONTACT "${KAZANAMI_PACKAGE_CONTACT}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${KAZANAMI_CLI_SUMMARY}")
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Kazanami shows how a fighting-game joystick command is entered. kazanami-cli\n"
      "runs the program's own parser, frame stepper and panel composition without a\n"
      "window: check lists what a command means or reports its error, render plays\n"
      "it back as an animated GIF, a WebP, PNG frames or a video file (MP4, WebM,\n"
      "ProRes MOV, with transparency where the form has it), sheet draws its steps\n"
      "on one picture, PNG or SVG, translate reads a game's combo notation, as\n"
      "players write it, into a command, and notate writes a command in a game's\n"
      "notation. For combo guides, wikis and video overlays.")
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
