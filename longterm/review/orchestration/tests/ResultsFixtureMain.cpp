// Writes an analysed long-term case for the tests of other programs that receive one (the
// workstation's network road): a one-minute three-channel recording <folder>/<name>.DAT at 128 Hz
// and its result files <name>.DATRst and <name>.DATRstOrg as the result-file service writes them,
// holding the beats given on the command line. Prints the number of beats written.
//
//   HolterResultsFixture <folder> <name> <R position>...
#include "AnalysisDialogsSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <platform/ui/Application.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <folder> <name> <R position>...\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The module's settings of this run stay in a folder of its own.
    QTemporaryDir home;
    ::setenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8().constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8().constData(), 1);
    platform::ui::KitApplication app(argc, argv);
    CEnvSingleton::Instance()->InitParam();

    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path data = folder / (std::string(argv[2]) + ".DAT");
    std::vector<int> beats;
    for (int i = 3; i < argc; ++i)
        beats.push_back(std::atoi(argv[i]));
    analysistest::WriteRecording(data, 3, 128, 128 * 60);
    analysistest::OpenCase(data, 3, 128);
    analysistest::SetBeats(beats);
    if (!CHolterRstFileReadAndWrite::GetInstance()->WriteRstToFileV2_1(true))
        return 1;
    std::printf("%zu\n", beats.size());
    return 0;
}
