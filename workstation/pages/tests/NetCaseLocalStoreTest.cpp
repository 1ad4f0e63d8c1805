// The network-case page on the session of an offline login: its queries go to a real local case
// database (the LocalStore library beside the test), whose filters the search panel's name and
// date range reach.
#include <WorkstationPages/NetCasePage.h>

#include "NetCaseFakes.h"

#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>

#include <ISqliteDb.h>

#include <platform/Text.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace workstation::pages {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;

TEST(NetCasePageOffline, QueriesTheLocalDatabaseUnderTheLoginSessionWithTheSearchPanelsFilters)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    ASSERT_NE(GetLocalStore(), nullptr) << "libLocalStore.so beside the test";
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string;
    // afterwards it holds the name of the new folder.
    std::string pattern = (fs::temp_directory_path() / "netcase-db-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    ASSERT_EQ(GetLocalStore()->OpenDatabase(platform::Utf8ToUtf16((folder / "local.db").string())), 0);
    CItSession& session = CItSession::GetInstance();
    // The session is a singleton, so this setting outlives the test unless it is put back at the
    // end.
    session.m_online = 0;

    // Five examinations: two of 王五 (1 and 20 March) and three others in March.
    const struct {
        const char16_t* name;
        int day;
    } stored[] = {{u"王五", 1}, {u"王五", 20}, {u"赵六", 2}, {u"钱七", 10}, {u"孙八", 25}};
    for (const auto& s : stored) {
        tagECGCheckList checkList{};
        tagECGPatient patient{};
        test::Set(patient.FirstName, s.name);
        test::Set(checkList.PatientNo, s.name);
        // Both times get the same date.
        checkList.CollectTime = checkList.AdviceTime = test::Packed(2026, 3, s.day);
        checkList.State = 1;
        ASSERT_FALSE(session.AddCheck(checkList, patient, tagDeviceSet{}, 0xFFFFFFFF).empty());
    }

    ui::HostWindow host(QStringLiteral("LAYOUT:page_net_case"));
    host.Create();
    CNetCaseHandler page;  // the program's requests: the session
    // Registered before InitPage, which already runs the first query.
    host.AddEventHandler(&page);
    page.InitPage(host.Root());
    QTableWidget* list = ui::FindChildByName<QTableWidget>(host.Root(), QStringLiteral("patient_record_list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rowCount(), 5) << "the first query runs when the page is laid out";

    ui::FindChildByName<QLineEdit>(host.Root(), QStringLiteral("patient_name"))->setText(QStringLiteral("王五"));
    // Name and range are both needed to reach one row: the name alone matches 1 and 20 March, and
    // the range alone matches 10, 20 and 25 March. Only the examination of 王五 on 20 March passes
    // both.
    ui::FindChildByName<ECGDatePicker>(host.Root(), QStringLiteral("date_from"))->Calendar()->SetDate(2026, 3, 10, true);
    ui::FindChildByName<ECGDatePicker>(host.Root(), QStringLiteral("date_to"))->Calendar()->SetDate(2026, 3, 31, true);
    ui::FindChildByName<QAbstractButton>(host.Root(), QStringLiteral("btn_query"))->click();
    ASSERT_EQ(list->rowCount(), 1);
    // Column 3 shows the patient's name.
    EXPECT_EQ(list->item(0, 3)->text(), QStringLiteral("王五"));

    // The page is declared after the host and so destroyed before it; taking it out first keeps
    // the host from holding a pointer to a destroyed handler.
    host.RemoveEventHandler(&page);
    // Later tests in the same process find the session online again.
    session.m_online = 1;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace workstation::pages
