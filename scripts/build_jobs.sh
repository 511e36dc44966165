# Sourced by the scripts: build_jobs, the number of jobs that builds,
# ctest and the like run at once. CMAKE_BUILD_PARALLEL_LEVEL, CMake's own
# variable for it, sets it (for a machine that others share, say); when
# it is unset, one job for each processor.
build_jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
