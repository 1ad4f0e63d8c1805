// A private data home for one test: XDG_DATA_HOME points at a fresh temporary folder,
// removed again at the end.
#pragma once

#include <filesystem>
#include <string>

class TestHome {
public:
    // With `createIniFolder` the ini folder (<home>/TavrinNET) exists from the start.
    explicit TestHome(bool createIniFolder = true);
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path IniFolder() const { return m_root / "TavrinNET"; }
    std::filesystem::path LabIni() const { return IniFolder() / "VelmoraEcgLab.ini"; }
    void WriteFile(const std::filesystem::path& file, const std::string& text) const;
    std::string ReadFile(const std::filesystem::path& file) const;

private:
    std::filesystem::path m_root;
    std::string m_previous;
    bool m_hadPrevious = false;
};
