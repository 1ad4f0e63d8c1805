// A test environment for the older controller's programs that run without its libraries: both
// the algorithm and the packing library are looked for in an empty folder of their own before
// the controller is made (it binds them once, at construction).
#pragma once

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/PackingLibrary.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace classictest {

class NoLibrariesEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "classic-nolib-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        holter_base::SetAlgorithmLibraryFolder(m_folder);
        holter_base::SetPackingLibraryFolder(m_folder);
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    std::filesystem::path m_folder;
};

}  // namespace classictest
