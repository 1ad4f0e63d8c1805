// A recording of two days stored by the stand-alone new-patient dialog: an ini card holding
// MIT-BIH record 100 repeated to 25 hours at 128 Hz is copied into day files, and the stored
// case names the day-1 data file, the one-day result file and, with a display filter set and
// no late potentials recorded, a late-potential field that still reads "off".
#include <HolterView/DlgNewPatient.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/PatientManager.h>
#include <HolterHost/NewPatientRules.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <RecorderCards.h>

#include <platform/ui/MessageBox.h>

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Writes 25 hours of three channels at 128 Hz (record 100's two signals and a zero channel,
// 328 units per millivolt) and the card's ini file.
bool BuildTwoDayCard(const fs::path& root)
{
    std::vector<std::vector<double>> leads;
    if (!recorder_cards::RecordMillivolts("100", {0, 1, -1}, 128, &leads) || leads.size() != 3 || leads[0].empty())
        return false;
    const size_t frames = 25ull * 3600 * 128;
    const size_t source = leads[0].size();
    std::ofstream out(root / "VELMORAECG.DAT", std::ios::binary);
    std::vector<int16_t> block;
    block.reserve(3 * 128 * 3600);
    for (size_t f = 0; f < frames; ++f) {
        for (const auto& lead : leads) {
            const double units = std::round(lead[f % source] * 328.0);
            block.push_back(static_cast<int16_t>(std::clamp(units, -32768.0, 32767.0)));
        }
        if (block.size() == block.capacity() || f + 1 == frames) {
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 2));
            block.clear();
        }
    }
    std::ofstream(root / "VELMORAEVENT.DAT", std::ios::binary);
    std::ofstream(root / "ConfigInfo.ini", std::ios::binary)
        << "[PatientInfo]\r\nPatientName=Sun Qi\r\nType=0\r\nSex=0\r\nAge=58\r\n"
           "[RecordInfo]\r\nPatientNum=00000000200\r\nStartTime=2024-06-03 08:00:00\r\nVLPSwitch=0\r\n"
           "LeadType=0\r\nPaceSwitch=0\r\nSampleRate=2\r\nTimeLength=2\r\nInitFlag=1\r\nCopyFlag=0\r\n"
           "RecorderType=0\r\nBatteryInfo=3\r\n";
    return out.good();
}

TEST(NewPatientTwoDays, StoresTheDayOnePathTheOneDayResultPathAndLatePotentialsOff)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path card = fs::path(dir.path().toStdString()) / "card";
    const fs::path data = fs::path(dir.path().toStdString()) / "data";
    fs::create_directories(card);
    fs::create_directories(data);
    ASSERT_TRUE(BuildTwoDayCard(card));
    ::setenv("QUENTA_REMOVABLE", card.c_str(), 1);
    CEnvSingleton* env = CEnvSingleton::Instance();
    env->SetFilePath(data.string());
    SFilterCfg filter;
    filter.HighPassFilter = 1;
    filter.TrapFilter = 1;
    env->SaveFilterCfg(filter);
    std::vector<VelmoraMessageBoxRequest> boxes;
    const VelmoraMessageBoxHook previous = SetVelmoraMessageBoxHook([&](const VelmoraMessageBoxRequest& request) {
        boxes.push_back(request);
        return platform::ui::IDOK;
    });

    CDlgNewPatient dialog;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(dialog.CardFound());
        QTest::mouseClick(dialog.FindChildById<CVelmoraBTN>(IDC_NEWPAT_STORE_OPEN), Qt::LeftButton);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] { dialog.EndDialog(-1); });
    guard.start(600000);
    const int code = dialog.DoModal();
    SetVelmoraMessageBoxHook(previous);
    ::unsetenv("QUENTA_REMOVABLE");

    ASSERT_EQ(code, platform::ui::IDOK);
    EXPECT_TRUE(boxes.empty());
    SDiagnosisInfo open;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(open);
    for (const SDiagnosisInfo& info : {dialog.GetDiagnosisInfo(), open}) {
        EXPECT_EQ(info.DayCount, 2);
        EXPECT_EQ(info.Record.TimeLenth, 25 * 3600);
        const std::string& dayOne = info.Record.DataFilePath;
        EXPECT_EQ(fs::path(dayOne).parent_path().filename(), "day1");
        EXPECT_TRUE(fs::is_regular_file(dayOne));
        fs::path caseFolder;
        std::string caseName;
        ASSERT_TRUE(HolterCaseFolder(dayOne, 2, caseFolder, caseName));
        const std::string oneDay = (caseFolder / (caseName + ".DAT")).string();
        EXPECT_EQ(HolterDayDataPath(oneDay, 0), dayOne);
        EXPECT_TRUE(fs::is_regular_file(HolterDayDataPath(oneDay, 1)));
        EXPECT_EQ(info.Record.RstFilePath, oneDay + "Rst");
        EXPECT_EQ(info.Record.RstOrgFilePath, oneDay + "RstOrg");
        // No late potentials were recorded: the switch reads off although the display filter
        // (0.35 Hz high-pass, 50 Hz notch) sits in bits 4 to 7.
        EXPECT_FALSE(LatePotentialsOn(info.Record.VlpSwitch));
        EXPECT_EQ((info.Record.VlpSwitch >> 4) & 0x0F, 1 + 4 * 1);
        EXPECT_EQ(info.Record.VlpSwitch & 0xFF00, 0);
    }
}

}  // namespace
