// Where the tests and benchmarks find the outside reference data and the source tree. The build
// includes this header in every source of a test, benchmark or test-support target; the values are
// defined once per build in a generated library, so the objects compile the same in every checkout.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif
extern const char* const quentaSharedDataDir;
extern const char* const quentaSourceDir;
/* The path a test target names by definition (see quenta_move_test_path_definitions). */
const char* quentaTestPath(const char* key);
#ifdef __cplusplus
}
#endif

#define QUENTA_SHARED_DATA (quentaSharedDataDir)
#define QUENTA_SOURCE_DIR (quentaSourceDir)
