# The validation suite's cost check through the built module: silence after loud noise against noise itself,
# every boost at maximum, at 44.1 and 192 kHz. Silence must cost at most 1.2 x noise (no denormal slow path).
add_executable(drix_validation_bench ${CMAKE_CURRENT_LIST_DIR}/ValidationBench.cpp)
target_link_libraries(drix_validation_bench PRIVATE drix_hostlib benchmark::benchmark drix_options)
target_compile_definitions(drix_validation_bench PRIVATE DRIX_MODULE="$<TARGET_FILE:drix>")
add_dependencies(drix_validation_bench drix)
