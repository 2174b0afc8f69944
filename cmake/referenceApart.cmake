# The reference (reference/) is for the tests, the fuzzer and the benchmark:
# the library never compiles, includes or links any of it. This check proves
# it when the build is configured, so that a stray include fails at once
# instead of quietly pulling the plain method into the library.
#
# pimgen_check_reference_apart(TARGET) reads TARGET's sources, scans every
# source and header in their folders and in include/ for an #include that
# names reference/, and reads TARGET's link libraries for pimgen_reference.
# Call it after the last target_link_libraries of TARGET.
function(pimgen_check_reference_apart target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(sourceDir ${target} SOURCE_DIR)
  set(folders ${PROJECT_SOURCE_DIR}/include/pimgen)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${sourceDir})
    if(path MATCHES "/reference/")
      message(FATAL_ERROR "${target} compiles ${source}, which belongs to the reference")
    endif()
    get_filename_component(folder ${path} DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    file(GLOB files ${folder}/*.cpp ${folder}/*.h ${folder}/*.hpp)
    foreach(file IN LISTS files)
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*reference/")
      if(lines)
        message(FATAL_ERROR "${file} includes the reference, which ${target} must not use: ${lines}")
      endif()
    endforeach()
  endforeach()
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(link MATCHES "pimgen_reference")
      message(FATAL_ERROR "${target} links ${link}, the reference")
    endif()
  endforeach()
endfunction()
