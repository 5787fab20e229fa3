# ns per call of each processing object, with the literal forms beside the
# fast ones (the "before" of each speed-up).
add_executable(drix_dsp_bench ${CMAKE_CURRENT_LIST_DIR}/DspBench.cpp)
target_link_libraries(drix_dsp_bench PRIVATE drix_dsp drix_options benchmark::benchmark)
