// A packing library that exports only the unpacking check: it answers 1 and appends the two
// paths it was given, one a line, to the file named by LZMAPACK_CHECK_ONLY_LOG.
#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int Pravk_IsDecodeDone(const char* source, const char* target)
{
    if (const char* log = std::getenv("LZMAPACK_CHECK_ONLY_LOG")) {
        if (FILE* f = std::fopen(log, "ab")) {
            std::fprintf(f, "%s\n%s\n", source, target);
            std::fclose(f);
        }
    }
    return 1;
}
