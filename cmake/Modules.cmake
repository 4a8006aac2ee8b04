# poem_layer(NAME DIR): a static library poem_NAME of every .cpp under DIR.
# A layer with no sources yet gets an empty unit, so the link graph stays the same.
function(poem_layer name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    set(empty ${CMAKE_BINARY_DIR}/generated/empty_${name}.cpp)
    file(WRITE ${empty} "// ${name} has no sources yet\n")
    set(srcs ${empty})
  endif()
  add_library(poem_${name} STATIC ${srcs})
  target_include_directories(poem_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
endfunction()
