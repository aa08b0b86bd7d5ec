# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files before it makes the package: strips every ELF file as
# Debian's dh_strip does, the symbols and the .comment and .note sections.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS files)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  execute_process(
      COMMAND "${CPACK_STEMPO_STRIP}" --remove-section=.comment --remove-section=.note "${file}"
      RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip ${file} failed")
  endif()
endforeach()
