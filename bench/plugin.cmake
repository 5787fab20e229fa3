# DRIX's block processing per stereo sample, beside the floor of library calls it cannot avoid.
add_executable(drix_render_bench ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp)
target_link_libraries(drix_render_bench PRIVATE drix_plugin benchmark::benchmark drix_options)
