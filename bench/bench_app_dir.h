// bench_app_dir.h -- the app folder this build assembled, for the
// benchmarks that read it: defined in bench_paths.cpp, which
// bench/CMakeLists.txt writes into the build folder, so that the
// benchmarks' own objects are the same in every checkout and the compiler
// cache of another serves them.
#pragma once

extern "C" const char kavrel_bench_app_dir[];
#define KAVREL_BENCH_APP_DIR kavrel_bench_app_dir
