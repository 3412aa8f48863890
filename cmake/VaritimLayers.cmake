# One library per folder under src/, and each sees only the headers of the
# libraries it links.
#
# Sources include headers by folder ("report/LineCodec.h"). If every library
# put src/ on its include path, any folder could include any other and only
# the linker might notice. Instead each library gets an include root of its
# own in the build tree holding a single link, <root>/<folder> -> src/<folder>,
# and hands that root on only to the libraries that link it. An include that
# reaches a folder the library does not link finds no header.
function(varitim_layer_library name folder)
  add_library(${name} STATIC ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC COPY_ON_ERROR)
  endif()
  target_include_directories(${name} PUBLIC ${root})
endfunction()
