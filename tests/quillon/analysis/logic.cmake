# The analysis window's window-free rules: the details panel's texts and the
# distance and charge edits, zoom levels and drags, the cursor readout and its
# texts, the drawings on recording surfaces, the window's layout and the
# event-details editor's rules and its writes into event files, the
# spectrum window's plots and captions, and the graph window's picture; the
# frequency-domain procedures, their transforms and gains, against the
# reference tables in data/ (made once by data/gen_reference.py); the VX200
# weighting, filter and A-weighting against closed forms and the numpy table
# in vx200/data/ (made once by vx200/data/gen_tones.py), the zoom levels,
# cursor lines and layout.
quillon_add_test(analysis_logic_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnalysisDetailsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ZoomStateTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CursorReadoutTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AnalysisDrawingTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AnalysisLayoutTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DetailsEditRulesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FourierPlotTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GraphDrawingTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FrequencyDomainTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/vx200/Vx200FiltersTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/vx200/Vx200ZoomTest.cpp
  LIBS quillon_logic vxfile_fixture)
target_compile_definitions(analysis_logic_test PRIVATE
  FREQUENCY_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/data"
  VX200_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/vx200/data")
# The spectrum window's captions under de_DE.UTF-8 and fr_FR.UTF-8 (quillon_add_locale_runs).
quillon_add_locale_runs(analysis_logic_test FILTER "SpectrumPlot.*")
