// Quenta5.0: the workstation program. For now it runs the start-up steps that exist (data
// folder, configuration, log, worker pool) and exits, since its windows are not built yet.
#include <Workstation/MyLogFile.h>
#include <Workstation/SharedValues.h>
#include <Workstation/SystemSet.h>
#include <Workstation/ThreadPool.h>

#include <clocale>
#include <cstdio>

int main()
{
    // Numbers in files and on the wire always use the decimal point.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");

    using namespace workstation;
    const WorkstationFolders& folders = GetFolders();
    CSystemSet& settings = CSystemSet::GetInstance();
    const int workers = CThreadPool::GetInstance().Start();
    CMyLogFile& log = CMyLogFile::GetInstance();
    if (!log.Init(folders.data))
        std::fprintf(stderr, "Quenta5.0: cannot open the log in %s\n", folders.data.c_str());

    log.WriteLog(kLogInfo, "data folder %s, %d workers, language %d", folders.data.c_str(), workers,
                 settings.Language);
    log.WriteLog(kLogInfo, "the workstation windows are not built yet; exiting");
    std::fprintf(stderr, "Quenta5.0: the workstation windows are not built yet\n");
    return 0;
}
