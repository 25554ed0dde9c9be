# Installing the program: `cmake --install build --prefix <program folder>`
# lays the program folder out as the build lays out build/Kazetovna2000. The
# program's own files (the executable, the pictures, the sounds, the manual
# pages and the empty table templates) are replaced; the user's data (Data/
# and both ini files) only gains what is missing, so installing again over a
# folder in use keeps every catalogue, loan card and setting. scripts/run.sh
# installs into a folder outside the checkout, which deleting the build
# folder cannot touch. A relative prefix is taken from the current folder,
# as cmake takes it for the files it copies.

# Without a prefix of its own, the folder scripts/run.sh uses.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  if(DEFINED ENV{KAZETOVNA_HOME} AND NOT "$ENV{KAZETOVNA_HOME}" STREQUAL "")
    set(home "$ENV{KAZETOVNA_HOME}")
  elseif(DEFINED ENV{XDG_DATA_HOME} AND NOT "$ENV{XDG_DATA_HOME}" STREQUAL "")
    set(home "$ENV{XDG_DATA_HOME}/Kazetovna2000")
  else()
    set(home "$ENV{HOME}/.local/share/Kazetovna2000")
  endif()
  # A relative folder is meant from the folder cmake is run in, not the
  # build folder.
  if(DEFINED ENV{PWD})
    get_filename_component(home "${home}" ABSOLUTE BASE_DIR "$ENV{PWD}")
  endif()
  set(CMAKE_INSTALL_PREFIX "${home}" CACHE PATH "The program folder to install into" FORCE)
endif()

install(TARGETS Kazetovna2000 RUNTIME DESTINATION .)
# The sound module beside the program, loaded at the first sound.
install(TARGETS kazetovna_sound LIBRARY DESTINATION .)
install(DIRECTORY
    ${KAZETOVNA_PROGRAM_DIR}/Obrazky
    ${KAZETOVNA_PROGRAM_DIR}/Zvuky
    ${KAZETOVNA_PROGRAM_DIR}/Html
  DESTINATION .)
# The layout tool writes the templates and adds only what is missing of the
# user's data: the standard database, the loan and tips tables, the ini files.
install(CODE "
  execute_process(COMMAND \"$<TARGET_FILE:kazetovna_layout>\" \"\${CMAKE_INSTALL_PREFIX}\"
                  RESULT_VARIABLE laid_out)
  if(NOT laid_out EQUAL 0)
    message(FATAL_ERROR \"The program folder \${CMAKE_INSTALL_PREFIX} could not be laid out.\")
  endif()")
