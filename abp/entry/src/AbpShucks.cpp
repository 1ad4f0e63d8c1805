/*
 * The work path is the only state kept here: GetAbpFilePath returns what SetWorkPath last stored,
 * or an empty string before that, and DoModal leaves it alone.
 */
#include <VelmoraAbpInterface/AbpShucks.h>

CAbpRecvProcShuck::CAbpRecvProcShuck() = default;
CAbpRecvProcShuck::CAbpRecvProcShuck(const CAbpRecvProcShuck& other) = default;
CAbpRecvProcShuck& CAbpRecvProcShuck::operator=(const CAbpRecvProcShuck& other) = default;
CAbpRecvProcShuck::~CAbpRecvProcShuck() = default;

void CAbpRecvProcShuck::SetWorkPath(const std::string& path) { m_workPath = path; }

int CAbpRecvProcShuck::DoModal() { return 1; }

std::string CAbpRecvProcShuck::GetAbpFilePath() const { return m_workPath; }

CAbpRecorderSetShuck::CAbpRecorderSetShuck() = default;

// The class has no fields, so the argument stays unnamed and nothing is copied.
CAbpRecorderSetShuck& CAbpRecorderSetShuck::operator=(const CAbpRecorderSetShuck&) { return *this; }

void CAbpRecorderSetShuck::DoModal() {}
