# The layers, lowest first, and the engine's modules, lowest first. A library sees the headers of its own
# folder and, through the libraries it links, those below it; an include of a higher one does not compile.
# cmake/CheckLayerIncludes.cmake checks every file against the same order.
include(${CMAKE_CURRENT_LIST_DIR}/LayerOrder.cmake)

# poem_view(NAME LINK TARGET): a folder of the build tree, build/layers/NAME, holding only LINK (a relative
# path such as "engine/core") as a link to TARGET. A library's include path is such a folder, so it reaches
# "<LINK>/..." headers and nothing else of the tree.
function(poem_view name link target)
  set(view ${CMAKE_BINARY_DIR}/layers/${name})
  get_filename_component(parent ${view}/${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${view}/${link})
    file(CREATE_LINK ${target} ${view}/${link} SYMBOLIC)
  endif()
endfunction()

# poem_library(TARGET DIR VIEW LINK [USES libraries...] [LINKS libraries...]): a static library TARGET of
# every .cpp under DIR, whose headers are reached as "<LINK>/..." through the view folder VIEW. USES names
# the layer or module libraries below it that it uses, LINKS the outside libraries it uses itself; both
# reach only the libraries above that link it. A library with no sources yet gets an empty unit.
function(poem_library target dir view link)
  cmake_parse_arguments(arg "" "" "USES;LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    set(empty ${CMAKE_BINARY_DIR}/generated/empty_${target}.cpp)
    file(WRITE ${empty} "// ${target} has no sources yet\n")
    set(srcs ${empty})
  endif()
  add_library(${target} STATIC ${srcs})
  poem_view(${view} ${link} ${CMAKE_SOURCE_DIR}/${dir})
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/layers/${view})
  target_link_libraries(${target} PUBLIC ${arg_USES} ${arg_LINKS})
endfunction()

# poem_below(ORDER NAME USED...): stops the configuration when NAME uses one that is not below it in the
# list ORDER.
function(poem_below order name)
  list(FIND ${order} ${name} own)
  foreach(used IN LISTS ARGN)
    list(FIND ${order} ${used} rank)
    if(own LESS 0 OR rank LESS 0 OR NOT rank LESS own)
      message(FATAL_ERROR "${name} may use only what is below it in ${order} (${${order}}), not ${used}")
    endif()
  endforeach()
endfunction()

# poem_engine_module(NAME [USES modules...] [LINKS libraries...]): the engine module src/engine/NAME as
# poem_engine_NAME ("engine/NAME/..." in includes), linking the lower modules it uses.
function(poem_engine_module name)
  cmake_parse_arguments(arg "" "" "USES;LINKS" ${ARGN})
  poem_below(POEM_ENGINE_MODULES ${name} ${arg_USES})
  list(TRANSFORM arg_USES PREPEND poem_engine_)
  poem_library(poem_engine_${name} src/engine/${name} engine_${name} engine/${name}
    USES ${arg_USES} LINKS ${arg_LINKS})
endfunction()

# poem_layer(NAME DIR [USES layers...] [LINKS libraries...]): the layer DIR as poem_NAME ("NAME/..." in
# includes), linking the layers below it that it uses.
function(poem_layer name dir)
  cmake_parse_arguments(arg "" "" "USES;LINKS" ${ARGN})
  poem_below(POEM_LAYERS ${name} ${arg_USES})
  list(TRANSFORM arg_USES PREPEND poem_)
  poem_library(poem_${name} ${dir} ${name} ${name} USES ${arg_USES} LINKS ${arg_LINKS})
endfunction()
