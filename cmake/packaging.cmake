# The manual pages, the install rules and the packages.
#
# The manual pages are configured from doc/pimgen.1.in and
# doc/pimgen-pla.1.in: their version comes from project(), and the CAVEATS
# of pimgen.1 are the examples of the README's section on the surprises of
# the format, so that both say the same. Linux installs into the GNU
# folders and packages a .deb; the 32-bit Windows build installs pimgen.exe,
# pimgen-pla.exe, the manual pages as text and the licence side by side and
# packages a .zip.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/surprises.cmake)

# README text as manual page text: backslashes and hyphens escaped, and a
# line that is empty or would read as a request guarded by "\&". With
# INLINE, bold and code spans become bold (a code span returns to the font
# before it, so one in bold text stays bold).
function(roff_from_markdown text inline result)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(inline)
    string(REGEX REPLACE "`([^`]+)`" "\\\\fB\\1\\\\fP" text "${text}")
    string(REGEX REPLACE "\\*\\*([^*]+)\\*\\*" "\\\\fB\\1\\\\fR" text "${text}")
  endif()
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  while(text MATCHES "(^|\n)\n")
    string(REGEX REPLACE "(^|\n)\n" "\\1\\\\&\n" text "${text}")
  endwhile()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

function(caveats_from_readme readme result)
  read_surprises("${readme}" example)
  set(roff "")
  foreach(index RANGE 1 ${example_COUNT})
    roff_from_markdown("${example_${index}_TEXT}" TRUE text)
    roff_from_markdown("$ ${example_${index}_COMMAND}\n${example_${index}_OUTPUT}" FALSE block)
    string(APPEND roff ".PP\n${text}.PP\n.RS\n.nf\n${block}.fi\n.RE\n")
  endforeach()
  string(REGEX REPLACE "\n$" "" roff "${roff}")
  set(${result} "${roff}" PARENT_SCOPE)
endfunction()

set(readme ${PROJECT_SOURCE_DIR}/README.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
caveats_from_readme(${readme} PIMGEN_CAVEATS)
configure_file(${PROJECT_SOURCE_DIR}/doc/pimgen.1.in ${PROJECT_BINARY_DIR}/pimgen.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/doc/pimgen-pla.1.in ${PROJECT_BINARY_DIR}/pimgen-pla.1 @ONLY)
set(manPages pimgen pimgen-pla)

set(CPACK_PACKAGE_VENDOR "the pimgen authors")
set(CPACK_PACKAGE_CONTACT "the pimgen authors")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  find_program(GROFF groff)
  if(NOT GROFF)
    message(FATAL_ERROR "The Windows package holds the manual page as text, which needs groff "
                        "(Debian: apt-get install groff-base).")
  endif()
  set(manTexts "")
  foreach(page IN LISTS manPages)
    add_custom_command(OUTPUT ${page}.txt
                       COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGE=${PROJECT_BINARY_DIR}/${page}.1
                               -DTEXT=${PROJECT_BINARY_DIR}/${page}.txt
                               -P ${CMAKE_CURRENT_LIST_DIR}/manText.cmake
                       DEPENDS ${PROJECT_BINARY_DIR}/${page}.1 ${CMAKE_CURRENT_LIST_DIR}/manText.cmake)
    list(APPEND manTexts ${PROJECT_BINARY_DIR}/${page}.txt)
  endforeach()
  add_custom_target(manText ALL DEPENDS ${manTexts})
  install(TARGETS pimgen pimgen-pla RUNTIME DESTINATION .)
  install(FILES ${manTexts} DESTINATION .)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY
                 NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win32)
else()
  install(TARGETS pimgen pimgen-pla RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/pimgen.1 ${PROJECT_BINARY_DIR}/pimgen-pla.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
          RENAME copyright)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "pimgen reads the description of a single-output Boolean function (its\n"
      "variable count, ON-set minterms and don't-care minterms) and prints every\n"
      "prime implicant, computed by the Quine-McCluskey tabular method.\n"
      "pimgen-pla does the same for every output of a Berkeley PLA file.\n"
      "MIT licence: /usr/share/doc/pimgen/copyright.")
  string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
endif()
set(CPACK_RPM_PACKAGE_LICENSE MIT)
include(CPack)
