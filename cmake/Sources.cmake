# One static library per subsystem folder, built from every .cpp file in it
# (adding a file needs no edit here) and linking only the libraries of the
# folders it may call (docs/ARCHITECTURE.md).
#
# A static library resolves its calls against whatever its final program
# happens to link, so each library is also linked on its own: a link-check
# program takes the whole library (--whole-archive) and only the libraries it
# may call, and a call into any other folder leaves an undefined symbol that
# fails the build.
option(DH_LINK_CHECKS "Check at build time that each folder calls only the folders it may" ON)

# dh_link_check(LIBRARY ALLOWED...)
function(dh_link_check library)
  if(NOT DH_LINK_CHECKS)
    return()
  endif()
  add_executable(${library}_link_check ${PROJECT_SOURCE_DIR}/cmake/link_check_main.cpp)
  target_link_libraries(${library}_link_check PRIVATE
    -Wl,--whole-archive $<TARGET_FILE:${library}> -Wl,--no-whole-archive ${ARGN})
  add_dependencies(${library}_link_check ${library})
  set_target_properties(${library}_link_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link_check)
endfunction()

# dh_folder_library(NAME [FILES glob...] [EXCLUDE glob...] [CALLS name...] [SYSTEM target...])
# makes dh_NAME from NAME/*.cpp (or the FILES globs, relative to the source
# root, less the EXCLUDE globs), linking dh_<each CALLS name> and the SYSTEM
# libraries, and checks that link.
function(dh_folder_library name)
  cmake_parse_arguments(ARG "" "" "FILES;EXCLUDE;CALLS;SYSTEM" ${ARGN})
  if(NOT ARG_FILES)
    set(ARG_FILES ${name}/*.cpp)
  endif()
  set(sources)
  foreach(pattern IN LISTS ARG_FILES)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${pattern})
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${pattern})
    if(found)
      list(REMOVE_ITEM sources ${found})
    endif()
  endforeach()
  # A folder still waiting for its first file gives an empty library, so the
  # folders above can name it already.
  if(NOT sources)
    set(sources ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  set(library dh_${name})
  set(allowed)
  foreach(callee IN LISTS ARG_CALLS)
    list(APPEND allowed dh_${callee})
  endforeach()
  add_library(${library} STATIC ${sources})
  target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${library} PUBLIC ${allowed} ${ARG_SYSTEM})
  dh_link_check(${library} ${allowed} ${ARG_SYSTEM})
endfunction()
