# One target per source folder, declared once with the layers it uses. A target's include path
# holds only its own folder (as a link under the build tree), and it sees another folder only by
# using that folder's layer, so an include of a layer it does not use fails with "No such file or
# directory". The same declarations feed the include check (check_layers.cmake), which also
# catches a header that nothing compiles yet.

set(CORVELLE_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

# corvelle_layer(NAME FOLDER [USES layer...] [EXCLUDE regex] [NO_QT])
#   The target corvelle_NAME: a static library of FOLDER's sources, or an interface target while
#   the folder has no source file yet (such as the platform's seam, platform/seam). It links the
#   layers named in USES, which it may include.
#   NO_QT: its files may include neither Qt nor GStreamer.
function(corvelle_layer name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "NO_QT" "EXCLUDE" "USES")
    set(target corvelle_${name})
    set(root ${CORVELLE_LAYER_ROOT}/${name})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
    endif()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    set(used)
    foreach(layer ${arg_USES})
        list(APPEND used corvelle_${layer})
    endforeach()
    if(compiled)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${root})
        target_link_libraries(${target} PUBLIC ${used})
    else()
        add_library(${target} INTERFACE ${sources})
        target_include_directories(${target} INTERFACE ${root})
        target_link_libraries(${target} INTERFACE ${used})
    endif()
    if(arg_NO_QT)
        set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    endif()
    set_property(GLOBAL APPEND PROPERTY CORVELLE_LAYERS ${name})
    set_property(GLOBAL PROPERTY CORVELLE_LAYER_${name}_FOLDER ${folder})
    set_property(GLOBAL PROPERTY CORVELLE_LAYER_${name}_USES ${arg_USES})
    set_property(GLOBAL PROPERTY CORVELLE_LAYER_${name}_NO_QT ${arg_NO_QT})
endfunction()

# Writes what the declarations allow into a file for the check, and runs the check with every
# build: a wrong include fails it.
function(corvelle_check_layers)
    get_property(layers GLOBAL PROPERTY CORVELLE_LAYERS)
    set(rules "# Made by corvelle_check_layers() from the corvelle_layer() declarations.\n")
    set(folders)
    foreach(name ${layers})
        get_property(folder GLOBAL PROPERTY CORVELLE_LAYER_${name}_FOLDER)
        get_property(noQt GLOBAL PROPERTY CORVELLE_LAYER_${name}_NO_QT)
        list(APPEND folders ${folder})
        # What a file of the layer may include: its own folder, and what its uses offer.
        corvelle_layer_offers(${name} "" offered)
        string(APPEND rules "set(layer_${name}_folder ${folder})\n")
        string(APPEND rules "set(layer_${name}_may_include ${offered})\n")
        string(APPEND rules "set(layer_${name}_no_qt ${noQt})\n")
        string(APPEND rules "list(APPEND checked_layers ${name})\n")
    endforeach()
    list(REMOVE_DUPLICATES folders)
    string(APPEND rules "set(project_folders ${folders} tests bench examples)\n")
    file(WRITE ${CMAKE_BINARY_DIR}/layer_rules.cmake "${rules}")
    add_custom_target(corvelle_layer_check ALL
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                -DRULES=${CMAKE_BINARY_DIR}/layer_rules.cmake
                -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
        COMMENT "Checking that each folder includes only the layers it uses"
        VERBATIM)
endfunction()

# The folders a layer may include from, each as "folder/": its own folder and those of every layer
# it uses, directly or through another.
function(corvelle_layer_offers name seen out)
    get_property(folder GLOBAL PROPERTY CORVELLE_LAYER_${name}_FOLDER)
    get_property(uses GLOBAL PROPERTY CORVELLE_LAYER_${name}_USES)
    set(offered ${folder}/)
    list(APPEND seen ${name})
    foreach(layer ${uses})
        if(NOT layer IN_LIST seen)
            corvelle_layer_offers(${layer} "${seen}" more)
            list(APPEND offered ${more})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES offered)
    set(${out} ${offered} PARENT_SCOPE)
endfunction()
