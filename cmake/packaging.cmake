# The manual pages, the install rules and the packages.
#
# The manual pages of the commands are configured from doc/pimgen.1.in and
# doc/pimgen-pla.1.in: their version comes from project(), and the CAVEATS
# of pimgen.1 are the examples of the section on the surprises of the
# format in doc/format.md, so that both say the same. The page of the C API,
# doc/pimgen.3.in, shows examples/report.c as its example. Linux installs
# into the GNU folders and packages two .deb files, the commands (component
# Runtime) and the library for development (component Development); the
# 32-bit Windows build installs pimgen.exe, pimgen-pla.exe, the manual pages
# as text and the licence side by side and packages them as a .zip, while
# its library is installed only on request (cmake --install with
# --component Development).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/surprises.cmake)

# Markdown text as manual page text: backslashes and hyphens escaped, and a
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

set(readme ${PROJECT_SOURCE_DIR}/doc/format.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
caveats_from_readme(${readme} PIMGEN_CAVEATS)
configure_file(${PROJECT_SOURCE_DIR}/doc/pimgen.1.in ${PROJECT_BINARY_DIR}/pimgen.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/doc/pimgen-pla.1.in ${PROJECT_BINARY_DIR}/pimgen-pla.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/doc/pimgen-cover.1.in ${PROJECT_BINARY_DIR}/pimgen-cover.1 @ONLY)
set(commandPages pimgen pimgen-pla pimgen-cover)

set(cExample ${PROJECT_SOURCE_DIR}/examples/report.c)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${cExample})
file(READ ${cExample} PIMGEN_C_EXAMPLE)
roff_from_markdown("${PIMGEN_C_EXAMPLE}" FALSE PIMGEN_C_EXAMPLE)
string(REGEX REPLACE "\n$" "" PIMGEN_C_EXAMPLE "${PIMGEN_C_EXAMPLE}")
configure_file(${PROJECT_SOURCE_DIR}/doc/pimgen.3.in ${PROJECT_BINARY_DIR}/pimgen.3 @ONLY)

# Where the command goes; a shared library on Windows (a DLL) goes beside it.
if(WIN32)
  set(programFolder .)
  set(developmentOnly EXCLUDE_FROM_ALL) # the .zip holds the command alone
else()
  set(programFolder ${CMAKE_INSTALL_BINDIR})
  set(developmentOnly)
endif()
install(TARGETS pimgen pimgen-pla pimgen-cover RUNTIME DESTINATION ${programFolder} COMPONENT Runtime)

# The library for other projects: find_package(pimgen) and the imported
# target pimgen::pimgen, pkg-config's pimgen.pc, the public headers and the
# manual page of the C API. A shared library's file belongs to the command's
# component, its link-time name to the development one.
set_target_properties(pimgen_library PROPERTIES EXPORT_NAME pimgen)
install(TARGETS pimgen_library EXPORT pimgenTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development ${developmentOnly}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
                NAMELINK_COMPONENT Development
        RUNTIME DESTINATION ${programFolder} COMPONENT Runtime)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/pimgen DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT Development ${developmentOnly} PATTERN "*.in" EXCLUDE)
install(FILES ${PROJECT_BINARY_DIR}/include/pimgen/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pimgen COMPONENT Development ${developmentOnly})

set(configFolder ${CMAKE_INSTALL_LIBDIR}/cmake/pimgen)
install(EXPORT pimgenTargets NAMESPACE pimgen:: DESTINATION ${configFolder}
        COMPONENT Development ${developmentOnly})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/pimgenConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/pimgenConfig.cmake
                              INSTALL_DESTINATION ${configFolder})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/pimgenConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/pimgenConfig.cmake
              ${PROJECT_BINARY_DIR}/pimgenConfigVersion.cmake
        DESTINATION ${configFolder} COMPONENT Development ${developmentOnly})

# pimgen.pc finds its prefix from its own folder (${pcfiledir}), so that
# cmake --install --prefix and an unpacked package give working paths.
# Linking the static library takes the C++ runtime too: it is in Libs,
# where a plain "pkg-config --libs" gives it to a C program; a shared
# library carries it, and it moves to Libs.private.
function(pc_folder folder result)
  if(IS_ABSOLUTE "${folder}")
    set(${result} "${folder}" PARENT_SCOPE)
  else()
    set(${result} "\${prefix}/${folder}" PARENT_SCOPE)
  endif()
endfunction()
set(pcFolder ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${pcFolder}")
  set(PIMGEN_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH upToPrefix /prefix/${pcFolder} /prefix)
  string(REGEX REPLACE "/$" "" upToPrefix "${upToPrefix}")
  set(PIMGEN_PC_PREFIX "\${pcfiledir}/${upToPrefix}")
endif()
pc_folder("${CMAKE_INSTALL_LIBDIR}" PIMGEN_PC_LIBDIR)
pc_folder("${CMAKE_INSTALL_INCLUDEDIR}" PIMGEN_PC_INCLUDEDIR)
set(runtimeLibraries "")
foreach(library IN LISTS CMAKE_CXX_IMPLICIT_LINK_LIBRARIES)
  if(library MATCHES "^(stdc\\+\\+|c\\+\\+|m)$")
    string(APPEND runtimeLibraries " -l${library}")
  endif()
endforeach()
if(CMAKE_THREAD_LIBS_INIT)
  string(APPEND runtimeLibraries " ${CMAKE_THREAD_LIBS_INIT}")
endif()
if(PIMGEN_CBC)
  string(APPEND runtimeLibraries " ${CBC_LDFLAGS}")
  string(REPLACE ";" " " runtimeLibraries "${runtimeLibraries}")
endif()
if(BUILD_SHARED_LIBS)
  set(PIMGEN_PC_LIBS "")
  set(PIMGEN_PC_LIBS_PRIVATE "${runtimeLibraries}")
else()
  set(PIMGEN_PC_LIBS "${runtimeLibraries}")
  set(PIMGEN_PC_LIBS_PRIVATE "")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/pimgen.pc.in ${PROJECT_BINARY_DIR}/pimgen.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/pimgen.pc DESTINATION ${pcFolder}
        COMPONENT Development ${developmentOnly})

# The manual page of the C API, and one page per function that points at
# it, so that "man pimgen_read_file" finds it.
set(cFunctions pimgen_status_text pimgen_command_message pimgen_version pimgen_function_new pimgen_function_free
               pimgen_function_variables pimgen_function_add_minterms
               pimgen_function_add_dont_cares pimgen_read_file pimgen_read_text
               pimgen_cancel_token_new pimgen_cancel_token_free pimgen_cancel_token_set
               pimgen_cancel_token_reset pimgen_options_init pimgen_for_each_prime
               pimgen_write_report pimgen_prime_text pimgen_read_stream pimgen_function_make
               pimgen_function_minterms pimgen_function_minterm_count pimgen_function_dont_cares
               pimgen_function_dont_care_count pimgen_options_init_sized pimgen_engine_name
               pimgen_engine_named pimgen_report_text pimgen_text_free)
set(manPages ${PROJECT_BINARY_DIR}/pimgen.3)
foreach(name IN LISTS cFunctions)
  file(WRITE ${PROJECT_BINARY_DIR}/man3/${name}.3 ".so man3/pimgen.3\n")
  list(APPEND manPages ${PROJECT_BINARY_DIR}/man3/${name}.3)
endforeach()
install(FILES ${manPages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3
        COMPONENT Development ${developmentOnly})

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
  foreach(page IN LISTS commandPages)
    add_custom_command(OUTPUT ${page}.txt
                       COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGE=${PROJECT_BINARY_DIR}/${page}.1
                               -DTEXT=${PROJECT_BINARY_DIR}/${page}.txt
                               -P ${CMAKE_CURRENT_LIST_DIR}/manText.cmake
                       DEPENDS ${PROJECT_BINARY_DIR}/${page}.1 ${CMAKE_CURRENT_LIST_DIR}/manText.cmake)
    list(APPEND manTexts ${PROJECT_BINARY_DIR}/${page}.txt)
  endforeach()
  add_custom_target(manText ALL DEPENDS ${manTexts})
  install(FILES ${manTexts} DESTINATION . COMPONENT Runtime)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY
                 NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION . COMPONENT Runtime)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win32)
else()
  install(FILES ${PROJECT_BINARY_DIR}/pimgen.1 ${PROJECT_BINARY_DIR}/pimgen-pla.1
                ${PROJECT_BINARY_DIR}/pimgen-cover.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
          RENAME copyright COMPONENT Runtime)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libpimgen-dev RENAME copyright
          COMPONENT Development)
  # One .deb per component: pimgen (the command and its manual page) and
  # libpimgen-dev (headers, library, CMake and pkg-config files, the C API's
  # manual page).
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL Runtime Development)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME pimgen)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
      "pimgen reads the description of a single-output Boolean function (its\n"
      "variable count, ON-set minterms and don't-care minterms) and prints every\n"
      "prime implicant, computed by the Quine-McCluskey tabular method.\n"
      "pimgen-pla does the same for every output of a Berkeley PLA file, and\n"
      "pimgen-cover writes a minimum cover: the fewest primes that cover it.\n"
      "MIT licence: /usr/share/doc/pimgen/copyright.")
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libpimgen-dev)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
      "Development files of the library behind pimgen, for C and C++ programs:\n"
      "every prime implicant of a single-output Boolean function, in the order\n"
      "of the tabular method, and the command's exact report. The headers\n"
      "(pimgen/pimgen.hpp for C++, pimgen/pimgen.h for C), the library,\n"
      "find_package(pimgen) files for CMake, pimgen.pc for pkg-config and the\n"
      "manual page pimgen(3).\n"
      "MIT licence: /usr/share/doc/libpimgen-dev/copyright.")
  foreach(component RUNTIME DEVELOPMENT)
    string(REPLACE ";" "" CPACK_DEBIAN_${component}_DESCRIPTION
                   "${CPACK_DEBIAN_${component}_DESCRIPTION}")
  endforeach()
  if(BUILD_SHARED_LIBS)
    # The link-time name points into the command's package, which then
    # also tells dpkg-shlibdeps which package holds libpimgen.so.N.
    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "pimgen (= ${PROJECT_VERSION})")
    set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  endif()
  if(PIMGEN_CBC)
    # The static library's covers call CBC: a program linked against it
    # links CBC's libraries too (pimgen.pc and the CMake files name them).
    if(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS)
      string(APPEND CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS ", coinor-libcbc-dev")
    else()
      set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "coinor-libcbc-dev")
    endif()
  endif()
endif()
set(CPACK_RPM_PACKAGE_LICENSE MIT)
# A parent project that asks for pimgen's install rules keeps its own packages.
if(PIMGEN_TOP_LEVEL)
  include(CPack)
endif()
