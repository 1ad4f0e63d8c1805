// The main window offscreen: reached by an offline login on an empty data folder, its twelve
// page tabs and the navigation tree, case tabs, caption menus, restart and exit, and the hand
// over of device records.
#include "DeviceSender.h"
#include "MainTestSupport.h"

#include <WorkstationShell/CaseListPages.h>
#include <WorkstationShell/DeviceIntakeHooks.h>
#include <WorkstationShell/DiagnosisPageObject.h>
#include <WorkstationShell/LoginDlg.h>
#include <WorkstationShell/MainDlg.h>
#include <WorkstationShell/RealWndHandler.h>

#include <WorkstationBackend/DevicePackets.h>
#include <WorkstationBackend/DeviceReceivers.h>
#include <WorkstationBackend/DeviceRecordMessage.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationControls/FlyWnd.h>
#include <WorkstationControls/TabCtrl.h>
#include <WorkstationControls/TreeCtrl.h>
#include <WorkstationPages/CaseListFrame.h>
#include <WorkstationPages/HospitalOrganization.h>
#include <WorkstationPages/StatisticPage.h>
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/EcgWavePanel.h>
#include <WorkstationReview/ReviewWindows.h>
#include <WorkstationReview/ToolDialogs.h>

#include <platform/ui/Application.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QComboBox>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTableWidget>
#include <QTreeWidget>

#include "S0010Record.h"

#include <platform/ui/Layout.h>
#include <platform/ui/Translator.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace workstation {
namespace {

namespace ui = platform::ui;
using maintest::Log;

// One message box as a test sees it. The hook in SetUp copies the text and caption by value,
// because the request it is handed is just a reference for the length of the call.
struct Box {
    QString text;
    QString caption;
};

// Fixture that replaces the window's contacts with the outside (boxes, menus, started programs,
// opened addresses, device records) by hooks that append to the vectors below. The hooks are
// process-wide statics capturing `this`, so what SetUp installs TearDown has to take out again. A
// test body builds a CMainDlg, drives it from inside Run and compares the vectors and the shared
// Log() afterwards.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        maintest::FreshHome();
        // The quit request outlives the window that made it: after the first test's loop
        // QuitRequested() is true and QuitCode() is 16. It is cleared here and in TearDown so that
        // one test's end does not carry over into the next run.
        ui::ResetQuitRequest();
        ui::AddResourceFolder(QString::fromUtf8(QUENTA_SHELL_TEST_KIT));
        // The address of a fixture member is handed over, so TearDown passes nullptr before the
        // member goes. The windows of a test are locals of its body and are gone by then.
        ui::SetRealWindowHandler(&realWindows);
        Log() = {};
        maintest::StandInDiagnosis::Count() = 0;
        maintest::RegisterStandInPages();
        ui::SetMessageBoxHook([this](const ui::MessageBoxRequest& request) {
            boxes.push_back({request.text, request.caption});
            return ui::IDOK;
        });
        // No menu is opened. The hook notes how many items the menu had and returns menuChoice as
        // if the user had picked that command, so a test sets menuChoice before it clicks the
        // menu's button.
        ui::SetMenuHook([this](const ui::KitMenu& menu, const QPoint&) {
            menus.push_back(static_cast<int>(menu.Items().size()));
            return menuChoice;
        });
        CMainDlg::SetProgramStarter([this](const std::filesystem::path& program, const std::vector<std::string>& args) {
            started.push_back({program, args});
            return 4242;
        });
        CMainDlg::SetAddressOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        // The bytes are copied out during the call, because the message behind `data` is freed
        // once the record has been handed over.
        CMainDlg::SetDeviceRecordReceiver([this](const uint8_t* data, uint32_t length) {
            records.emplace_back(data, data + length);
        });
    }
    void TearDown() override
    {
        // These setters hold lambdas that capture the fixture or a test's locals. Left in place
        // they would be called in the next test with references to objects that no longer exist.
        ui::SetMessageBoxHook({});
        ui::SetMenuHook({});
        CMainDlg::SetProgramStarter({});
        CMainDlg::SetAddressOpener({});
        CMainDlg::SetDeviceRecordReceiver({});
        // SetUp does not set this starter or the login's runner below; single tests do. They are
        // cleared here for whichever test ran, so such a test needs no clean-up of its own for
        // them.
        CMainDlg::SetDeviceInputStarter({});
        CLoginDlg::SetMainWindowRunner({});
        ClearPageFactories();
        ui::SetRealWindowHandler(nullptr);
        ui::ResetQuitRequest();
    }

    // Runs the window modally; `actions` run once its loop is going and must end it.
    static int Run(CMainDlg& window, std::function<void()> actions)
    {
        // The shot is queued before RunModal starts its loop and fires once that loop handles
        // events. RunModal blocks until the window ends, which is why `actions` has to finish with
        // ExitMainWindow or a click that closes the window.
        QTimer::singleShot(0, qApp, std::move(actions));
        return window.RunModal(nullptr);
    }
    static void Settle(int ms = 300)
    {
        // Waits in slices of 20 ms and handles events in between, so timers, repaints and deferred
        // deletions get their turn. The time is a lower bound: Settle(50) takes slices from 0, 20
        // and 40 ms and returns at about 60 ms.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) QTest::qWait(20);
    }
    // Runs the event loop until `done` holds (true) or a generous limit has passed (false).
    static bool WaitFor(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        // The condition is tested before the clock, so a state that already holds returns at once
        // without a wait, and one that comes true during the last slice still counts.
        while (!done()) {
            if (clock.elapsed() > 10000) return false;
            QTest::qWait(10);
        }
        return true;
    }
    static QStringList TabTexts(const ECGTabCtrl* tabs)
    {
        // Texts in strip order from left to right, as shown on the tabs. Comparing them with
        // TableTexts() therefore checks the number of tabs, their order and their translation
        // together.
        QStringList texts;
        for (int i = 0; i < tabs->TabCount(); ++i) texts << tabs->TabAt(i)->Text();
        return texts;
    }
    static QStringList TableTexts()
    {
        QStringList texts;
        // The captions in the interface language of the run (its translator is installed).
        for (const NavEntry& e : kNavTable) texts << platform::ui::Translate(QString::fromUtf16(e.text));
        return texts;
    }
    static QTreeWidgetItem* Leaf(CMainDlg& w, const QString& text)
    {
        // Compares the source text and not the one shown, so the Chinese literals of the tests
        // find their leaf under a translated interface as well. The search starts at the first
        // top-level item and looks at leaves, so a group with the same text is not taken.
        return ForEachNavLeaf(w.NavTree(), w.NavTree()->topLevelItem(0),
                              [&text](QTreeWidgetItem* item) { return platform::ui::SourceText(item) == text; });
    }
    // The name has to exist in the window's layout, since the result is used directly. click()
    // calls the connected slots before it returns, so a test can check the effect on the next
    // line.
    static void Click(CMainDlg& w, const char* name) { w.FindChildByName<QPushButton>(QString::fromLatin1(name))->click(); }
    static void CloseTab(ECGTabCtrl* tabs, int index)
    {
        // Goes through the tab's own close button, the way a user would. `index` is the position
        // in the strip and not the tab id, so closing one tab shifts the index of those to its
        // right.
        auto* button = qobject_cast<QAbstractButton*>(tabs->TabAt(index)->CloseButton());
        ASSERT_NE(button, nullptr);
        button->click();
    }

    CSouiRealWndHandler realWindows;
    std::vector<Box> boxes;
    std::vector<int> menus;
    // The command the menu hook answers with. It stays set until a test changes it, and the 0 it
    // starts with picks no entry.
    int menuChoice = 0;
    std::vector<std::pair<std::filesystem::path, std::vector<std::string>>> started;
    std::vector<std::string> opened;
    std::vector<std::vector<uint8_t>> records;
};

TEST_F(MainWindow, OfflineLoginOpensTwelveTabsAndClosingTheWindowEndsTheRun)
{
    // Puts the main window behind the login dialog: once a login succeeds, the dialog runs a
    // CMainDlg from within its own modal loop. The test thus gets two nested loops and no direct
    // pointer to the inner window.
    CMainDlg::InstallAsMainWindowRunner();
    int inputStarts = 0;
    CMainDlg::SetDeviceInputStarter([&](CMainDlg&) { ++inputStarts; });
    CLoginDlg login;
    CMainDlg* seen = nullptr;
    // Two shots are nested here. The outer one runs in the login's loop and fills in the fields;
    // it queues the inner one, which runs in the main window's loop and looks at that window.
    QTimer::singleShot(0, qApp, [&] {
        QTest::keyClicks(login.FindChildByName<QComboBox>("combo_username")->lineEdit(), "doctor");
        QTest::keyClicks(login.FindChildByName<QLineEdit>("edit_password"), "secret");
        login.FindChildByName<QCheckBox>("check_offline_login")->setChecked(true);
        // The main window runs inside the login; it is looked at once it shows.
        QTimer::singleShot(0, qApp, [&] {
            // The runner creates the window itself, so it is searched among the top-level widgets.
            // The visibility test keeps a window that has not been shown from being taken for it.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* main = dynamic_cast<CMainDlg*>(w); main && main->isVisible()) seen = main;
            }
            ASSERT_NE(seen, nullptr);
            CMainDlg& main = *seen;
            EXPECT_FALSE(login.isVisible());
            EXPECT_GE(main.width(), 910);
            EXPECT_GE(main.height(), 610);
            ASSERT_NE(main.TabStrip(), nullptr);
            EXPECT_EQ(TabTexts(main.TabStrip()), TableTexts());
            for (int i = 0; i < main.NavTree()->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = main.NavTree()->topLevelItem(i);
                if (item->childCount() > 0) {
                    EXPECT_TRUE(item->isExpanded()) << item->text(0).toStdString();
                }
            }
            auto* panel = main.FindChildByName<SFlyWnd>("NavWindow");
            ASSERT_NE(panel, nullptr);
            // State 1 is the tucked-in position and state 0, set further down, the slid-out one.
            // The panel moves over some time, so its geometry is read only after HasArrived().
            EXPECT_EQ(panel->FlyState(), 1);
            EXPECT_TRUE(WaitFor([panel] { return panel->HasArrived(); }));
            // QRect::right() is left + width - 1, so adding 1 gives the outer edge. An edge at 10
            // leaves the pixel columns 0 to 9 in view.
            EXPECT_EQ(panel->geometry().right() + 1, 10);  // only the toggle strip in view
            main.TabStrip()->SetCurSel(0, true);
            Settle(300);
            maintest::SaveGrab(&main, QStringLiteral("main_window"));
            panel->SetFlyState(0);  // the navigation panel slid out, for the grab
            EXPECT_TRUE(WaitFor([panel] { return panel->HasArrived(); }));
            EXPECT_EQ(panel->geometry().left(), 0);
            maintest::SaveGrab(&main, QStringLiteral("main_window_navigation"));
            Click(main, "btn_close");
        });
        // This key press has to come after the inner shot is queued. The login runs the main
        // window while it handles Return, so keyClick does not come back until btn_close has ended
        // that window.
        QTest::keyClick(login.FindChildByName<QLineEdit>("edit_password"), Qt::Key_Return);
    });
    const int code = login.RunModal(nullptr);
    // The main window's end reaches the login as well: its loop returns the same 16 that is stored
    // as the quit code.
    EXPECT_EQ(code, 16);
    EXPECT_TRUE(ui::QuitRequested());
    EXPECT_EQ(ui::QuitCode(), 16);
    EXPECT_EQ(inputStarts, 1);
    ASSERT_NE(seen, nullptr);  // the window is gone by now; the pointer is only compared

    // Pages bound in the set-up order, each to its own tab's window; widths stored at the end.
    const std::vector<std::string> binding(Log().calls.begin(), Log().calls.begin() + 13);
    // Thirteen entries: ten InitPage calls, then the diagnosis page, then the settings page in two
    // steps, its host window first and Build after it. The range above copies exactly that many
    // calls and leaves out what later events added.
    EXPECT_EQ(binding, (std::vector<std::string>{
                           "net:InitPage", "consult:InitPage", "fast:InitPage", "followup:InitPage",
                           "favourite:InitPage", "general:InitPage", "holter:InitPage", "data:InitPage",
                           "appointment:InitPage", "stat:InitPage", "diag#1:BindPageWindows",
                           "settings:SetHostWindow:page_system_setting", "settings:Build"}));
    std::vector<std::string> widths;
    for (const auto& c : Log().calls) {
        if (c.find(":SaveColumnWidths") != std::string::npos) widths.push_back(c);
    }
    // Nine pages store widths, the case lists, in the order in which they were bound. The
    // statistics, diagnosis and settings pages are bound too but log no such call.
    EXPECT_EQ(widths.size(), 9u);
    EXPECT_EQ(widths.front(), "net:SaveColumnWidths");
    EXPECT_EQ(widths.back(), "appointment:SaveColumnWidths");
    EXPECT_TRUE(started.empty());
}

// Walks through what choosing an item of the tree can do: a leaf without a page shows a box, a
// group is ignored, a leaf with a tab selects it, and a leaf whose tab was closed builds a new
// one.
TEST_F(MainWindow, NavigationLeavesGroupsAndClosedTabs)
{
    CMainDlg main;
    Run(main, [&] {
        ECGTabCtrl* tabs = main.TabStrip();
        ECGTreeCtrl* tree = main.NavTree();
        ASSERT_NE(tabs, nullptr);
        ASSERT_NE(tree, nullptr);
        const QWidget* firstNetPage = tabs->GetPageWindow(main.NavTabId(0));
        ASSERT_NE(firstNetPage, nullptr);

        // 动态血压 has no page: a box with its text, no tab.
        tree->setCurrentItem(Leaf(main, QStringLiteral("动态血压")));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("动态血压"));
        EXPECT_EQ(boxes[0].caption, QStringLiteral("treectrl"));
        EXPECT_EQ(tabs->TabCount(), 12);

        // A group does nothing.
        const int current = tabs->GetCurSel();
        tree->setCurrentItem(tree->topLevelItem(0));
        EXPECT_EQ(tabs->GetCurSel(), current);
        EXPECT_EQ(tabs->TabCount(), 12);
        EXPECT_EQ(boxes.size(), 1u);

        // A leaf with a tab brings it forward.
        tree->setCurrentItem(Leaf(main, QStringLiteral("快速病历")));
        EXPECT_EQ(tabs->GetCurSel(), 2);

        // Closing 网络病历: its page object is offered no events and stored its widths while its
        // list existed; choosing the leaf again builds a new tab and binds the page to it.
        tree->setCurrentItem(Leaf(main, QStringLiteral("网络病历")));
        CloseTab(tabs, 0);
        EXPECT_EQ(tabs->TabCount(), 11);
        // 0 means "no tab". It is kept in two places, the window's own table and the leaf's
        // kNavTabIdRole, and both must be reset on closing so that the leaf does not refer to a
        // tab that is gone.
        EXPECT_EQ(main.NavTabId(0), 0);
        EXPECT_EQ(Leaf(main, QStringLiteral("网络病历"))->data(0, kNavTabIdRole).toInt(), 0);
        EXPECT_EQ(Log().With("net:SaveColumnWidths").size(), 1u);
        Log().consumeFor = 77;
        ui::KitEvent probe;
        probe.id = 12345;
        probe.code = 77;
        EXPECT_TRUE(main.DispatchEvent(probe));
        EXPECT_TRUE(Log().With("net:ProcessEvent").empty());
        EXPECT_EQ(Log().With("consult:ProcessEvent").size(), 1u);  // the next page in order
        Settle(50);  // the closed tab's windows go from the event loop

        tree->setCurrentItem(Leaf(main, QStringLiteral("网络病历")));  // a real click reaches it again
        EXPECT_EQ(tabs->TabCount(), 12);
        EXPECT_EQ(tabs->TabAt(11)->Text(), platform::ui::Translate(QStringLiteral("网络病历")));
        EXPECT_EQ(tabs->GetCurSel(), 11);
        EXPECT_GT(main.NavTabId(0), 0);
        EXPECT_EQ(Log().With("net:InitPage").size(), 2u);
        // The page must be bound to the window of the new tab. A binding left from the closed tab
        // would show up here as another window.
        EXPECT_EQ(Log().boundWindows.back().data(), tabs->GetPageWindow(main.NavTabId(0)));
        EXPECT_TRUE(tabs->GetPageWindow(main.NavTabId(0))->isVisible());
        EXPECT_TRUE(main.DispatchEvent(probe));
        EXPECT_EQ(Log().With("net:ProcessEvent").size(), 1u);

        // 系统设置 again: the settings page gets the new tab's page_system_setting and shows.
        const int settingsIndex = 10;  // 网络病历 now comes last
        // The net tab was closed at index 0 and added again at the end, so the settings tab moved
        // from index 11 to 10. The text is asserted first because the tab is closed by index.
        ASSERT_EQ(tabs->TabAt(settingsIndex)->Text(), platform::ui::Translate(QStringLiteral("系统设置")));
        // Taken while the tab still exists and used later just for comparing addresses; the widget
        // itself is gone after the Settle below.
        QWidget* oldHost = ui::FindChildByName(tabs->TabAt(settingsIndex)->PageWindow(), "page_system_setting");
        CloseTab(tabs, settingsIndex);
        Settle(50);
        Log().calls.clear();
        Log().boundWindows.clear();
        tree->setCurrentItem(Leaf(main, QStringLiteral("系统设置")));
        // Compared with the set-up at window start, choosing the leaf adds a Show call after
        // Build, since the user expects to see the page at once. The log was cleared above so that
        // the whole sequence can be compared.
        EXPECT_EQ(Log().calls, (std::vector<std::string>{"settings:SetHostWindow:page_system_setting",
                                                         "settings:Build", "settings:Show"}));
        ASSERT_EQ(Log().boundWindows.size(), 1u);
        EXPECT_NE(Log().boundWindows[0].data(), oldHost);
        EXPECT_TRUE(tabs->GetPageWindow(main.NavTabId(kNavSettings))->isAncestorOf(Log().boundWindows[0]));
        main.ExitMainWindow();
    });
}

TEST_F(MainWindow, SelectMessageClosingRulesAndNewTabs)
{
    CMainDlg main;
    Run(main, [&] {
        ECGTabCtrl* tabs = main.TabStrip();
        ASSERT_NE(tabs, nullptr);
        // 0x484 with 诊断分析: the leaf (not its group) and its tab.
        const std::u16string text = u"诊断分析";
        // The message carries a bare pointer to the UTF-16 text. SendWindowMessage returns after
        // the window has handled it, so a local string lives long enough; a posted message would
        // need a text that outlasts this function.
        ui::SendWindowMessage(&main, kMsgSelectNavItem, reinterpret_cast<uintptr_t>(text.c_str()), 0);
        QTreeWidgetItem* item = main.NavTree()->currentItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->childCount(), 0);
        ASSERT_NE(item->parent(), nullptr);
        EXPECT_EQ(tabs->GetCurSel(), kNavDiagnosis);
        // An unknown text and a null text are consumed and change nothing.
        const std::u16string unknown = u"不存在";
        EXPECT_EQ(ui::SendWindowMessage(&main, kMsgSelectNavItem, reinterpret_cast<uintptr_t>(unknown.c_str()), 0), 0);
        ui::SendWindowMessage(&main, kMsgSelectNavItem, 0, 0);
        EXPECT_EQ(tabs->GetCurSel(), kNavDiagnosis);

        // Closing the current first tab selects the second; another current tab the one before.
        struct Case {
            int select;
            QString expected;
        };
        // The indexes refer to the strip as the previous case left it. Closing 0 selects 会诊病历, now
        // first. Index 3 is then the favourites tab, and closing it selects index 2, 随访病历. Index 1
        // is then 快速病历, and closing it goes back to index 0, 会诊病历.
        const Case cases[] = {{0, QStringLiteral("会诊病历")}, {3, QStringLiteral("随访病历")}, {1, QStringLiteral("会诊病历")}};
        for (const Case& c : cases) {
            tabs->SetCurSel(c.select, true);
            const QString closing = tabs->TabAt(c.select)->Text();
            CloseTab(tabs, c.select);
            ASSERT_NE(tabs->CurrentTab(), nullptr) << closing.toStdString();
            EXPECT_EQ(tabs->CurrentTab()->Text(), platform::ui::Translate(c.expected)) << closing.toStdString();
        }
        // Closing a tab that is not current keeps the selection.
        const QString current = tabs->CurrentTab()->Text();
        // The last loop step left index 0 current, so the tab at the end is certainly another one.
        CloseTab(tabs, tabs->TabCount() - 1);
        EXPECT_EQ(tabs->CurrentTab()->Text(), current);

        // The new-tab button: an empty tab named "new tab", selected.
        tabs->InsertItem();
        EXPECT_EQ(tabs->TabAt(tabs->TabCount() - 1)->Text(), QStringLiteral("new tab"));
        EXPECT_EQ(tabs->GetCurSel(), tabs->TabCount() - 1);
        main.ExitMainWindow();
    });
}

TEST_F(MainWindow, CaseTabsHaveTheirOwnDiagnosisPagesAndShareTheWaveWindow)
{
    // The factory of a shared class is meant to run once, and the handler then gives the same
    // widget to each tab that needs it. A plain named widget is enough here, since the test just
    // follows where that one pointer is parented.
    realWindows.RegisterSharedClass(kWndClassDrawWave, [](ui::RealWindowElement&) {
        auto* wave = new QWidget;
        wave->setObjectName(QStringLiteral("shared_wave"));
        return wave;
    });
    {
        CMainDlg main;
        Run(main, [&] {
            ECGTabCtrl* tabs = main.TabStrip();
            QWidget* wave = realWindows.SharedWindow(kWndClassDrawWave);
            ASSERT_NE(wave, nullptr);
            // The diagnosis tab already has the page diag#1, so this first case tab gets diag#2
            // and the next one diag#3.
            const int first = main.OpenCaseTab(QStringLiteral("张三"), QStringLiteral("/cases/a.ecg"));
            EXPECT_EQ(tabs->CurrentTab()->Id(), first);
            EXPECT_TRUE(tabs->GetPageWindow(first)->isVisible());
            const int second = main.OpenCaseTab(QStringLiteral("李四"), QStringLiteral("/cases/b.ecg"));
            EXPECT_EQ(main.CaseTabCount(), 2);
            EXPECT_EQ(realWindows.SharedWindow(kWndClassDrawWave), wave);
            // A widget has one parent, so opening the second tab takes the wave window away from
            // the first. The handler still reports the same pointer.
            EXPECT_TRUE(tabs->GetPageWindow(second)->isAncestorOf(wave));
            EXPECT_EQ(Log().With("diag#2").size(), 2u);
            EXPECT_EQ(Log().With("diag#2:OpenCaseWave:/cases/a.ecg").size(), 1u);
            EXPECT_EQ(Log().With("diag#3:OpenCaseWave:/cases/b.ecg").size(), 1u);

            // Events from inside a case tab reach its page through the host's handlers.
            QPushButton* tool = ui::FindChildByName<QPushButton>(tabs->GetPageWindow(first), "Tool_Btn_Requisition");
            ASSERT_NE(tool, nullptr);
            tool->click();
            EXPECT_EQ(Log().With("diag#2:ProcessEvent:Tool_Btn_Requisition").size(), 1u);

            // A case tab opened while another is current can still be closed (its page goes);
            // the wave window stays with the diagnosis pages still open.
            CloseTab(tabs, tabs->GetCurSel());
            // The page object goes at the moment the tab is closed, before any event is handled.
            // The tab's widgets follow from the event loop, which is what the Settle below allows
            // for.
            EXPECT_EQ(Log().With("diag#3:destroyed").size(), 1u);
            EXPECT_EQ(main.CaseTabCount(), 1);
            Settle(50);
            // Checked after the closed tab's widgets are gone. Had the wave window still been a
            // child of that tab, it would have been deleted with it; a non-null parent shows that
            // it was moved to a page still open.
            ASSERT_EQ(realWindows.SharedWindow(kWndClassDrawWave), wave);
            EXPECT_NE(wave->parentWidget(), nullptr);
            // A third page still gets it.
            const int third = main.OpenCaseTab(QStringLiteral("王五"), QStringLiteral("/cases/c.ecg"));
            EXPECT_TRUE(tabs->GetPageWindow(third)->isAncestorOf(wave));

            // Window messages the main window leaves go on to the diagnosis page.
            EXPECT_EQ(ui::SendWindowMessage(&main, 0xBD8, 1, 2), 7);
            // 0xBD8 is 3032 in decimal, the form in which the log writes it. The 7 above is the
            // result that comes back to the sender through the main window.
            EXPECT_EQ(Log().With("diag#1:Message:3032").size(), 1u);
            main.ExitMainWindow();
        });
        EXPECT_TRUE(Log().With("diag#4:destroyed").empty());  // lives until the window goes
    }
    // ExitMainWindow ends the loop but destroys no page. The objects go with the window at the end
    // of the block above, which is why the counts are taken after it.
    EXPECT_EQ(Log().With("diag#4:destroyed").size(), 1u);
    EXPECT_EQ(Log().With("diag#2:destroyed").size(), 1u);
    EXPECT_EQ(Log().With("diag#1:destroyed").size(), 1u);
}

TEST_F(MainWindow, CaptionButtonsAndMenus)
{
    CSystemSet::GetInstance().WriteIniString("System", "WebSite", "https://example.invalid/quenta");
    CMainDlg main;
    Run(main, [&] {
        // Colours: the same twice applies then removes; another while one is applied removes it.
        struct Step {
            int command;
            uint32_t colour;
        };
        // Traced from no colour: 221 applies 0x0000FF and a second 221 removes it; 223 applies
        // 0xFF0000 and 222 removes it without applying its own. After 225 and 227 nothing is
        // applied, and 226 leaves it at 0; 226 also gives 0 while the colour of 224 is on.
        const Step steps[] = {{221, 0x0000FF}, {221, 0}, {223, 0xFF0000}, {222, 0}, {225, 0xFFFFFF}, {227, 0},
                              {226, 0}, {224, 0x00FFFF}, {226, 0}};
        for (const Step& s : steps) {
            menuChoice = s.command;
            Click(main, "menu_option");
            EXPECT_EQ(main.Colorize(), s.colour) << s.command;
        }
        EXPECT_EQ(menus.size(), std::size(steps));

        // Help entries: boxes with the entry's text under "帮助"; 102 opens the configured page.
        boxes.clear();
        // These three entries each show a box and open no page. The list of boxes was emptied
        // before, so the indexes below follow the order of the commands.
        for (int command : {101, 103, 105}) {
            menuChoice = command;
            Click(main, "menu_help");
        }
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("用户手册"));
        EXPECT_EQ(boxes[1].text, QStringLiteral("检查更新"));
        EXPECT_EQ(boxes[2].text, QStringLiteral("关于"));
        EXPECT_EQ(boxes[2].caption, QStringLiteral("帮助"));
        menuChoice = 102;
        Click(main, "menu_help");
        EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/quenta"});

        // 系统设置 in the option menu brings the settings tab forward.
        main.TabStrip()->SetCurSel(0, true);
        menuChoice = 201;
        Click(main, "menu_option");
        EXPECT_EQ(main.TabStrip()->GetCurSel(), kNavSettings);

        // 全屏(F) maximises a normal window and swaps the caption buttons; on a maximised one it
        // changes nothing.
        QWidget* max = main.FindChildByName("btn_max");
        QWidget* restore = main.FindChildByName("btn_restore");
        EXPECT_TRUE(max->isVisible());
        EXPECT_FALSE(restore->isVisible());
        Click(main, "menu_fullscreen");
        // The window system may answer a change of state later, so the state is awaited. The
        // Settle after it gives the caption buttons time to be swapped and the geometry time to
        // become final before it is stored.
        EXPECT_TRUE(WaitFor([&main] { return main.IsMaximized(); }));
        Settle(100);
        EXPECT_FALSE(max->isVisible());
        EXPECT_TRUE(restore->isVisible());
        const QRect maximised = main.geometry();
        Click(main, "menu_fullscreen");
        Settle(50);
        EXPECT_TRUE(main.IsMaximized());
        EXPECT_EQ(main.geometry(), maximised);
        Click(main, "btn_restore");
        EXPECT_TRUE(WaitFor([&main] { return !main.IsMaximized(); }));
        EXPECT_TRUE(max->isVisible());
        EXPECT_FALSE(restore->isVisible());
        main.ExitMainWindow();
    });
    EXPECT_TRUE(started.empty());
}

TEST_F(MainWindow, LoginAgainStoresTheWidthsAndStartsTheProgramOnce)
{
    CMainDlg main;
    const int code = Run(main, [&] {
        Log().calls.clear();
        // This click ends the window by itself, so the lambda needs no ExitMainWindow. The window
        // is hidden before the click returns, while the loop is still to unwind.
        Click(main, "menu_login");
        EXPECT_FALSE(main.isVisible());
    });
    EXPECT_EQ(code, 16);
    std::vector<std::string> expected;
    // The whole log is compared and not just searched: between the click and the end of the loop
    // the list pages store their widths once each, in the order of kListNames, and no other page
    // call is logged.
    for (const char* name : maintest::kListNames) expected.push_back(std::string(name) + ":SaveColumnWidths");
    EXPECT_EQ(Log().calls, expected);
    ASSERT_EQ(started.size(), 1u);
    // /proc/self/exe is the kernel's link to the running binary, so the expected path is that of
    // this test process: the program starts itself again, without arguments.
    EXPECT_EQ(started[0].first, std::filesystem::read_symlink("/proc/self/exe"));
    EXPECT_TRUE(started[0].second.empty());
}

// The list of a case-list page's tab in a main window.
QTableWidget* PageList(CMainDlg& main, int entry)
{
    // Yields nullptr when the strip, the tab's page or the list is missing, so callers assert the
    // result before they use it. The list is found by object name, which suits the pages that call
    // it patient_record_list.
    auto* tabs = main.FindChildByName<ECGTabCtrl>(QStringLiteral("TabNavWindow"));
    QWidget* page = tabs ? tabs->GetPageWindow(main.NavTabId(entry)) : nullptr;
    return page ? ui::FindChildByName<QTableWidget>(page, QStringLiteral("patient_record_list")) : nullptr;
}

TEST_F(MainWindow, ColumnWidthsOfAPageReturnToThatPageOfTheNextMainWindowOnly)
{
    ClearPageFactories();
    RegisterCaseListPages();
    // The widths pass from one main window to the next through this store, which outlives both. It
    // is emptied before and after the test so that neither an earlier test nor this one changes
    // the default widths others expect.
    pages::ClearColumnWidthStore();
    constexpr int kConsult = static_cast<int>(ListPage::ConsultCase);
    constexpr int kData = static_cast<int>(ListPage::DataCorrelative);
    {
        CMainDlg main;
        Run(main, [&] {
            QTableWidget* consult = PageList(main, kConsult);
            QTableWidget* data = PageList(main, kData);
            ASSERT_NE(consult, nullptr);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(consult->columnWidth(7), 100);  // 姓名 at its default width
            // Both changes differ from the defaults, a width of 234 against 100 and a hidden
            // column, so finding them in the second window proves that they were stored and not
            // just set up again.
            consult->setColumnWidth(7, 234);
            consult->setColumnHidden(3, true);
            main.ExitMainWindow();
        });
    }
    CMainDlg again;
    Run(again, [&] {
        QTableWidget* consult = PageList(again, kConsult);
        QTableWidget* data = PageList(again, kData);
        ASSERT_NE(consult, nullptr);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(consult->columnWidth(7), 234);
        EXPECT_TRUE(consult->isColumnHidden(3));
        // Column 7 of the consultation list and column 1 of this one have the same caption, so a
        // store that went by caption alone would give 234 here.
        EXPECT_EQ(data->columnWidth(1), 100);  // 姓名 of another page keeps its default
        EXPECT_FALSE(data->isColumnHidden(3));
        again.ExitMainWindow();
    });
    pages::ClearColumnWidthStore();
}

// The routine-ECG, long-term ECG, follow-up and appointment pages are registered: each tab gets
// its page object, which binds the page's list with its columns.
TEST_F(MainWindow, RoutineLongTermFollowupAndAppointmentPagesBindTheirLists)
{
    ClearPageFactories();
    RegisterCaseListPages();
    pages::ClearColumnWidthStore();
    struct Expected {
        ListPage page;
        const char* list;
        int columns;
    };
    const Expected expected[] = {
        {ListPage::GeneralEcg, "patient_record_list", 14},
        {ListPage::Holter, "patient_record_list", 11},
        {ListPage::FollowupCase, "patient_record_list", 9},
        {ListPage::AppointmentCorrelative, "appointment_correlative_listctrl1", 5},
    };
    CMainDlg main;
    Run(main, [&] {
        auto* tabs = main.FindChildByName<ECGTabCtrl>(QStringLiteral("TabNavWindow"));
        ASSERT_NE(tabs, nullptr);
        for (const Expected& e : expected) {
            const int entry = static_cast<int>(e.page);
            EXPECT_NE(main.ListPageObject(e.page), nullptr) << entry;
            QWidget* page = tabs->GetPageWindow(main.NavTabId(entry));
            ASSERT_NE(page, nullptr) << entry;
            auto* list = ui::FindChildByName<QTableWidget>(page, QLatin1String(e.list));
            ASSERT_NE(list, nullptr) << entry;
            EXPECT_EQ(list->columnCount(), e.columns) << entry;
            EXPECT_EQ(list->rowCount(), 0) << entry;  // nothing is queried before "查询"
        }
        main.ExitMainWindow();
    });
    pages::ClearColumnWidthStore();
}

// A right click on the list of every list page offers the row menu with 导入 (310), and choosing
// it reaches the main window's handling of 310.
TEST_F(MainWindow, EveryListPageOffersImportOnItsRowMenu)
{
    ClearPageFactories();
    RegisterCaseListPages();
    pages::ClearColumnWidthStore();
    std::vector<std::vector<std::pair<int, QString>>> shown;
    // Replaces the fixture's menu hook for this test. It collects the entries a user could choose,
    // leaving out separators and disabled ones, and picks the first, so an expected 310 is also
    // the command carried out.
    ui::SetMenuHook([&](const ui::KitMenu& menu, const QPoint&) {
        std::vector<std::pair<int, QString>> items;
        for (const ui::MenuItem& item : menu.Items())
            if (item.enabled && !item.separator) items.emplace_back(item.id, item.text);
        shown.push_back(items);
        return items.empty() ? 0 : items.front().first;
    });
    CMainDlg main;
    Run(main, [&] {
        auto* tabs = main.FindChildByName<ECGTabCtrl>(QStringLiteral("TabNavWindow"));
        ASSERT_NE(tabs, nullptr);
        for (int entry = 0; entry < kListPageCount; ++entry) {
            SCOPED_TRACE(QString::fromUtf16(kNavTable[size_t(entry)].text).toStdString());
            main.SelectNavItem(QString::fromUtf16(kNavTable[size_t(entry)].text));
            QWidget* page = tabs->GetPageWindow(main.NavTabId(entry));
            ASSERT_NE(page, nullptr);
            const QList<QTableWidget*> lists = page->findChildren<QTableWidget*>();
            ASSERT_FALSE(lists.isEmpty());
            // The pages do not all use the same object name for their list, so the first table
            // found in the page is taken.
            QTableWidget* list = lists.front();
            list->show();
            const std::size_t menusBefore = shown.size();
            const std::size_t boxesBefore = boxes.size();
            const QPoint at(20, 20);
            // Emits the signal a right click on the list would lead to. The menu and the box that
            // follows are handled before this returns, so the counts can be compared at once with
            // those taken above.
            Q_EMIT list->customContextMenuRequested(at);
            ASSERT_EQ(shown.size(), menusBefore + 1) << "the right click shows the row menu";
            const std::vector<std::pair<int, QString>> expected{{310, QStringLiteral("导入")}};
            EXPECT_EQ(shown.back(), expected);
            ASSERT_EQ(boxes.size(), boxesBefore + 1);
            EXPECT_EQ(boxes.back().text, QStringLiteral("病历导入"));
            EXPECT_EQ(boxes.back().caption, QStringLiteral("右键菜单"));
        }
        main.ExitMainWindow();
    });
    pages::ClearColumnWidthStore();
}

TEST_F(MainWindow, StatisticsPageDrawsItsChartInItsTab)
{
    ClearPageFactories();
    RegisterStatisticsPage();
    // The class has to be known before the main window is built: the static_chart element of the
    // page's layout gets its viewer from this factory.
    realWindows.RegisterClass(kWndClassStaticChart,
                              [](ui::RealWindowElement& element) -> QWidget* { return pages::CreateChartViewer(&element); });
    {
        CMainDlg main;
        Run(main, [&] {
            ASSERT_GT(main.NavTabId(kNavStatistics), 0);
            QWidget* page = main.TabStrip()->GetPageWindow(main.NavTabId(kNavStatistics));
            ASSERT_NE(page, nullptr);
            auto* element = ui::FindChildByName<ui::RealWindowElement>(page, QStringLiteral("static_chart"));
            ASSERT_NE(element, nullptr);
            auto* viewer = qobject_cast<pages::CChartViewer*>(element->RealWindow());
            ASSERT_NE(viewer, nullptr);
            // The image is null before the click and present after it, so the chart is known to
            // come from the button and not from opening the page.
            EXPECT_TRUE(viewer->ChartImage().isNull());
            // The button's click reaches the page through the main window.
            auto* statistic = ui::FindChildByName<QPushButton>(page, QStringLiteral("btn_statistic"));
            ASSERT_NE(statistic, nullptr);
            statistic->click();
            EXPECT_FALSE(viewer->ChartImage().isNull());
            main.ExitMainWindow();
        });
    }
    ClearPageFactories();
}

TEST_F(MainWindow, CompleteDeviceRecordsAreHandedOverAndFreedOnce)
{
    CMainDlg main;
    // Made and freed by the test, because the codes it is sent with below, 50 and 0, leave the
    // ownership with the sender. With kDeviceRecordComplete the window would take it over.
    DeviceRecordMessage* progress = NewDeviceRecordMessage(reinterpret_cast<const uint8_t*>("xyz"), 3);
    Run(main, [&] {
        // Code 100 from receive threads, over TCP (0x464) and serial (0x46E).
        const std::vector<uint8_t> net = {'E', 'C', 'G', '0', 1, 2, 3};
        const std::vector<uint8_t> serial(191352, 0x5A);
        // Posts from a second thread, as the receivers do. A posted message is queued and handled
        // by the window's thread, and a complete record belongs to the window from then on.
        std::thread sender([&] {
            ui::PostWindowMessage(&main, kMsgNetDeviceRecord,
                                  reinterpret_cast<uintptr_t>(NewDeviceRecordMessage(net.data(), 7)),
                                  kDeviceRecordComplete);
            ui::PostWindowMessage(&main, kMsgComDeviceRecord,
                                  reinterpret_cast<uintptr_t>(NewDeviceRecordMessage(serial.data(), 191352)),
                                  kDeviceRecordComplete);
            // Progress reports carry no record.
            ui::PostWindowMessage(&main, kMsgNetDeviceRecord, 0, 40);
        });
        // Joining before any event is handled cannot block, since posting does not wait for the
        // window. The records arrive in the WaitFor below, in the order in which the one thread
        // posted them.
        sender.join();
        EXPECT_TRUE(WaitFor([this] { return records.size() >= 2; }));
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0], net);
        EXPECT_EQ(records[1], serial);
        // Another code frees nothing and hands nothing over (the test frees this one itself).
        ui::SendWindowMessage(&main, kMsgNetDeviceRecord, reinterpret_cast<uintptr_t>(progress), 50);
        ui::SendWindowMessage(&main, kMsgComDeviceRecord, reinterpret_cast<uintptr_t>(progress), 0);
        EXPECT_EQ(records.size(), 2u);
        // Reading the length after both messages shows that the record was neither freed nor
        // changed.
        EXPECT_EQ(progress->length, 3u);
        main.ExitMainWindow();
    });
    FreeDeviceRecordMessage(progress);
    // Without a receiver a complete record is still freed.
    CMainDlg::SetDeviceRecordReceiver({});
    // Called directly, as the loop has ended. The message is made with a length of 16 and no
    // source bytes; the count below stays at 2 because nobody receives it.
    main.OnDeviceRecord(reinterpret_cast<uintptr_t>(NewDeviceRecordMessage(nullptr, 16)), kDeviceRecordComplete);
    EXPECT_EQ(records.size(), 2u);
}

// A short stored record, as a device sends it after its 32-byte id, framed as "ECG0".
std::vector<uint8_t> DeviceFrame(const char (&deviceId)[33])
{
    // Builds the record in memory, stores it through SaveFile and reads the file back, so the
    // frame holds the bytes the program itself writes and not a copy of the format kept in the
    // test.
    CItCaseRecord record;
    constexpr int kSamples = 1000;
    record.Header.RecordType = EcgRecordType_Ecg;
    record.Wave.Resolution = 200;
    record.Wave.SampleRate = 500;
    record.Wave.SampleCount = kSamples;
    record.Wave.Samples = AllocRecordSamples(12 * kSamples);
    // A repeatable pattern between -1000 and 1000: i = 0 gives -1000, i = 1 gives -963, and i = 55
    // wraps round, 2035 % 2001 = 34, to -966.
    for (int i = 0; i < 12 * kSamples; ++i) record.Wave.Samples[i] = int16_t((i * 37) % 2001 - 1000);
    // The process id in the name keeps test processes that run at the same time from writing the
    // same file.
    const auto file = std::filesystem::temp_directory_path() / ("device-" + std::to_string(::getpid()) + ".ECG");
    EXPECT_EQ(record.SaveFile(file), kCaseOk);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function and not a vector.
    const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return devicetest::FrameOf(deviceId, stored);
}

// A machine with a routable-looking address (127.0.0.2 stands in for one): the listener takes
// it while the peer list is empty, and a list that does not name it turns it away, which the
// main window's message area then says.
TEST_F(MainWindow, AnyDeviceIsTakenUntilThePeerListNarrowsItAndARefusalIsShown)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    CSystemSet& settings = CSystemSet::GetInstance();
    // The id holds a "%s" on purpose. It has to come through as plain text, which the comparison
    // in the accepted case checks.
    const char deviceId[33] = "MAC-1200-%s-0000000000000000009";
    const std::vector<uint8_t> frame = DeviceFrame(deviceId);
    struct Case {
        const char* peers;
        bool taken;
    };
    for (const Case& c : {Case{"", true}, Case{"127.0.0.1", false}}) {
        SCOPED_TRACE(std::string("NET_AllowedPeers \"") + c.peers + "\"");
        ui::ResetQuitRequest();  // the previous main window's end
        settings.Machine_Type = 1;
        settings.NET_PORTID = devicetest::FreeLoopbackPort();
        settings.NET_AllowedPeers = c.peers;
        CItCaseRecord& current = CItMgrFiles::GetInstance().CurrentCase();
        // An empty device id is the mark for "no record yet". The current case is one object for
        // the whole process, so the id left by an earlier round must be cleared before a new one
        // can be recognised.
        current.Check.DeviceId[0] = 0;
        // Installed after the settings are in place and before the window is built, because the
        // listener starts with the window and needs its port and peer list by then.
        // RemoveDeviceIntake at the end of the round undoes it.
        InstallDeviceIntake();
        {
            CMainDlg main;
            Run(main, [&] {
                auto* area = main.FindChildByName<QLabel>(QStringLiteral("message"));
                ASSERT_NE(area, nullptr);
                const QString before = area->text();
                // SendFrom blocks, with half a second of waiting at its end, so it runs in a
                // thread of its own. This thread must keep handling events, as the record and the
                // refusal both reach the window through its loop.
                std::thread device([&] { devicetest::SendFrom("127.0.0.2", settings.NET_PORTID, frame); });
                if (c.taken) {
                    EXPECT_TRUE(WaitFor([&] { return current.Check.DeviceId[0] != 0; }));
                    EXPECT_EQ(area->text(), before);
                } else {
                    EXPECT_TRUE(WaitFor([&] { return area->text().contains(QStringLiteral("127.0.0.2")); }))
                        << area->text().toStdString();
                    EXPECT_TRUE(area->text().contains(QStringLiteral("已拒绝来自 127.0.0.2 的设备连接")));
                    maintest::SaveGrab(&main, QStringLiteral("main-device-refused"));
                }
                device.join();
                // The sender being done does not mean that the receiving side is. Its read steps
                // are waited for while the window still exists, so that none of them finishes
                // after the window has gone.
                EXPECT_TRUE(WaitForNetReadSteps(10000));
                main.ExitMainWindow();
            });
        }
        EXPECT_EQ(current.Check.DeviceId[0] != 0, c.taken);
        if (c.taken)
            EXPECT_EQ(std::u16string(current.Check.DeviceId), u"MAC-1200-%s-0000000000000000009");
        RemoveDeviceIntake();
    }
    // The settings object is shared by the whole process, so the peer list and the machine type
    // are put back for the tests that follow.
    settings.NET_AllowedPeers.clear();
    settings.Machine_Type = 0;
}

// The program's wiring: the main window starts the network input as it comes up, and a record
// an ECG machine sends reaches the case-file manager's intake through the window.
TEST_F(MainWindow, TheProgramsIntakeListensWithTheWindowAndTakesItsRecords)
{
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    CSystemSet& settings = CSystemSet::GetInstance();
    const int port = devicetest::FreeLoopbackPort();
    ASSERT_GT(port, 0);
    settings.Machine_Type = 1;
    settings.NET_PORTID = port;
    const char deviceId[33] = "MAC-1200-%s-0000000000000000007";
    const std::vector<uint8_t> frame = DeviceFrame(deviceId);
    // Set to another type than the one sent. Finding EcgRecordType_Ecg at the end then shows that
    // the header came from the record received.
    CItMgrFiles::GetInstance().CurrentCase().Header.RecordType = EcgRecordType_Vcg;
    InstallDeviceIntake();
    {
        CMainDlg main;
        Run(main, [&] {
            // The machine is written out here without binding a source address, so the system
            // picks the loopback address. It runs in its own thread because the window's loop has
            // to go on in this one.
            std::thread device([&] {
                const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in server{};
                server.sin_family = AF_INET;
                server.sin_port = htons(uint16_t(port));
                inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
                if (::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0)
                    for (size_t done = 0; done < frame.size();) {
                        // send() may take fewer bytes than offered, hence the loop over `done`.
                        // MSG_NOSIGNAL turns a connection closed by the listener into an error
                        // result; otherwise SIGPIPE could end the whole test process.
                        const ssize_t n = ::send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
                        if (n <= 0) break;
                        done += size_t(n);
                    }
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                ::close(fd);
            });
            const CItCaseRecord& current = CItMgrFiles::GetInstance().CurrentCase();
            EXPECT_TRUE(WaitFor([&] { return current.Check.DeviceId[0] != 0; }));
            device.join();
            main.ExitMainWindow();
        });
    }
    const CItCaseRecord& taken = CItMgrFiles::GetInstance().CurrentCase();
    EXPECT_EQ(taken.Header.RecordType, uint32_t(EcgRecordType_Ecg));
    EXPECT_EQ(std::u16string(taken.Check.DeviceId), u"MAC-1200-%s-0000000000000000007");
    RemoveDeviceIntake();
    settings.Machine_Type = 0;
}

TEST_F(MainWindow, ACaseTabShowsTheStoredCaseOnTheDiagnosisPage)
{
    ClearPageFactories();
    RegisterDiagnosisPage();
    // The same forwarding as in CProgramSetup, but into the fixture's handler. The shared flag
    // must be kept, since the wave host is one window that moves between the tabs.
    RegisterReviewWindows([this](const QString& windowClass, bool shared, RealWindowFactory factory) {
        if (shared)
            realWindows.RegisterSharedClass(windowClass, std::move(factory));
        else
            realWindows.RegisterClass(windowClass, std::move(factory));
    });
    // Declared outside the window's block, so the folder and the case file in it are removed only
    // after the window has gone.
    QTemporaryDir folder;
    const std::filesystem::path file = WriteS0010(folder.path().toStdString());
    ASSERT_FALSE(file.empty());
    {
        CMainDlg main;
        Run(main, [&] {
            main.resize(1400, 900);
            const int id = main.OpenCaseTab(QStringLiteral("Zhang Wei"), QString::fromStdString(file.string()));
            ASSERT_NE(main.CaseTabPage(id), nullptr);
            QWidget* tab = main.TabStrip()->GetPageWindow(id);
            ASSERT_NE(tab, nullptr);
            ASSERT_NE(ui::FindChildByName(tab, QStringLiteral("page_diagnose")), nullptr);
            auto* name = ui::FindChildByName<QLineEdit>(tab, QStringLiteral("edit_name"));
            ASSERT_NE(name, nullptr);
            // The name in the file has its parts in the other order than the tab caption passed
            // above, so this text can only have come from the stored case.
            EXPECT_EQ(name->text(), QStringLiteral("Wei Zhang"));
            // The case's waves in the program's wave host, which sits in this tab.
            CDlgDrawWava& waves = CDlgDrawWava::Instance();
            EXPECT_TRUE(tab->isAncestorOf(&waves));
            ASSERT_NE(waves.Panel(), nullptr);
            ASSERT_NE(waves.Panel()->Record(), nullptr);
            EXPECT_EQ(waves.Panel()->Record()->Wave.SampleCount, 10000u);
            // A button of the page reaches the page through the main window.
            auto* clear = ui::FindChildByName<QPlainTextEdit>(tab, QStringLiteral("edit_text_result"));
            ASSERT_NE(clear, nullptr);
            // Filled first, so that an empty field after the click is the button's doing.
            clear->setPlainText(QStringLiteral("旧结论"));
            auto* clearButton = ui::FindChildByName<QAbstractButton>(tab, QStringLiteral("btn_clear"));
            ASSERT_NE(clearButton, nullptr);
            clearButton->click();
            EXPECT_TRUE(clear->toPlainText().isEmpty());

            main.show();
            Settle(100);
            const QString artefacts = (QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/review"));
            // Saving the picture does not create folders, so the path has to exist first; mkpath
            // also succeeds when it is already there.
            QDir().mkpath(artefacts);
            EXPECT_TRUE(main.grab().save(artefacts + QStringLiteral("/main_case_tab.png")));
            main.ExitMainWindow();
        });
    }
    ClearPageFactories();
    // The filler is installed with the diagnosis page and TearDown does not reset it, so a test
    // that registers that page clears it itself.
    CInnerAssistDiagnosisDlg::SetTreeFiller({});
}

TEST_F(MainWindow, AssistedDiagnosisOffersTheHospitalOrganisation)
{
    // Follows the first child down to an item without children. A null item is passed through, so
    // an empty tree gives nullptr and not a crash.
    const auto firstLeaf = [](QTreeWidgetItem* item) {
        while (item != nullptr && item->childCount() > 0) item = item->child(0);
        return item;
    };
    // The reference: the same organisation filled straight into a tree of the test's own. The
    // dialog's tree is then compared with it by its number of top-level items and its first leaf,
    // so no name has to be written down here.
    QTreeWidget organisation;
    pages::CHospitalOrganization().InitTree(&organisation);
    ASSERT_NE(firstLeaf(organisation.topLevelItem(0)), nullptr);
    const QString doctor = firstLeaf(organisation.topLevelItem(0))->text(0);

    RegisterDiagnosisPage();
    CInnerAssistDiagnosisDlg dialog;
    // Starts at -1 so that a dialog without a tree can be told from one whose tree is empty, which
    // would give 0.
    int shown = -1;
    QString leafText;
    bool checkable = false;
    QTimer::singleShot(0, &dialog, [&] {
        if (QTreeWidget* tree = dialog.Tree()) {
            shown = tree->topLevelItemCount();
            if (QTreeWidgetItem* leaf = firstLeaf(tree->topLevelItem(0))) {
                leafText = leaf->text(0);
                // Valid data under this role means that the leaf has a check box, whether it is
                // ticked or not.
                checkable = leaf->data(0, Qt::CheckStateRole).isValid();
            }
        }
        // Stands outside the test for the tree, so the modal loop ends even when there is none.
        dialog.EndDialog(0);
    });
    dialog.RunModal(nullptr);
    EXPECT_EQ(shown, organisation.topLevelItemCount());
    EXPECT_EQ(leafText, doctor);
    EXPECT_TRUE(checkable);
    CInnerAssistDiagnosisDlg::SetTreeFiller({});
    ClearPageFactories();
}

TEST_F(MainWindow, WithoutPageObjectsTheTabsStayEmpty)
{
    ClearPageFactories();
    CMainDlg main;
    Run(main, [&] {
        EXPECT_EQ(main.TabStrip()->TabCount(), 12);
        EXPECT_EQ(main.DiagnosisPage(), nullptr);
        const int id = main.OpenCaseTab(QStringLiteral("病历"), QStringLiteral("/x.ecg"));
        // The tab gets a valid id although there is no page behind it, and the window's handling
        // of case tabs, closing included, has to cope with the null page.
        EXPECT_GT(id, 0);
        EXPECT_EQ(main.CaseTabPage(id), nullptr);
        CloseTab(main.TabStrip(), main.TabStrip()->GetCurSel());
        EXPECT_EQ(main.CaseTabCount(), 0);
        Click(main, "btn_close");
    });
    EXPECT_TRUE(Log().calls.empty());
}

}  // namespace
}  // namespace workstation
