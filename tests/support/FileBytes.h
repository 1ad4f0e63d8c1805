// A file's bytes read in one piece, for tests that compare or decode whole recordings. The test
// code is compiled without optimisation, where building a string through a character-wise
// stream iterator takes seconds per day file. Header only.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace quentatest {

// The file's bytes; empty when it is missing, empty or cannot be read.
inline std::string FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0)
        return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace quentatest
