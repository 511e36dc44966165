# The list of programs (MB_PROGRAMS, set at the top) made into what the
# rest of the tree takes: the target `programs` that builds them all, and
# tests/programs.h for the tests that go over every program. Included once
# every directory has been added, so that all targets are known.

# A program is an executable built from a main.cc; collects those of dir
# and its subdirectories into the variable named by out.
function(mb_collect_programs dir out)
  set(found ${${out}})
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    if(type STREQUAL "EXECUTABLE" AND "main.cc" IN_LIST sources)
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    mb_collect_programs(${subdir} found)
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every program built is listed, and every listed name is a program.
function(mb_check_programs)
  set(built)
  mb_collect_programs(${PROJECT_SOURCE_DIR} built)
  foreach(program IN LISTS built)
    if(NOT program IN_LIST MB_PROGRAMS)
      message(FATAL_ERROR "${program} is built from a main.cc but not in MB_PROGRAMS: "
        "add it there, so that it is installed and tested with the others.")
    endif()
  endforeach()
  foreach(program IN LISTS MB_PROGRAMS)
    if(NOT program IN_LIST built)
      message(FATAL_ERROR "MB_PROGRAMS names ${program}, which no directory builds.")
    endif()
  endforeach()
endfunction()

mb_check_programs()

add_custom_target(programs)
add_dependencies(programs ${MB_PROGRAMS})

# "importer", "loriket", ...: the array that tests/programs.h.in holds.
set(MB_PROGRAM_NAMES ${MB_PROGRAMS})
list(TRANSFORM MB_PROGRAM_NAMES PREPEND "\"")
list(TRANSFORM MB_PROGRAM_NAMES APPEND "\"")
list(JOIN MB_PROGRAM_NAMES ", " MB_PROGRAM_NAMES)
configure_file(${PROJECT_SOURCE_DIR}/tests/programs.h.in
  ${PROJECT_BINARY_DIR}/generated/tests/programs.h @ONLY)
target_include_directories(msgbase_tests PRIVATE ${PROJECT_BINARY_DIR}/generated)
add_dependencies(msgbase_tests programs)
