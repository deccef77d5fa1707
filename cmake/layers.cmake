# One target per source folder. A target's include path holds only its own folder (as a link
# under the build tree), and it sees another folder only by linking that folder's target, so an
# include of a layer the target does not depend on fails with "No such file or directory".

set(CORVELLE_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

# The platform headers the engine may use: plain interfaces, with no Qt or GStreamer include and
# no source file of their own (a header with a .cpp beside it is implementation).
function(corvelle_seam_headers source_dir out)
    file(GLOB headers ${source_dir}/platform/*.h)
    set(seam)
    foreach(header ${headers})
        string(REGEX REPLACE "\\.h$" ".cpp" source ${header})
        file(READ ${header} text)
        if(NOT EXISTS ${source} AND NOT text MATCHES "#include <(Q|gst/|cdio/|glib)")
            list(APPEND seam ${header})
        endif()
    endforeach()
    set(${out} ${seam} PARENT_SCOPE)
endfunction()

# corvelle_layer(target folder [EXCLUDE regex]): a static library of the folder's sources, or
# an interface target while the folder has no source file yet.
function(corvelle_layer target folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCLUDE" "")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
    endif()
    set(root ${CORVELLE_LAYER_ROOT}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${root})
    else()
        add_library(${target} INTERFACE ${sources})
        target_include_directories(${target} INTERFACE ${root})
    endif()
endfunction()

# Links a layer to the layers below it, whether it has sources yet or not.
function(corvelle_link target)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_link_libraries(${target} INTERFACE ${ARGN})
    else()
        target_link_libraries(${target} PUBLIC ${ARGN})
    endif()
endfunction()

function(corvelle_platform_seam target)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.h)
    corvelle_seam_headers(${CMAKE_SOURCE_DIR} seam)
    set(root ${CORVELLE_LAYER_ROOT}/platform_seam)
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/platform)
    foreach(header ${seam})
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${root}/platform/${name} SYMBOLIC)
    endforeach()
    add_library(${target} INTERFACE ${seam})
    target_include_directories(${target} INTERFACE ${root})
endfunction()

# Include paths catch what is compiled; this also catches a header that no source of its own
# layer includes yet. It runs with every build and fails it on a wrong include.
function(corvelle_check_layers)
    add_custom_target(corvelle_layer_check ALL
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
        COMMENT "Checking that each folder includes only the layers below it"
        VERBATIM)
endfunction()
