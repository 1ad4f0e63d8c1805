// The VCG plug-in as the workstation reaches it: a type-5 (VCG) examination of PTB s0010_re with
// its Frank leads goes through the special-analysis step (CItMgrFiles::OpenCase), which writes
// Tmp.vcg with the workstation's EcgSignal library and calls ShowVcgDiaEx through the plug-in
// bridge, which loads VelmoraVcgEx by name. The physician saves a conclusion in the diagnosis
// dialog and closes the VCG dialog; the step sends the edited result.
// The WFDB reader names a parameter like a Qt keyword: it comes before any Qt header.
#include <Wfdb.h>

#include <WorkstationCases/CaseRequests.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCases/SpecialReportBridge.h>

#include <WorkstationCommon/LoginUser.h>
#include <WorkstationCommon/SharedValues.h>
#include <WorkstationConfig/SystemSet.h>

#include <PluginDialogTools.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace workstation;

namespace {

namespace fs = std::filesystem;
using plugintest::Control;
using plugintest::FindDialog;
using plugintest::Press;

// The server side of the step: the results it was sent.
class VcgBridgeRequests final : public ICaseRequests {
public:
    std::vector<std::u16string> diagnoses, features;
    std::vector<std::string> log;

    std::u16string AddCheck(const tagECGCheckList&, const tagECGPatient&, const tagDeviceSet&, uint32_t) override
    {
        return {};
    }
    int ModifyCheck(const std::u16string&, const tagECGCheckList&, const tagECGPatient&, const tagDeviceSet&) override
    {
        return 1;
    }
    int CollectComplete(const std::u16string&, const std::u16string&, int) override { return 1; }
    int SaveResult(const std::u16string&, int, const std::u16string&, const tagECGResult& result, int) override
    {
        diagnoses.emplace_back(result.Diagnosis, std::size_t(result.DiagnosisLength));
        features.emplace_back(result.Feature, std::size_t(result.FeatureLength));
        return 0;
    }
    int GetResult(const std::u16string&, tagECGResult&) override { return 1; }
    int SaveFile(const std::u16string&, int, const std::u16string&) override { return 1; }
    int GetFileList(const std::u16string&, std::vector<tagFileList>&) override { return 1; }
    int GetFile(int, int, int, const std::u16string&, std::u16string&) override { return 1; }
    int UpdateFile(const std::u16string&, int, const std::u16string&) override { return 1; }
    int SaveLocalConclusion(const std::u16string&, const tagECGResult&) override { return 0; }
    void LogInfo(const std::string& line) override { log.push_back(line); }
};

template <std::size_t N>
void SetField(char16_t (&field)[N], std::u16string_view text)
{
    std::memset(field, 0, sizeof field);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

char16_t* NewText(std::u16string_view text, uint32_t units)
{
    auto* buffer = reinterpret_cast<char16_t*>(AllocRecordSamples(units));
    std::fill_n(buffer, units, u'\0');
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), units - 1), buffer);
    return buffer;
}

// The current case as the acquisition leaves a VCG examination: 15 leads (the twelve and Frank
// X, Y, Z) of s0010_re at 1000 Hz, 2000 counts per mV.
bool MakeVcgCase(CItCaseRecord& record)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    const fs::path hea = fs::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea";
    if (!wfdb::ReadSignals(hea, &header, &signals, &error) || signals.size() < 15) {
        ADD_FAILURE() << error;
        return false;
    }
    const int n = static_cast<int>(std::min<std::size_t>(signals[0].size(), 30000));
    record.FreeBuffers();
    record.Reset();
    record.Header.RecordType = EcgRecordType_Vcg;
    record.Wave.Resolution = 2000;
    record.Wave.SampleRate = 1000;
    record.Wave.LeadSet = 1;  // 15 leads
    record.Wave.SampleCount = n;
    record.Wave.Samples = AllocRecordSamples(static_cast<uint32_t>(15 * n));
    for (int lead = 0; lead < 15; ++lead)
        for (int i = 0; i < n; ++i)
            record.Wave.Samples[lead * n + i] =
                static_cast<int16_t>(std::clamp(signals[lead][i] - header.signals[lead].baseline, -32768, 32767));
    SetField(record.Check.ApplicationId, u"V5");
    SetField(record.Check.PatientNo, u"20261219090000");
    record.Check.CheckItem = static_cast<uint8_t>(EcgRecordType_Vcg);
    record.Check.State = 3;
    record.Result.Feature = NewText(u"Sinus rhythm", kEcgFeatureCapacity);
    record.Result.FeatureLength = 12;
    record.Result.Diagnosis = NewText(u"Normal", kEcgDiagnosisCapacity);
    record.Result.DiagnosisLength = 6;
    return record.Codec != nullptr;
}

}  // namespace

TEST(VcgThroughTheWorkstation, ATypeFiveCaseOpensTheDialogOnTmpVcgAndTheSavedTextsAreSent)
{
    VcgBridgeRequests requests;
    SetCaseRequests(&requests);
    CLoginUser::GetInstance().m_user.RealName = u"Dr Vector";
    CSystemSet::GetInstance().Language = 0;
    CItMgrFiles& files = CItMgrFiles::GetInstance();
    ASSERT_TRUE(MakeVcgCase(files.CurrentCase())) << "EcgSignal beside the program";
    const fs::path tmp = GetFolders().data / "Tmp.vcg";
    fs::remove(tmp);
    platform::ui::SetMessageBoxHook([](const platform::ui::MessageBoxRequest&) { return platform::ui::IDNO; });

    bool shown = false;
    QTimer::singleShot(0, [&] {
        QDialog* d = FindDialog("VelmoraVcgEx");
        ASSERT_NE(d, nullptr) << "the VCG dialog did not open";
        shown = true;
        EXPECT_TRUE(fs::exists(tmp));
        // The loops and the complex wave show the record's beat.
        QWidget* loop = Control<QWidget>(d, 2000);
        ASSERT_NE(loop, nullptr);
        EXPECT_TRUE(loop->isVisible());
        EXPECT_TRUE(Control<QWidget>(d, 2500)->isVisible());
        QTimer::singleShot(0, [] { plugintest::AppendToConclusion(QStringLiteral(" VCG"), true); });
        Press(d, 4003);
        Press(d, 4029);
    });
    // The program's own bridge: the plug-in loaded by name from the program folder.
    EXPECT_EQ(files.OpenCase(1, nullptr), 0);
    platform::ui::SetMessageBoxHook({});
    SetCaseRequests(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(requests.log.empty()) << (requests.log.empty() ? "" : requests.log[0]);
    ASSERT_EQ(requests.diagnoses.size(), 1u);
    EXPECT_EQ(requests.diagnoses[0], u"Normal VCG");
    EXPECT_EQ(requests.features[0], u"Sinus rhythm");
}
