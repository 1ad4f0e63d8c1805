// Two inert stand-ins the library exports where a recorder receive dialog and a recorder
// settings dialog would be. Nothing in the program calls them; they show nothing.
#pragma once

#include <VelmoraAbpInterface/VelmoraAbpInterfaceExport.h>

#include <string>

class VELMORAABPINTERFACE_EXPORT CAbpRecvProcShuck {
public:
    CAbpRecvProcShuck() = default;
    CAbpRecvProcShuck(const CAbpRecvProcShuck&) = default;
    CAbpRecvProcShuck& operator=(const CAbpRecvProcShuck&) = default;

    void SetWorkPath(const std::string& path) { m_workPath = path; }
    // 1 (IDOK) at once.
    int DoModal() { return 1; }
    std::string GetAbpFilePath() const { return m_workPath; }

private:
    std::string m_workPath;
};

class VELMORAABPINTERFACE_EXPORT CAbpRecorderSetShuck {
public:
    void DoModal() {}
};
