// The open ABP case of the painter and printer tests, as the review has it: a case record made
// current in CPatientManager (start, length, patient), readings in the data manager, the analysis
// and system settings of CEnvSingleton, and the shipped language file (texts of the module's own
// string table).
#pragma once

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/OleDateTime.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>

#include <LongTermTestLanguage.h>
#include <RecordingPaintDevice.h>

#include <gtest/gtest.h>

#include <platform/Ini.h>

#include <QFontMetricsF>
#include <QString>

#include <string>

#include <algorithm>
#include <cmath>
#include <vector>

namespace abpreviewtest {

inline SAbpBpInfo Reading(int hour, int minute, int sys, int dia = 80, int map = 95, int rate = 70, int status = 0,
                          int exclusion = 0)
{
    SAbpBpInfo r;
    r.hour = static_cast<int16_t>(hour);
    r.minute = static_cast<int16_t>(minute);
    r.sys = static_cast<int16_t>(sys);
    r.dia = static_cast<int16_t>(dia);
    r.map = static_cast<int16_t>(map);
    r.heartRate = static_cast<int16_t>(rate);
    r.status = static_cast<int16_t>(status);
    r.exclusion = static_cast<int16_t>(exclusion);
    return r;
}

class AbpOpenCase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(holtertest::UseShippedLanguage(0)); }
    void SetUp() override
    {
        CEnvSingleton::Instance()->SetCfgABPAna(SAbpAnalysisArgu{});
        CEnvSingleton::Instance()->SetCfgABPSys(SAbpSystemSetting{});
        Open(9, 35, 86400, {});
    }
    void TearDown() override { CAbpDataMgr::GetInstance()->ReleaseData(); }

    // A case starting at hh:mm on 2026-05-12, `length` seconds long, with these readings.
    static void Open(int hour, int minute, int length, const std::vector<SAbpBpInfo>& readings)
    {
        SDiagnosisInfo info;
        info.Patient.Name = "张三";
        info.PatientNo = "A-17";
        info.Record.BeginRecordTime =
            CVelmoraDateTime::OleTimeConvertToVelmoraTime(COleDateTime(2026, 5, 12, hour, minute, 0));
        info.Record.TimeLenth = length;
        info.Record.MeasureCount = static_cast<int16_t>(readings.size());
        CAbpDataMgr::GetInstance()->OpenCase(info, CAbpDataMgr::kAbpCaseAsGiven);
        CAbpDataMgr::GetInstance()->ReleaseData();
        CAbpDataMgr::GetInstance()->SetAbpBpInfo(readings);
    }
    static SDiagnosisInfo CaseRecord()
    {
        SDiagnosisInfo info;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
        return info;
    }
    static void SetCase(const SDiagnosisInfo& info) { CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info); }
    static SAbpAnalysisArgu Settings()
    {
        SAbpAnalysisArgu a;
        CEnvSingleton::Instance()->GetCfgABPAna(a);
        return a;
    }
    static void SetSettings(const SAbpAnalysisArgu& a) { CEnvSingleton::Instance()->SetCfgABPAna(a); }
};

// The text `id` of the module's string table in the shipped language file; a test that asks for
// a text the file lacks fails, so that a blank text cannot pass for the right one.
inline QString ShippedAbpText(unsigned id)
{
    const QString text = QString::fromStdString(
        platform::IniGetString(CLanguageLocale::FileName(), "LibString", "IDS" + std::to_string(id), ""));
    if (text.isEmpty())
        ADD_FAILURE() << "the language file " << CLanguageLocale::FileName() << " has no text " << id;
    return text;
}

// In the text sweep (another language's shipped file) the pages are drawn, so that every text
// they look up is checked, but the checks of this system's own Chinese texts are left out.
#define ABP_CHINESE_CHECKS_ONLY()                                                      \
    do {                                                                               \
        if (holtertest::TextSweepLanguage() >= 0)                                      \
            GTEST_SKIP() << "the checks compare the Chinese texts";                    \
    } while (false)

// The texts drawn, in drawing order: a text drawn in runs of different fonts (Latin and Chinese)
// is joined again from the runs that continue one another on one baseline.
inline std::vector<RecordedOp> DrawnTexts(const RecordingPaintDevice& device)
{
    std::vector<RecordedOp> texts;
    double end = 0;
    for (const RecordedOp& op : device.Ops()) {
        if (op.kind != RecordedOp::Text)
            continue;
        const double advance = QFontMetricsF(op.font, const_cast<RecordingPaintDevice*>(&device)).horizontalAdvance(op.text);
        if (!texts.empty() && texts.back().at.y() == op.at.y() && std::abs(op.at.x() - end) < 1.5) {
            texts.back().text += op.text;
        } else {
            texts.push_back(op);
        }
        end = op.at.x() + advance;
    }
    return texts;
}

inline QStringList RecordedTexts(const RecordingPaintDevice& device)
{
    QStringList texts;
    for (const RecordedOp& op : DrawnTexts(device))
        texts << op.text;
    return texts;
}

// The first drawn text containing `part` (a copy; kind Rect with an empty text when none).
inline RecordedOp FindDrawn(const RecordingPaintDevice& device, const QString& part)
{
    for (const RecordedOp& op : DrawnTexts(device))
        if (op.text.contains(part))
            return op;
    return RecordedOp{};
}

}  // namespace abpreviewtest
