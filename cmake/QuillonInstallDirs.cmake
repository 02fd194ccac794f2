# The install layout (GNUInstallDirs), relative to the install prefix:
#   bin/                              the four programs
#   <libexec>/quillon-suite/          the helper programs (Marrowby's FTP runner)
#   <lib>/quillon-suite/              the VX300 file library, private to the suite
#   share/quillon-suite/              read-only data (the alert tone, the autostart entries)
#   share/doc/quillon-suite/          the README and docs/
#   lib/systemd/user/                 the systemd user units (where systemd looks
#                                     under /usr and /usr/local alike)
# An installed program finds the shipped files relative to its own folder
# (platform/fs/ShippedFiles.h), so the suite works under any prefix and from a
# DESTDIR staging tree alike.
include(GNUInstallDirs)
set(QUILLON_INSTALL_HELPERDIR ${CMAKE_INSTALL_LIBEXECDIR}/quillon-suite)
set(QUILLON_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/quillon-suite)
set(QUILLON_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/quillon-suite)
set(QUILLON_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillon-suite)
set(QUILLON_INSTALL_UNITDIR lib/systemd/user)

# quillon_relative_dir(<variable> <from> <to>): the path from one install folder
# to another, both relative to the prefix ("../share/quillon-suite").
function(quillon_relative_dir variable from to)
  file(RELATIVE_PATH path /prefix/${from} /prefix/${to})
  set(${variable} ${path} PARENT_SCOPE)
endfunction()
quillon_relative_dir(QUILLON_DATA_FROM_BIN ${CMAKE_INSTALL_BINDIR} ${QUILLON_INSTALL_DATADIR})
quillon_relative_dir(QUILLON_HELPERS_FROM_BIN ${CMAKE_INSTALL_BINDIR} ${QUILLON_INSTALL_HELPERDIR})
