# kz_icon_set(<target> DESCRIPTION <file.py> OUTPUT_DIR <dir> [DEPENDS <file> ...])
# Draws the icons of one description with tools/gen_icons.py into <dir>/icon_<id>.ico, and
# writes <dir>/resources.rc: their lines and the description's strings, for a skin's resource
# script to #include. DEPENDS names the files the description includes.
# <target> is the custom target that builds them; <target>_STAMP (set in the caller's scope)
# is a file that changes whenever the icons are redrawn, for resource scripts to depend on.
function(kz_icon_set name)
  cmake_parse_arguments(I "" "DESCRIPTION;OUTPUT_DIR" "DEPENDS" ${ARGN})
  set(gen ${PROJECT_SOURCE_DIR}/tools/gen_icons.py)
  set(stamp ${I_OUTPUT_DIR}/icons.stamp)
  add_custom_command(
    OUTPUT ${stamp} ${I_OUTPUT_DIR}/resources.rc
    COMMAND ${Python3_EXECUTABLE} ${gen} ${I_DESCRIPTION} ${I_OUTPUT_DIR} --stamp ${stamp}
            --rc ${I_OUTPUT_DIR}/resources.rc
    DEPENDS ${I_DESCRIPTION} ${I_DEPENDS} ${gen}
    COMMENT "Drawing the icons of ${I_DESCRIPTION}")
  add_custom_target(${name} DEPENDS ${stamp})
  set(${name}_STAMP ${stamp} PARENT_SCOPE)
endfunction()
