// Two inert stand-ins the library exports where a recorder receive dialog and a recorder
// settings dialog would be. Nothing in the program calls them; they show nothing. Their members
// are defined in the library, so that a caller finds them there.
#pragma once

#include <VelmoraAbpInterface/VelmoraAbpInterfaceExport.h>

#include <string>

class VELMORAABPINTERFACE_EXPORT CAbpRecvProcShuck {
public:
    CAbpRecvProcShuck();
    CAbpRecvProcShuck(const CAbpRecvProcShuck& other);
    CAbpRecvProcShuck& operator=(const CAbpRecvProcShuck& other);
    ~CAbpRecvProcShuck();

    void SetWorkPath(const std::string& path);
    // 1 (IDOK) at once.
    int DoModal();
    std::string GetAbpFilePath() const;

private:
    std::string m_workPath;
};

class VELMORAABPINTERFACE_EXPORT CAbpRecorderSetShuck {
public:
    CAbpRecorderSetShuck();
    CAbpRecorderSetShuck& operator=(const CAbpRecorderSetShuck& other);
    void DoModal();
};
