# The editor's drawing: a whole frame at draw scale 2, an idle redraw tick, a tick with the needle moving,
# and an opening (decode and layout).
add_executable(drix_editor_bench ${CMAKE_CURRENT_LIST_DIR}/EditorBench.cpp)
target_link_libraries(drix_editor_bench PRIVATE drix_editor drix_options benchmark::benchmark)
