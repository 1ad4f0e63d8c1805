// The text sweep of the main window: the program's own start-up pieces (its control classes,
// real windows and case-list pages), an offline login under the chosen interface language, then
// each list page shown in turn. Under English no Chinese source may be left untranslated; in
// both languages no visible control whose layout gives a text may be blank and no text may be
// wider than its control. Pictures in build/artefacts/texts/<language>/main_<page>.png.
#include <WorkstationShell/CaseListPages.h>
#include <WorkstationShell/LoginDlg.h>
#include <WorkstationShell/MainDlg.h>
#include <WorkstationShell/RealWndHandler.h>
#include <WorkstationControls/FlyWnd.h>
#include <WorkstationControls/TabCtrl.h>
#include <WindowTexts.h>

#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Translator.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace workstation {
namespace {

namespace ui = platform::ui;

std::filesystem::path FreshHome()
{
    static const std::filesystem::path home = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "sweep-home-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        ::setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
        return std::filesystem::path(pattern);
    }();
    return home;
}

bool HasChinese(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0xFFEF) return true;
    }
    return false;
}

// The visible labels, buttons, group boxes, placeholders and list column headings of `window`
// that still show a Chinese text.
QStringList ChineseTexts(const QWidget& window)
{
    QStringList found;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(w)) text = group->title();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) text = edit->placeholderText();
        if (HasChinese(text)) found << w->objectName() + QLatin1Char('=') + text;
        // The column headings of the case lists.
        if (const auto* table = qobject_cast<const QTableWidget*>(w)) {
            for (int c = 0; c < table->columnCount(); ++c) {
                const QTableWidgetItem* heading = table->horizontalHeaderItem(c);
                if (heading && !table->isColumnHidden(c) && HasChinese(heading->text()))
                    found << table->objectName() + QLatin1Char('#') + QString::number(c) + QLatin1Char('=') + heading->text();
            }
        }
    }
    return found;
}

// The visible labels, buttons and group boxes whose layout gives a text (the kit keeps it as the
// source of its translation) but that show none.
QStringList BlankLayoutTexts(const QWidget& window)
{
    QStringList blank;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->property("_kit_src_text").toString().trimmed().isEmpty()) continue;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(w)) text = group->title();
        else continue;
        if (text.trimmed().isEmpty()) blank << w->objectName();
    }
    return blank;
}

void Settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QTest::qWait(20);
}

// The list pages of the navigation table (entries 0..8) and their picture names.
const char* const kPageNames[] = {"net_case", "consult_case", "fast_case", "followup_case", "favourite_case",
                                  "general_ecg", "holter", "data_correlative", "appointment"};

class TextSweep : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        FreshHome();
        ui::ResetQuitRequest();
        ui::SetRealWindowHandler(&realWindows);
        ui::SetMessageBoxHook([](const ui::MessageBoxRequest&) { return ui::IDOK; });
        ui::SetMenuHook([](const ui::KitMenu&, const QPoint&) { return 0; });
        RegisterCaseListPages();
        CMainDlg::InstallAsMainWindowRunner();
        CMainDlg::SetDeviceInputStarter([](CMainDlg&) {});
    }
    void TearDown() override
    {
        ui::SetMessageBoxHook({});
        ui::SetMenuHook({});
        CMainDlg::SetDeviceInputStarter({});
        CLoginDlg::SetMainWindowRunner({});
        ClearPageFactories();
        ui::SetRealWindowHandler(nullptr);
        ui::ResetQuitRequest();
    }
    CSouiRealWndHandler realWindows;
};

TEST_P(TextSweep, MainWindowListPages)
{
    const int language = GetParam();
    const std::filesystem::path data = FreshHome() / "data" / "TavrinNET";
    std::filesystem::create_directories(data);
    std::ofstream(data / "SystemSet.ini", std::ios::binary) << "[ModuleSet]\nLanguage=" << language << "\n";
    const std::string name = ui::TranslatorNameForLanguage(language).mid(5).toStdString();

    holtertest::TextLookupRecorder texts;
    // Main windows of an earlier run may still exist; the sweep looks at the new one.
    std::set<QWidget*> earlier;
    for (QWidget* w : QApplication::topLevelWidgets()) earlier.insert(w);
    CLoginDlg login;
    bool seen = false;
    QTimer::singleShot(0, qApp, [&] {
        QTest::keyClicks(login.FindChildByName<QComboBox>("combo_username")->lineEdit(), "doctor");
        QTest::keyClicks(login.FindChildByName<QLineEdit>("edit_password"), "secret");
        login.FindChildByName<QCheckBox>("check_offline_login")->setChecked(true);
        QTimer::singleShot(0, qApp, [&] {
            CMainDlg* main = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* m = dynamic_cast<CMainDlg*>(w); m && m->isVisible() && !earlier.count(w)) main = m;
            }
            ASSERT_NE(main, nullptr);
            seen = true;
            main->resize(1280, 800);
            ECGTabCtrl* tabs = main->TabStrip();
            ASSERT_NE(tabs, nullptr);
            // The navigation panel slides aside first; the pages are looked at once it is there.
            if (auto* panel = main->FindChildByName<SFlyWnd>("NavWindow")) {
                QElapsedTimer clock;
                clock.start();
                while (!panel->HasArrived() && clock.elapsed() < 5000) QTest::qWait(20);
            }
            for (int entry = 0; entry < kListPageCount; ++entry) {
                SCOPED_TRACE(kPageNames[entry]);
                const int id = main->NavTabId(entry);
                for (int i = 0; i < tabs->TabCount(); ++i) {
                    if (tabs->TabAt(i)->Id() == id) tabs->SetCurSel(i, true);
                }
                Settle(150);
                EXPECT_EQ(BlankLayoutTexts(*main).join(QLatin1Char(' ')).toStdString(), "")
                    << "visible controls without a text";
                EXPECT_EQ(holtertest::CutTexts(*main).join(QLatin1Char(' ')).toStdString(), "")
                    << "texts wider than their control";
                if (language != 0)
                    EXPECT_EQ(ChineseTexts(*main).join(QLatin1Char(' ')).toStdString(), "") << "Chinese texts left";
                EXPECT_NO_TEXT_MISSES(texts);
                holtertest::SaveSweepPicture(*main, name.c_str(), (std::string("main_") + kPageNames[entry]).c_str());
            }
            main->FindChildByName<QPushButton>("btn_close")->click();
        });
        QTest::keyClick(login.FindChildByName<QLineEdit>("edit_password"), Qt::Key_Return);
    });
    login.RunModal(nullptr);
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(InterfaceLanguages, TextSweep, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return platform::ui::TranslatorNameForLanguage(info.param).mid(5).toStdString();
                         });

}  // namespace
}  // namespace workstation
