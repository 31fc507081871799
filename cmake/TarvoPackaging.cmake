# Installable packages, made with `cpack` in a build folder:
#   Linux:   a .deb (tarvoreport_<version>_<arch>.deb) with both programs, the
#            templates in the data folder, the desktop file and the icon, its
#            dependencies found by dpkg-shlibdeps;
#   Windows: a .zip with tarvoreport-cli.exe, tarvoreport.exe, the templates
#            beside them and a read-me in Chinese; and an installer
#            (tarvoreport-<version>-windows-x64-setup.exe, NSIS) of the same
#            files into Program Files\TarvoReport, with Start-menu shortcuts,
#            an uninstall entry and the .tqr file type.
# What goes in is what `install` puts in place; the subsystems install their
# own files.

set(TARVO_PACKAGE_CONTACT "TarvoReport <tarvoreport@example.org>" CACHE STRING
  "Maintainer named in the packages")

set(CPACK_PACKAGE_NAME "tarvoreport")
set(CPACK_PACKAGE_VENDOR "TarvoReport")
set(CPACK_PACKAGE_CONTACT "${TARVO_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Leveling report workbooks (.xls) from digital level measurement files (.tqr)")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/" "/out/" "/\\\\.git/")

if(WIN32)
  # One folder to unpack anywhere: the program finds its templates beside it.
  set(CPACK_GENERATOR "ZIP")
  set(CPACK_PACKAGE_FILE_NAME "tarvoreport-${PROJECT_VERSION}-windows-x64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(tarvo_readme "${CMAKE_BINARY_DIR}/packaging/使用说明.txt")
  # Notepad of every Windows version reads UTF-8 with a byte order mark and
  # CR LF line ends.
  file(READ "${PROJECT_SOURCE_DIR}/packaging/windows/readme-zh.txt" tarvo_readme_text)
  string(REPLACE "\n" "\r\n" tarvo_readme_text "${tarvo_readme_text}")
  string(ASCII 239 187 191 tarvo_bom)
  file(WRITE "${tarvo_readme}" "${tarvo_bom}${tarvo_readme_text}")
  install(FILES "${tarvo_readme}" DESTINATION ".")

  # The installer (cpack -G NSIS, Debian's nsis), made with the desktop
  # program. 64-bit: the 32-bit stub would install into the 32-bit Program
  # Files and registry view.
  if(TARGET tarvoreport)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "TarvoReport")
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "TarvoReport")
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    set(CPACK_NSIS_PACKAGE_NAME "TarvoReport")  # also the Start-menu folder
    set(CPACK_NSIS_DISPLAY_NAME "TarvoReport ${PROJECT_VERSION}")
    set(CPACK_NSIS_INSTALLED_ICON_NAME "tarvoreport.exe")
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
    set(CPACK_PACKAGE_EXECUTABLES "tarvoreport;TarvoReport")
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    set(CPACK_NSIS_MUI_ICON "${CMAKE_BINARY_DIR}/icons/tarvoreport.ico")
    set(CPACK_NSIS_MUI_UNIICON "${CMAKE_BINARY_DIR}/icons/tarvoreport.ico")
    # The values go into cpack's configuration as quoted CMake strings: the
    # quotes inside are escaped once more.
    set(CPACK_NSIS_DEFINES "Target amd64-unicode
    !include \\\"${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsh\\\"")
    set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!insertmacro TarvoRegisterMeasurementFiles")
    set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!insertmacro TarvoRemoveMeasurementFiles")
    set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/packaging/windows/cpack-options.cmake")
  endif()
else()
  set(CPACK_GENERATOR "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION "science")
  set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The summary above is the first line of the package's description.
  set(CPACK_PACKAGE_DESCRIPTION [=[Turns the measurement file a digital level records in the field (.tqr)
into leveling report workbooks (.xls, Excel 97-2003) in three layouts: a
record book, a record book with cover and summary, and a table of means and
heights. It carries its own spreadsheet engine; no office program is needed.
The package holds the command-line tool tarvoreport-cli and, when it was
built, the desktop program tarvoreport.]=])
endif()

include(CPack)
