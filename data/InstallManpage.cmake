# SPDX-License-Identifier: GPL-3.0-or-later
# Part of `cmake --install` (and of the Debian package's staging): installs the manual page
# with the folders of the prefix it is installed under, which `--prefix` may have changed
# since the build. Compressed without a time stamp, as Debian keeps manual pages.
function(stempo_full_path dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
# A roff text: a backslash and a minus sign need escapes.
function(stempo_roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

stempo_full_path("${STEMPO_BINDIR}" bindir)
stempo_full_path("${STEMPO_DATADIR}" datadir)
stempo_full_path("${STEMPO_MANDIR}" mandir)
stempo_roff("${bindir}" bindir)
stempo_roff("${datadir}" datadir)
file(READ "${STEMPO_MANPAGE}" page)
string(REPLACE "@BINDIR@" "${bindir}" page "${page}")
string(REPLACE "@DATADIR@" "${datadir}" page "${page}")
# Beside the page the build made; removed first, since an install as root may have left a
# copy that another user's install could not overwrite.
set(finished "${STEMPO_MANPAGE}.installed")
file(REMOVE "${finished}" "${finished}.gz")
file(WRITE "${finished}" "${page}")
execute_process(COMMAND "${STEMPO_GZIP}" -9nf "${finished}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${finished} failed")
endif()
file(INSTALL DESTINATION "${mandir}/man1" TYPE FILE FILES "${finished}.gz" RENAME StempoCards.1.gz)
# The same page for the lower-case command name "stempocards", a link beside the program.
file(CREATE_LINK StempoCards.1.gz "$ENV{DESTDIR}${mandir}/man1/stempocards.1.gz" SYMBOLIC)
message(STATUS "Installing: $ENV{DESTDIR}${mandir}/man1/stempocards.1.gz")
