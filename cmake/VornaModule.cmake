# One static library plus one QML module per folder under src/.
# vorna_module(<folder> [DEPS targets...] [PRIVATE_DEPS targets...])
#   library vorna_<folder>, QML URI Vorna.<Folder>, plugin vorna_<folder>plugin.
#   Sources: every *.cpp/*.h of the folder; QML: every *.qml of the folder.
function(vorna_module folder)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS;RESOURCES" ${ARGN})
  string(SUBSTRING ${folder} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${folder} 1 -1 rest)
  set(cap "${first}${rest}")
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB qml RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qml)
  qt_add_library(vorna_${folder} STATIC)
  set(qml_args)
  if(qml)
    set(qml_args QML_FILES ${qml})
  endif()
  set(res_args)
  if(M_RESOURCES)
    set(res_args RESOURCES ${M_RESOURCES})
  endif()
  qt_add_qml_module(vorna_${folder}
    URI Vorna.${cap}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Vorna/${cap}
    CLASS_NAME Vorna${cap}Plugin
    PLUGIN_TARGET vorna_${folder}plugin
    ${qml_args}
    ${res_args}
    SOURCES ${srcs})
  target_include_directories(vorna_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(vorna_${folder} PUBLIC
    Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::Network Qt6::Concurrent
    nlohmann_json::nlohmann_json ${M_DEPS})
  if(M_PRIVATE_DEPS)
    target_link_libraries(vorna_${folder} PRIVATE ${M_PRIVATE_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY VORNA_QML_PLUGINS ${cap})
endfunction()

# Writes vorna_qml_plugins.h: Q_IMPORT_QML_PLUGIN for every module, so that an
# executable linking them all can use every QML module.
function(vorna_write_plugin_imports)
  get_property(caps GLOBAL PROPERTY VORNA_QML_PLUGINS)
  set(text "#pragma once\n#include <QtQml/qqmlextensionplugin.h>\n")
  foreach(cap IN LISTS caps)
    string(APPEND text "Q_IMPORT_QML_PLUGIN(Vorna${cap}Plugin)\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/vorna_qml_plugins.h CONTENT "${text}")
endfunction()

# Links every QML module plugin into an executable; include "vorna_qml_plugins.h" once in it.
function(vorna_link_qml target)
  get_property(caps GLOBAL PROPERTY VORNA_QML_PLUGINS)
  foreach(cap IN LISTS caps)
    string(TOLOWER ${cap} lower)
    target_link_libraries(${target} PRIVATE vorna_${lower}plugin)
  endforeach()
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
endfunction()
