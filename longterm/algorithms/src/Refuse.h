// A refusal of one of the library's entries: the entry's result, with a line on stderr naming
// the check that refused.
#pragma once

#include <cstdio>

namespace velmora {

inline int Refuse(const char* entry, int result, const char* check)
{
    std::fprintf(stderr, "VelmoraZip: %s refused (%d): %s\n", entry, result, check);
    return result;
}

}  // namespace velmora
