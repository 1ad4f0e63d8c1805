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

#include <AbpDayCase.h>
#include <LongTermTestLanguage.h>
#include <RecordingPaintDevice.h>

#include <gtest/gtest.h>

#include <platform/Ini.h>
#include <platform/Text.h>

#include <QFontMetricsF>
#include <QString>

#include <string>

#include <algorithm>
#include <cmath>
#include <filesystem>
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

// A case of given readings, opened as the module entry and the review open a recording: its
// recorder file (and an empty case data file) written into a fresh folder, opened with the
// recorder's fields and converted into readings and a result file. The test's analysis settings
// are kept (the recorder's day and night starts are theirs).
class AbpOpenCase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(holtertest::UseShippedLanguage(0)); }
    void SetUp() override
    {
        CEnvSingleton::Instance()->SetCfgABPAna(SAbpAnalysisArgu{});
        CEnvSingleton::Instance()->SetCfgABPSys(SAbpSystemSetting{});
        Open(9, 35, 86400, {});
    }
    void TearDown() override
    {
        CAbpDataMgr::GetInstance()->ReleaseData();
        for (const std::filesystem::path& folder : Folders()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
        Folders().clear();
    }

    // A case starting at hh:mm on 2026-05-12, `length` seconds long, with these readings.
    static void Open(int hour, int minute, int length, const std::vector<SAbpBpInfo>& readings)
    {
        const std::filesystem::path folder = abpday::NewAbpCaseFolder("opencase");
        ASSERT_FALSE(folder.empty()) << "the tests run with a private data folder";
        Folders().push_back(folder);
        const SAbpAnalysisArgu settings = Settings();
        abpday::AbpRecorderHeader header;
        header.name = platform::Utf8ToLegacy("张三");
        header.sex = '0';
        header.number = "A-17";
        header.hour = hour;
        header.minute = minute;
        const bool lengthFits = length >= 0 && length / 3600 <= 127;
        header.lengthHours = lengthFits ? length / 3600 : 0;
        header.lengthMinutes = lengthFits ? length % 3600 / 60 : 0;
        header.lengthSeconds = lengthFits ? length % 60 : 0;
        header.dayStartMinute = settings.DayTimeStart / 60;
        header.nightStartMinute = settings.NightTimeStart / 60;
        std::vector<abpday::AbpDayMeasure> measures;
        for (const SAbpBpInfo& r : readings) {
            abpday::AbpDayMeasure m;
            m.hour = r.hour;
            m.minute = r.minute;
            m.sys = r.sys;
            m.map = r.map;
            m.dia = r.dia;
            m.rate = r.heartRate;
            m.code = r.status;
            m.base = std::clamp<int>(std::min({r.sys, r.map, r.dia}), 0, 255);
            m.sysAt = r.sysIndex;
            m.mapAt = r.mapIndex;
            m.diaAt = r.diaIndex;
            m.printMark = r.printMark;
            m.exclusion = r.exclusion;
            for (int v : {m.sys, m.map, m.dia})
                EXPECT_TRUE(v >= 0 && v - m.base <= 255) << "a pressure the recorder file cannot hold: " << v;
            for (int v : {m.rate, m.hour, m.minute, m.code, m.printMark, m.exclusion})
                EXPECT_TRUE(v >= 0 && v <= 255) << "a value the recorder file cannot hold: " << v;
            measures.push_back(m);
        }
        abpday::WriteAbpRecorderFile(folder / "case.rep", header, measures);
        abpday::WriteAbpFileBytes(folder / "case.abp", std::string());
        SDiagnosisInfo info;
        info.Record.DataFilePath = (folder / "case.abp").string();
        CAbpDataMgr* mgr = CAbpDataMgr::GetInstance();
        ASSERT_EQ(mgr->OpenCase(info, CAbpDataMgr::kAbpCaseFromRecorder), 1);
        ASSERT_EQ(mgr->ReadResult(), 0);
        SetSettings(settings);
        if (!lengthFits) {
            SDiagnosisInfo opened = CaseRecord();
            opened.Record.TimeLenth = length;
            SetCase(opened);
        }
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

private:
    static std::vector<std::filesystem::path>& Folders()
    {
        static std::vector<std::filesystem::path> folders;
        return folders;
    }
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
