# Panel bases generated from the screen layouts at build time: for every assets/UI/*.json whose root
# carries a screen component UI<Name>Panel, <build>/generated/panels/UI<Name>PanelBase.h
# ("panels/UIMessagePanelBase.h" in includes) with one field per named child.
add_executable(panelgen tools/panelgen/PanelGen.cpp)
target_link_libraries(panelgen PRIVATE nlohmann_json::nlohmann_json)

file(GLOB POEM_PANEL_LAYOUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/UI/*.json)
# The pieces the screens include (assets/UI/Widgets/...) are read too.
file(GLOB_RECURSE POEM_PANEL_PIECES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/UI/*.json)
set(POEM_PANEL_STAMP ${POEM_GENERATED_DIR}/panels/panels.stamp)
add_custom_command(
  OUTPUT ${POEM_PANEL_STAMP}
  COMMAND panelgen --src ${CMAKE_SOURCE_DIR}/src --out ${POEM_GENERATED_DIR}/panels --stamp ${POEM_PANEL_STAMP}
          ${POEM_PANEL_LAYOUTS}
  DEPENDS panelgen ${POEM_PANEL_PIECES}
  COMMENT "Generating panel bases from assets/UI/"
  VERBATIM)
add_custom_target(poem_panel_bases DEPENDS ${POEM_PANEL_STAMP})
add_dependencies(poem_screens poem_panel_bases)
