// The map tools' tests: a case store with examinations made from PTB s0010_re, offline on the
// real local database or online against the loopback consultation service, with message boxes
// and menus answered by the test.
#pragma once

#include "S0010Record.h"

#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>
#include <platform/Text.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>

#include <LoopbackConsultService.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace maptools_test {

namespace fs = std::filesystem;
using namespace workstation;

inline std::u16string U(const std::string& text) { return platform::Utf8ToUtf16(text); }

template <std::size_t N>
void SetField(char16_t (&field)[N], std::u16string_view text)
{
    std::memset(field, 0, sizeof field);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

template <std::size_t N>
std::string FieldText(const char16_t (&field)[N])
{
    return platform::Utf16ToUtf8(std::u16string(field, platform::FieldLength(field, N)));
}

inline std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keeps a picture of a window in build/artefacts/workstation/leadtools.
inline bool SavePng(QWidget& window, const QString& name)
{
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    return window.grab().toImage().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/")) + name);
}

// Message boxes and menus answered by the test; what they showed is kept.
struct KitAnswers {
    std::vector<platform::ui::MessageBoxRequest> boxes;
    std::vector<std::vector<platform::ui::MenuItem>> menus;
    int answer = platform::ui::IDYES;
    int choice = 0;
    KitAnswers()
    {
        platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& r) {
            boxes.push_back(r);
            return (r.type & 0xF) == platform::ui::MB_YESNO ? answer : platform::ui::IDOK;
        });
        platform::ui::SetMenuHook([this](const platform::ui::KitMenu& menu, const QPoint&) {
            menus.push_back(menu.Items());
            return choice;
        });
    }
    ~KitAnswers()
    {
        platform::ui::SetMessageBoxHook({});
        platform::ui::SetMenuHook({});
    }
};

// One examination of the store with its record file.
struct Exam {
    std::u16string id;
    fs::path file;
};

// The case store of a test: offline (local database file) or online (loopback service).
class CaseStore : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
        online = GetParam();
        session.m_online = online ? 1 : 0;
        if (online) {
            ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr) << "libEcgTeleconsult.so beside the test";
            service.EnableStore();
            CItServerCommunication::GetInstance().SetServerAddress(U("127.0.0.1:" + std::to_string(service.Port())));
        } else {
            ASSERT_NE(GetLocalStore(), nullptr) << "libLocalStore.so beside the test";
            ASSERT_EQ(GetLocalStore()->OpenDatabase(U(Path("local.db").string())), 0);
        }
        CSystemSet& set = CSystemSet::GetInstance();
        savedWork = set.DefaultWorkPath;
        fs::create_directories(Path("work"));
        set.DefaultWorkPath = Path("work").string();
        CLoginUser::GetInstance().m_user.UserId = 7;
        SetCaseRequests(&session);
        source = WriteS0010(Path(""));
        ASSERT_FALSE(source.empty()) << "record library beside the test";
    }
    void TearDown() override
    {
        SetCaseRequests(nullptr);
        CSystemSet::GetInstance().DefaultWorkPath = savedWork;
        session.m_online = 1;
    }

    fs::path Path(const char* name) const { return fs::path(folder.path().toStdString()) / name; }

    // Registers an examination of a patient and stores its record file (the s0010 case with the
    // examination's id and patient) as the examination's record.
    Exam AddExam(const std::u16string& first, const std::u16string& last, int sex, int ageYears, uint32_t state = 1)
    {
        tagECGCheckList check{};
        check.CheckItem = 0;
        check.State = state;
        // Acquired now (packed: date in the high half, time in the low half).
        const QDateTime now = QDateTime::currentDateTime();
        const QDate d = now.date();
        const QTime t = now.time();
        check.CollectTime = (uint64_t(d.year() * 65536 + d.month() * 256 + d.day()) << 32) |
                            uint64_t(t.hour() * 65536 + t.minute() * 256 + t.second());
        check.AdviceTime = check.CollectTime;
        SetField(check.PatientNo, u"P-" + first);
        tagECGPatient patient{};
        SetField(patient.FirstName, first);
        SetField(patient.LastName, last);
        patient.Sex = uint8_t(sex);
        patient.Age = uint32_t(ageYears * 365);
        const tagDeviceSet none{};
        Exam exam;
        exam.id = session.AddCheck(check, patient, none, 0xFFFFFFFFu);
        EXPECT_FALSE(exam.id.empty());
        CItCaseRecord record;
        EXPECT_EQ(record.LoadFile(source), kCaseOk);
        record.Patient = patient;
        record.Check = check;
        SetField(record.Check.ApplicationId, exam.id);
        exam.file = record.GetFilePath();
        EXPECT_FALSE(exam.file.empty());
        EXPECT_EQ(record.SaveFile(exam.file), kCaseOk);
        EXPECT_EQ(session.SaveFile(exam.id, 1, exam.file.u16string()), kRequestOk);
        return exam;
    }

    bool online = false;
    QTemporaryDir folder;
    teleconsult::testing::LoopbackConsultService service;
    CItSession& session = CItSession::GetInstance();
    std::string savedWork;
    fs::path source;
};

}  // namespace maptools_test
