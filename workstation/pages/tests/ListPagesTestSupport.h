// What the list pages' tests share: a host standing in for the main window (the page's layout in
// a tab page, kit events handed to the page, message 0x484 noted), a back end of examinations
// (the loopback consultation service online, a local database file offline), message boxes
// noted and answered, and the queries a page sends.
#pragma once

#include "PagesTestSupport.h"
#include "PtbRecord.h"

#include <WorkstationPages/CaseListPage.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/CaseRequests.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationControls/ListPageBar.h>

#include <platform/Text.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <LoopbackConsultService.h>

#include <ArtefactPng.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace workstation::pages::test {

namespace ui = platform::ui;

// The main window's part: a tab page holding the page layout; kit events go to the page.
class PageHost : public ui::HostDialog {
public:
    PageHost() : ui::HostDialog(QStringLiteral("list_pages_test_host")) {}

    QWidget* Load(const QString& layoutName)
    {
        LoadHostLayout();
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        tab = new QWidget(this);
        box->addWidget(tab);
        ui::LoadLayoutInto(tab, layoutName);
        resize(1200, 700);
        return tab;
    }
    bool OnEvent(const ui::KitEvent& event) override { return forward && forward(event); }
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t, intptr_t& result) override
    {
        if (message != 0x484)
            return false;
        navigation.push_back(wParam ? QString::fromUtf16(reinterpret_cast<const char16_t*>(wParam)) : QString());
        result = 1;
        return true;
    }
    void Grab(const QString& name)
    {
        show();
        QApplication::processEvents();
        const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
        QDir().mkpath(dir);
        artefact::SavePng(grab().toImage(), dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QWidget* tab = nullptr;
    std::function<bool(const ui::KitEvent&)> forward;
    std::vector<QString> navigation;
};

// Message boxes: noted, answered with `answer` (Yes/No boxes) or OK.
struct Boxes {
    struct Box {
        QString text, caption;
        unsigned type;
    };
    std::vector<Box> shown;
    int answer = ui::IDYES;
    Boxes()
    {
        ui::SetMessageBoxHook([this](const ui::MessageBoxRequest& r) {
            shown.push_back({r.text, r.caption, r.type});
            return (r.type & 0xF) == ui::MB_YESNO ? answer : ui::IDOK;
        });
    }
    ~Boxes() { ui::SetMessageBoxHook({}); }
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;
};

inline void Click(QWidget* root, const char* name)
{
    auto* button = ui::FindChildByName<QAbstractButton>(root, QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

inline QString Cell(QTableWidget* list, int row, int column)
{
    QTableWidgetItem* item = list ? list->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

inline void CheckRow(QTableWidget* list, int row)
{
    list->item(row, 0)->setCheckState(Qt::Checked);
}

// Fires a paging-bar move as the bar does: the bar's current page, then its event.
inline void MoveBar(SListPageBar* bar, int eventId, int page)
{
    bar->currPage = page;
    ui::KitEvent event;
    event.id = eventId;
    event.index = page;
    ui::FireEvent(bar, event);
}

constexpr PackedDateTime Packed(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return (PackedDateTime(uint32_t(year << 16 | month << 8 | day)) << 32) | uint32_t(hour << 16 | minute << 8 | second);
}

inline QuerySystemTime Moment(int year, int month, int day, int hour = 10, int minute = 0, int second = 0)
{
    QuerySystemTime t{};
    t.Year = uint16_t(year);
    t.Month = uint16_t(month);
    t.Day = uint16_t(day);
    t.Hour = uint16_t(hour);
    t.Minute = uint16_t(minute);
    t.Second = uint16_t(second);
    return t;
}

// The back end of one test: online the loopback service's case store through the consultation
// client, offline a local database file; both through the one session the pages use.
class ListPagesBackend : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
        online = GetParam();
        CItSession& session = CItSession::GetInstance();
        savedOnline = session.m_online;
        session.m_online = online ? 1 : 0;
        if (online) {
            ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr) << "libEcgTeleconsult.so beside the test";
            service.EnableStore();
            CItServerCommunication::GetInstance().SetServerAddress(
                platform::Utf8ToUtf16("127.0.0.1:" + std::to_string(service.Port())));
        } else {
            ASSERT_NE(GetLocalStore(), nullptr) << "libLocalStore.so beside the test";
            ASSERT_EQ(GetLocalStore()->OpenDatabase(platform::Utf8ToUtf16(folder.filePath(QStringLiteral("local.db")).toStdString())), 0);
        }
        CSystemSet& settings = CSystemSet::GetInstance();
        savedWork = settings.DefaultWorkPath;
        QDir(folder.path()).mkpath(QStringLiteral("work"));
        settings.DefaultWorkPath = folder.filePath(QStringLiteral("work")).toStdString();
        ClearColumnWidthStore();
    }
    void TearDown() override
    {
        CItSession::GetInstance().m_online = savedOnline;
        CSystemSet::GetInstance().DefaultWorkPath = savedWork;
    }

    // Registers an examination of kind `checkItem`, requested at `adviceTime`; its id.
    std::u16string Register(const QString& name, int checkItem, PackedDateTime adviceTime, uint8_t sex = 1)
    {
        tagECGCheckList check{};
        check.CheckItem = static_cast<uint8_t>(checkItem);
        check.CollectTime = adviceTime;
        check.AdviceTime = adviceTime;
        SetField(check.PatientNo, name);
        tagECGPatient patient{};
        SetField(patient.FirstName, name);
        patient.Age = 40 * 365;
        patient.Sex = sex;
        const tagDeviceSet none{};
        const std::u16string id = CItSession::GetInstance().AddCheck(check, patient, none, 0xFFFFFFFFu);
        EXPECT_FALSE(id.empty()) << name.toStdString();
        return id;
    }
    // Registers `count` examinations "<prefix><n>" (n from 1), each a minute later than the one
    // before from 2024-01-10 08:00, so that the newest (highest n) lists first.
    void RegisterMany(const QString& prefix, int count, int checkItem, int firstNumber = 1)
    {
        for (int n = firstNumber; n < firstNumber + count; ++n)
            Register(prefix + QString::number(n), checkItem, Packed(2024, 1, 10, 8 + n / 60, n % 60));
    }

    // The bodies of the list queries the service received.
    std::vector<std::string> ListQueries() const
    {
        std::vector<std::string> bodies;
        for (const auto& request : service.Requests())
            if (request.operation == "GetApplicationList")
                bodies.push_back(request.body);
        return bodies;
    }

    bool online = true;
    int savedOnline = 1;
    std::string savedWork;
    QTemporaryDir folder;
    teleconsult::testing::LoopbackConsultService service;
};

// The back end for pages that open examinations: the case-file manager's requests go to the
// session; examinations are registered in a given state and may get a stored record.
class CasePagesBackend : public ListPagesBackend {
protected:
    void SetUp() override
    {
        ListPagesBackend::SetUp();
        SetCaseRequests(&CItSession::GetInstance());
    }
    void TearDown() override
    {
        SetCaseRequests(nullptr);
        ListPagesBackend::TearDown();
    }
    // Registers an examination of kind `checkItem` in `state`, requested on 2024-01-10 at
    // 08:<minute>; its id.
    std::u16string Add(const QString& name, int minute, uint32_t state = 1, int checkItem = 0, uint8_t sex = 2)
    {
        tagECGCheckList check{};
        check.CheckItem = uint8_t(checkItem);
        check.State = state;
        check.AdviceTime = check.CollectTime = Packed(2024, 1, 10, 8, minute);
        SetField(check.PatientNo, name);
        tagECGPatient patient{};
        SetField(patient.FirstName, name);
        patient.Age = 40 * 365;
        patient.Sex = sex;
        const std::u16string id = CItSession::GetInstance().AddCheck(check, patient, tagDeviceSet{}, 0xFFFFFFFFu);
        EXPECT_FALSE(id.empty()) << name.toStdString();
        return id;
    }
    // Gives an examination the stored record of PTB s0010_re; `complete` may set its result.
    void AttachPtbRecord(const std::u16string& id, const std::function<void(CItCaseRecord&)>& complete = {})
    {
        const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) /
                                           ("ptb" + std::to_string(++records) + ".ECG");
        ASSERT_NO_FATAL_FAILURE(WritePtbRecord(file, 0, complete));
        ASSERT_EQ(CItSession::GetInstance().SaveFile(id, EcgRecordType_Ecg, platform::Utf8ToUtf16(file.string())), 0);
    }
    int records = 0;
};

// Notes the conditions a page's query sends and runs them against the session.
struct QueryLog {
    std::vector<tagQueryConditon> conditions;
    CCaseListPage::QueryFunction Function()
    {
        return [this](const tagQueryConditon& condition, tagQueryResult& result) {
            conditions.push_back(condition);
            return CItSession::GetInstance().GetApplicationList(condition, result);
        };
    }
};

inline std::u16string Text(const char16_t* field, std::size_t n)
{
    std::size_t length = 0;
    while (length < n && field[length])
        ++length;
    return std::u16string(field, length);
}

// Whether the SOAP body carries the JSON member `name` with the value `value` (the JSON text
// travels inside the SOAP string, its quotes possibly escaped).
inline bool CarriesMember(const std::string& body, const std::string& name, const std::string& value)
{
    const std::string quote = "(?:\"|&quot;|&#34;)";
    const std::regex member(quote + name + quote + "\\s*:\\s*" + "(?:" + quote + ")?" + value + "(?:" + quote + "|\\s|,|\\})");
    return std::regex_search(body, member);
}

}  // namespace workstation::pages::test
