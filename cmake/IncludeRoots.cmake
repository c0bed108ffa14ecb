# Each part of the program is compiled inside an include root of its own
# that holds only the parts it may use, so that a wrong include does not
# compile. A root is a tree of real folders under the build folder whose
# files are links to the sources: the part's own sources are compiled
# through their links there, so that an include relative to the including
# file ("../shell/main.h") or one that climbs out of a folder
# ("core/../editor/x.h") meets only folders of that root.
#
# The layers come in the order core, ondemand, editor, output, shell, each
# using the ones before it; the core's folders come in the order of the bullets of
# src/core/README.md, each using the ones before it.

set(TAVRIN_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include_roots)

# The core's folders in their order, read from src/core/README.md (the
# lines "- `folder` — ..."); every folder of src/core must be listed.
function(tavrin_core_folders out)
  file(STRINGS ${CMAKE_SOURCE_DIR}/src/core/README.md lines REGEX "^- `[a-z_]+` ")
  set(folders)
  foreach(line ${lines})
    string(REGEX REPLACE "^- `([a-z_]+)` .*" "\\1" folder "${line}")
    list(APPEND folders ${folder})
  endforeach()
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src/core ${CMAKE_SOURCE_DIR}/src/core/*)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/core/${entry} AND NOT entry IN_LIST folders)
      message(FATAL_ERROR "src/core/${entry}: a folder src/core/README.md does not list")
    endif()
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Builds the include root NAME from the folders DIRS (relative to src/):
# the same folders, with a link for every file in them. Sets NAME_ROOT to
# the root's path. Built again at every configure, so it follows files
# added or removed (the globs of the parts ask for that configure).
function(tavrin_include_root name)
  set(root ${TAVRIN_INCLUDE_ROOTS}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(dir ${ARGN})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/${dir}/*)
    foreach(file ${files})
      get_filename_component(parent ${root}/${file} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${file} ${root}/${file} SYMBOLIC)
    endforeach()
  endforeach()
  set(${name}_ROOT ${root} PARENT_SCOPE)
endfunction()

# The sources of the folder DIR (relative to src/) matching the globs
# PATTERNS, as their links in ROOT.
function(tavrin_root_sources out root dir)
  set(patterns)
  foreach(pattern ${ARGN})
    list(APPEND patterns ${CMAKE_SOURCE_DIR}/src/${dir}/${pattern})
  endforeach()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src ${patterns})
  list(TRANSFORM files PREPEND ${root}/)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Messages, __FILE__ and the debugger name the sources, not their links.
function(tavrin_map_root_to_sources target root)
  target_compile_options(${target} PRIVATE "-ffile-prefix-map=${root}/=${CMAKE_SOURCE_DIR}/src/")
endfunction()
