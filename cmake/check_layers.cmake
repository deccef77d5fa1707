# cmake -DSOURCE_DIR=<root> -DRULES=<layer_rules.cmake> -P check_layers.cmake: fails when a
# source file includes a folder or header that its layer does not use, or Qt or GStreamer in a
# layer declared NO_QT. The rules come from the corvelle_layer() declarations.
cmake_minimum_required(VERSION 3.25)
include(${RULES})

set(faults)
foreach(layer ${checked_layers})
    set(folder ${layer_${layer}_folder})
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file ${files})
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        foreach(line ${lines})
            if(line MATCHES "include[ \t]*\"(([a-z_]+)/[^\"]*)\"")
                set(path ${CMAKE_MATCH_1})
                set(included ${CMAKE_MATCH_2})
                if(included IN_LIST project_folders
                   AND NOT "${included}/" IN_LIST layer_${layer}_may_include
                   AND NOT path IN_LIST layer_${layer}_may_include)
                    list(APPEND faults "${shown}: ${folder}/ may not include ${path}")
                endif()
            elseif(layer_${layer}_no_qt AND line MATCHES "include[ \t]*<((Q|gst/|cdio/|glib)[^>]*)>")
                list(APPEND faults "${shown}: ${folder}/ has no Qt or GStreamer, but includes <${CMAKE_MATCH_1}>")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes across layers:\n  ${text}")
endif()
