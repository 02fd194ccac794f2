# The VX200 weighting, filter and A-weighting against closed forms and the
# numpy table in data/ (made once by data/gen_tones.py); the zoom levels,
# cursor lines and layout; the packed-event conversion.
quillon_add_test(vx200_analysis_logic_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Vx200FiltersTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/Vx200ZoomTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/Vx200ConversionTest.cpp
  LIBS quillon_logic)
target_compile_definitions(vx200_analysis_logic_test PRIVATE
  VX200_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/data")
# The VX200 analysis and conversion windows on generated VX200 files.
quillon_add_test(vx200_analysis_window_tests QT TIMEOUT 120
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeCompressWindowTest.cpp ${CMAKE_CURRENT_LIST_DIR}/AnalyzeWindowTest.cpp
  LIBS quillon_lib vxfile_fixture)
