vorna_add_test(NAME test_detail_logic LABEL detail SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_detail_logic.cpp
  LIBS vorna_detail)
vorna_add_test(NAME test_detail_sources LABEL detail SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_detail_sources.cpp
  LIBS vorna_detail TIMEOUT 120)
vorna_add_test(NAME test_detail_pages LABEL detail SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_detail_pages.cpp
  LIBS vorna_detail QML TIMEOUT 120)
vorna_add_test(NAME test_detail_sheets LABEL detail SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_detail_sheets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_sheet_support.h LIBS vorna_detail QML TIMEOUT 120)
