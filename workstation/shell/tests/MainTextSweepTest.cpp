// The text sweep of the main window: the program's start-up (CProgramSetup: its control classes,
// real windows and pages), an offline login under each interface language, then each list page,
// the four settings pages, the statistics page and the diagnosis page of an open case shown in
// turn, the pages' dialogs, and the windows the diagnosis page opens (analysis, report helper,
// lead combination, map association and comparison, acquisition, beat magnifier, similar-case
// list). Under any language but Chinese no Chinese source may be left untranslated; in every
// language no visible control whose layout gives a text may be blank and no text may be wider
// than its control. Pictures in build/artefacts/texts/<language>/main_<page>.png and
// dialog_<window>.png.
#include "S0010Record.h"

#include <WindowTexts.h>
#include <WorkstationAcquisition/NewCaseDlg.h>
#include <WorkstationAcquisition/SampleSettingDlg.h>
#include <WorkstationBackend/ItSession.h>
#include <WorkstationControls/FlyWnd.h>
#include <WorkstationControls/TabCtrl.h>
#include <WorkstationLeadTools/RenameLeadsDlg.h>
#include <WorkstationPages/AuditDlg.h>
#include <WorkstationPages/PageDialogs.h>
#include <WorkstationPages/PatientInfoDlg.h>
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/EcgWavePanel.h>
#include <WorkstationReview/ToolDialogs.h>
#include <WorkstationShell/CaseListPages.h>
#include <WorkstationShell/LoginDlg.h>
#include <WorkstationShell/MainDlg.h>
#include <WorkstationShell/RealWndHandler.h>
#include <WorkstationShell/StartUp.h>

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
#include <QScrollArea>
#include <QTableWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace workstation {
namespace {

namespace ui = platform::ui;

// The sweep's home lies directly under /tmp, whatever the temporary folder, so the data folder
// the settings page shows is about as long as a user's ("/home/<name>/.local/share/TavrinNET/");
// it is removed when the program ends.
std::filesystem::path FreshHome()
{
    struct Home {
        std::filesystem::path path;
        ~Home()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Home home = [] {
        std::string pattern = "/tmp/sweep-home-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        ::setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
        return Home{std::filesystem::path(pattern)};
    }();
    return home.path;
}

bool HasChinese(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0xFFEF) return true;
    }
    return false;
}

// The visible labels, buttons, group boxes, placeholders, tab captions and list column headings
// of `window` that still show a Chinese text.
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
        // The captions the tab bars paint themselves (the settings page's four pages, the case tabs).
        else if (const auto* tab = dynamic_cast<const ECGTab*>(w)) text = tab->Text();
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
        setup = std::make_unique<CProgramSetup>(qApp);
        // The boxes' texts are kept: the box shows them translated (ui::Translate).
        ui::SetMessageBoxHook([this](const ui::MessageBoxRequest& request) {
            boxTexts << request.text << request.caption;
            return ui::IDOK;
        });
        ui::SetMenuHook([](const ui::KitMenu&, const QPoint&) { return 0; });
        // No device input listens during the sweep.
        CMainDlg::SetDeviceInputStarter([](CMainDlg&) {});
    }
    void TearDown() override
    {
        ui::SetMessageBoxHook({});
        ui::SetMenuHook({});
        setup.reset();
        ui::ResetQuitRequest();
    }
    // Logs in offline under `language` and checks every page and window of the main window.
    void SweepMainWindow(int language);

    std::unique_ptr<CProgramSetup> setup;
    QStringList boxTexts;
};

// The Chinese texts among `texts` that the installed translator has no translation for.
QStringList Untranslated(const QStringList& texts)
{
    QStringList found;
    for (const QString& text : texts) {
        if (HasChinese(text) && !ui::HasTranslation(text) && !found.contains(text)) found << text;
    }
    return found;
}

// Presses a push button of a window by its name, as a click would.
void Press(QWidget& window, const char* name)
{
    auto* button = ui::FindChildByName<QAbstractButton>(&window, QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// Which languages a page's texts must fit its controls in: the layouts are drawn for Chinese;
// the list, settings and statistics pages and most dialogs fit English too, and the settings
// pages every language.
enum class Fits { Chinese, ChineseAndEnglish, Every };

// The cut-label sweep holds every window to its texts in every language.
bool gEveryLanguageFits = false;

bool FitChecked(Fits fits, int language)
{
    return gEveryLanguageFits || language == 0 || fits == Fits::Every || (fits == Fits::ChineseAndEnglish && language == 1);
}

// The column headings of the visible lists of `window` that are wider than their column (with
// the header's own padding), each as "<list>#<column> (<text width> > <room>)".
QStringList CutHeadings(const QWidget& window)
{
    QStringList cut;
    for (const QTableWidget* table : window.findChildren<QTableWidget*>()) {
        if (!table->isVisibleTo(&window)) continue;
        const QHeaderView* header = table->horizontalHeader();
        if (header == nullptr || !header->isVisible()) continue;
        const int padding = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* heading = table->horizontalHeaderItem(c);
            if (heading == nullptr || table->isColumnHidden(c) || heading->text().isEmpty()) continue;
            const int width = header->fontMetrics().horizontalAdvance(heading->text());
            const int room = header->sectionSize(c) - padding;
            if (width > room)
                cut << QStringLiteral("%1#%2 (%3 > %4)").arg(table->objectName()).arg(c).arg(width).arg(room);
        }
    }
    return cut;
}

// The texts of `window` wider than their control: labels, buttons, edits and list headings.
std::string CutTextsOf(const QWidget& window)
{
    return (holtertest::CutTexts(window) + CutHeadings(window)).join(QLatin1Char(' ')).toStdString();
}

std::string LanguageName(int language)
{
    return ui::TranslatorNameForLanguage(language).mid(5).toStdString();
}

// The checks of one page of the main window, and its picture.
void ExpectPageTexts(CMainDlg& main, int language, holtertest::TextLookupRecorder& texts, const std::string& name,
                     const std::string& picture, Fits fits = Fits::ChineseAndEnglish)
{
    EXPECT_EQ(BlankLayoutTexts(main).join(QLatin1Char(' ')).toStdString(), "") << "visible controls without a text";
    if (FitChecked(fits, language))
        EXPECT_EQ(CutTextsOf(main), "") << "texts wider than their control in " << LanguageName(language);
    if (language != 0)
        EXPECT_EQ(ChineseTexts(main).join(QLatin1Char(' ')).toStdString(), "") << "Chinese texts left";
    EXPECT_NO_TEXT_MISSES(texts);
    holtertest::SaveSweepPicture(main, name.c_str(), ("main_" + picture).c_str());
}

// The checks of a dialog or window, as of a page, and its picture.
void ExpectWindowTexts(QWidget& window, int language, holtertest::TextLookupRecorder& texts, const std::string& name,
                       const std::string& picture, Fits fits)
{
    Settle(50);
    EXPECT_EQ(BlankLayoutTexts(window).join(QLatin1Char(' ')).toStdString(), "") << "visible controls without a text";
    if (FitChecked(fits, language))
        EXPECT_EQ(CutTextsOf(window), "") << "texts wider than their control in " << LanguageName(language);
    if (language != 0) {
        // The report helper's quick keys show the punctuation they type into the conclusion.
        QStringList chinese = ChineseTexts(window);
        chinese.removeIf([](const QString& text) { return text.startsWith(QLatin1String("btn_quickKey_")); });
        EXPECT_EQ(chinese.join(QLatin1Char(' ')).toStdString(), "") << "Chinese texts left";
    }
    EXPECT_NO_TEXT_MISSES(texts);
    holtertest::SaveSweepPicture(window, name.c_str(), ("dialog_" + picture).c_str());
}

// Runs a dialog of the main window and checks it as a page.
void ExpectDialogTexts(platform::ui::HostDialog& dialog, CMainDlg& main, int language,
                       holtertest::TextLookupRecorder& texts, const std::string& name, const std::string& picture,
                       Fits fits = Fits::ChineseAndEnglish, const char* hintButton = nullptr)
{
    SCOPED_TRACE(picture);
    bool seen = false;
    QTimer::singleShot(0, &dialog, [&] {
        seen = true;
        ExpectWindowTexts(dialog, language, texts, name, picture, fits);
        // A button that explains itself in a message box.
        if (hintButton != nullptr) Press(dialog, hintButton);
        dialog.EndDialog(0);
    });
    dialog.RunModal(&main);
    EXPECT_TRUE(seen);
}

// The window that `press` opens as the user does (a modal dialog, or a new window that stays
// open), checked as a page, then `inside` done in it (it may open a window of its own), and
// closed again.
void ExpectOpenedWindowTexts(const std::function<void()>& press, int language, holtertest::TextLookupRecorder& texts,
                             const std::string& name, const std::string& picture, Fits fits = Fits::ChineseAndEnglish,
                             const std::function<void(QWidget&)>& inside = {})
{
    SCOPED_TRACE(picture);
    std::set<QWidget*> earlier;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) earlier.insert(w);
    QWidget* const opener = QApplication::activeModalWidget();
    bool seen = false;
    // A timer of this call only: it cannot fire into a later one.
    QTimer modal;
    modal.setSingleShot(true);
    QObject::connect(&modal, &QTimer::timeout, [&] {
        QElapsedTimer clock;
        clock.start();
        while (QApplication::activeModalWidget() == opener && clock.elapsed() < 3000) QTest::qWait(20);
        if (auto* dialog = dynamic_cast<ui::HostDialog*>(QApplication::activeModalWidget()); dialog && dialog != opener) {
            seen = true;
            ExpectWindowTexts(*dialog, language, texts, name, picture, fits);
            if (inside) inside(*dialog);
            dialog->EndDialog(0);
        }
    });
    modal.start(0);
    press();
    if (!seen) {
        modal.stop();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || earlier.count(w) || w->inherits("QMenu")) continue;
            seen = true;
            ExpectWindowTexts(*w, language, texts, name, picture, fits);
            if (inside) inside(*w);
            w->close();
            break;
        }
    }
    EXPECT_TRUE(seen) << "nothing opened";
}

// A routine examination in the program's database, so that the routine list has a row to select.
void RegisterRoutineExamination()
{
    static const bool registered = [] {
        tagECGCheckList check{};
        check.CheckItem = 0;
        // 2024-01-10 08:30, inside the list's default period.
        check.AdviceTime = check.CollectTime = (PackedDateTime(uint32_t(2024 << 16 | 1 << 8 | 10)) << 32) | uint32_t(8 << 16 | 30 << 8);
        const std::u16string name = u"Zhang Wei";
        std::copy(name.begin(), name.end(), check.PatientNo);
        tagECGPatient patient{};
        std::copy(name.begin(), name.end(), patient.FirstName);
        patient.Sex = 1;
        patient.Age = 40 * 365;
        return !CItSession::GetInstance().AddCheck(check, patient, tagDeviceSet{}, 0xFFFFFFFFu).empty();
    }();
    ASSERT_TRUE(registered) << "the examination could not be registered";
}

// The routine page's open-report button explains itself once a row is selected (before, it asks
// for one): the box it shows is the hint's, and its text goes through the translator.
void ExpectOpenReportHint(QWidget& page, const QStringList& boxTexts, int language)
{
    RegisterRoutineExamination();
    Press(page, "btn_query");
    QTableWidget* list = nullptr;
    for (QTableWidget* table : page.findChildren<QTableWidget*>())
        if (list == nullptr && table->isVisibleTo(&page)) list = table;
    ASSERT_NE(list, nullptr) << "the routine list";
    ASSERT_GT(list->rowCount(), 0) << "the query listed no examination";
    list->selectRow(0);
    const qsizetype before = boxTexts.size();
    Press(page, "btn_open_report");
    ASSERT_EQ(boxTexts.size(), before + 2) << "one box, text and caption";
    EXPECT_EQ(boxTexts[before + 1], QStringLiteral("打开报告")) << "the open-report hint, not the request for a row";
    if (language != 0)
        EXPECT_TRUE(ui::HasTranslation(boxTexts[before])) << "the open-report hint has no translation";
}

void ShowTab(CMainDlg& main, int id)
{
    ECGTabCtrl* tabs = main.TabStrip();
    for (int i = 0; i < tabs->TabCount(); ++i) {
        if (tabs->TabAt(i)->Id() == id) tabs->SetCurSel(i, true);
    }
    Settle(150);
}

void TextSweep::SweepMainWindow(int language)
{
    const std::filesystem::path data = FreshHome() / "data" / "TavrinNET";
    std::filesystem::create_directories(data);
    std::ofstream(data / "SystemSet.ini", std::ios::binary) << "[ModuleSet]\nLanguage=" << language << "\n";
    const std::string name = ui::TranslatorNameForLanguage(language).mid(5).toStdString();
    std::filesystem::create_directories(FreshHome() / ("case-" + name));
    const std::filesystem::path caseFile = WriteS0010(FreshHome() / ("case-" + name));
    ASSERT_FALSE(caseFile.empty());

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
                ShowTab(*main, main->NavTabId(entry));
                ExpectPageTexts(*main, language, texts, name, kPageNames[entry]);
                // The pages' buttons that explain themselves in a message box.
                QWidget* page = tabs->GetPageWindow(main->NavTabId(entry));
                ASSERT_NE(page, nullptr);
                if (std::string(kPageNames[entry]) == "general_ecg") {
                    Press(*page, "btn_independent_report");
                    ExpectOpenReportHint(*page, boxTexts, language);
                }
                if (std::string(kPageNames[entry]) == "favourite_case") {
                    // The view button waits for a ticked row; its hint is the same with one.
                    if (auto* view = ui::FindChildByName<QAbstractButton>(page, QStringLiteral("btn_view")))
                        view->setEnabled(true);
                    Press(*page, "btn_view");
                }
            }
            // The settings page, each of its four pages.
            ShowTab(*main, main->NavTabId(kNavSettings));
            QWidget* settings = tabs->GetPageWindow(main->NavTabId(kNavSettings));
            ASSERT_NE(settings, nullptr);
            auto* settingTabs = ui::FindChildByName<ECGTabCtrl>(settings, QStringLiteral("SysSetting_TabNav"));
            ASSERT_NE(settingTabs, nullptr);
            ASSERT_EQ(settingTabs->TabCount(), 4);
            const char* const settingPages[] = {"setting_basic", "setting_collect", "setting_network",
                                                "setting_advanced"};
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(settingPages[i]);
                settingTabs->SetCurSel(i, true);
                Settle(150);
                ExpectPageTexts(*main, language, texts, name, settingPages[i], Fits::Every);
            }
            // The statistics page, with its chart drawn.
            ShowTab(*main, main->NavTabId(kNavStatistics));
            if (QWidget* statistics = tabs->GetPageWindow(main->NavTabId(kNavStatistics))) {
                if (auto* draw = ui::FindChildByName<QPushButton>(statistics, QStringLiteral("btn_statistic")))
                    draw->click();
            }
            Settle(100);
            {
                SCOPED_TRACE("statistics");
                ExpectPageTexts(*main, language, texts, name, "statistics");
            }
            // The dialogs the pages open.
            {
                pages::CPatientInfoDlg dialog;
                ExpectDialogTexts(dialog, *main, language, texts, name, "patient_info", Fits::ChineseAndEnglish,
                                  "btn_patient_correlative");
            }
            {
                pages::CAuditDlg dialog;
                ExpectDialogTexts(dialog, *main, language, texts, name, "audit");
            }
            {
                pages::CRegFollowupDlg dialog;
                ExpectDialogTexts(dialog, *main, language, texts, name, "followup_registration");
            }
            {
                CInnerAssistDiagnosisDlg dialog;
                ExpectDialogTexts(dialog, *main, language, texts, name, "assist_diagnosis");
            }
            {
                CDiagnosisReviewDlg dialog;
                ExpectDialogTexts(dialog, *main, language, texts, name, "diagnosis_review");
            }
            {
                CFollowupMarkDlg dialog;
                ExpectDialogTexts(dialog, *main, language, texts, name, "followup_mark");
            }
            {
                CSampleSettingDlg dialog;
                ExpectDialogTexts(dialog, *main, language, texts, name, "recording_settings");
            }
            {
                CNewCaseDlg dialog;
                ExpectDialogTexts(dialog, *main, language, texts, name, "new_case", Fits::ChineseAndEnglish, "btn_scan_qr_bar");
            }
            // The diagnosis page of an open case, on a screen of the width its tool bar is drawn for.
            main->resize(1440, 900);
            const int caseTab = main->OpenCaseTab(QStringLiteral("Zhang Wei"), QString::fromStdString(caseFile.string()));
            ASSERT_NE(main->CaseTabPage(caseTab), nullptr);
            ShowTab(*main, caseTab);
            {
                SCOPED_TRACE("diagnosis");
                ExpectPageTexts(*main, language, texts, name, "diagnosis_case");
            }
            // The windows the diagnosis page's buttons open, and the beat magnifier a double click on
            // a lead opens.
            if (QWidget* diagnosis = tabs->GetPageWindow(caseTab)) {
                const char* const opened[][2] = {
                    {"Tool_Btn_Analysis", "analysis"},      {"btn_thesaurus", "report_helper"},
                    {"CombineLead", "combine_lead"},         {"AssociateMap", "associate_map"},
                    {"CompareMap", "compare_map"},           {"Tool_Btn_Check", "acquisition"}};
                for (const auto& [button, picture] : opened)
                    ExpectOpenedWindowTexts([&] { Press(*diagnosis, button); }, language, texts, name, picture, Fits::Every);
                // The map pickers the association (one way per opening) and the comparison open.
                struct Picker {
                    const char* button;
                    const char* way;
                    const char* picture;
                    Fits fits;
                };
                const Picker pickers[] = {
                    {"AssociateMap", "AssociateExistingPatientsBtn", "associate_existing_patients", Fits::Every},
                    {"AssociateMap", "AssociateExistingReportsBtn", "associate_existing_reports", Fits::Every},
                    {"AssociateMap", "AssociateNewPatientBtn", "associate_new_patient", Fits::Every},
                    {"CompareMap", "CompareMapSelectBtn", "select_map", Fits::Every}};
                for (const Picker& picker : pickers) {
                    ExpectOpenedWindowTexts(
                        [&] { Press(*diagnosis, picker.button); }, language, texts, name, picker.button, Fits::Every,
                        [&](QWidget& opened) {
                            ExpectOpenedWindowTexts([&] { Press(opened, picker.way); }, language, texts, name,
                                                    picker.picture, picker.fits);
                        });
                }
                // The similar-case list the list button opens over the page, with its column headings.
                Press(*diagnosis, "Tool_Btn_List");
                Settle(100);
                {
                    SCOPED_TRACE("similar cases");
                    ExpectPageTexts(*main, language, texts, name, "diagnosis_similar_cases");
                }
                Press(*diagnosis, "Tool_Btn_List");
            }
            if (CEcgWavePanel* panel = CDlgDrawWava::Instance().Panel(); panel != nullptr && panel->Cells[1].Bottom > 0) {
                const SLeadCell& cell = panel->Cells[1];
                ExpectOpenedWindowTexts(
                    [&] {
                        QTest::mouseDClick(&CDlgDrawWava::Instance(), Qt::LeftButton, Qt::NoModifier,
                                           QPoint(int(cell.TraceStart) + 40, int((cell.Top + cell.Bottom) / 2)));
                    },
                    language, texts, name, "beat_magnifier", Fits::Every);
            } else {
                ADD_FAILURE() << "the diagnosis page shows no leads";
            }
            // The message boxes the pages and dialogs showed, and the lead-rename dialog's presets.
            if (language != 0) {
                EXPECT_EQ(Untranslated(boxTexts).join(QLatin1Char('|')).toStdString(), "")
                    << "message box texts without a translation";
                QStringList presets;
                for (const SRenamePreset& preset : RenamePresets())
                    presets << QString::fromStdU16String(RenamePresetText(preset));
                EXPECT_EQ(Untranslated(presets).join(QLatin1Char('|')).toStdString(), "") << "lead-rename presets";
            }
            EXPECT_GE(boxTexts.size(), 8) << "the hint buttons showed their boxes";
            main->FindChildByName<QPushButton>("btn_close")->click();
        });
        QTest::keyClick(login.FindChildByName<QLineEdit>("edit_password"), Qt::Key_Return);
    });
    login.RunModal(nullptr);
    EXPECT_TRUE(seen);
}

TEST_P(TextSweep, MainWindowPages)
{
    SweepMainWindow(GetParam());
}

// The same windows in every shipped language, each held to its texts: no label, button, edit or
// list heading may show a text wider than its control (the control and the language are named).
class CutLabelSweep : public TextSweep {
protected:
    void SetUp() override
    {
        gEveryLanguageFits = true;
        TextSweep::SetUp();
    }
    void TearDown() override
    {
        TextSweep::TearDown();
        gEveryLanguageFits = false;
    }
};

TEST_P(CutLabelSweep, EveryWindowFitsItsTexts)
{
    SweepMainWindow(GetParam());
}

// The width check reports a control that reaches past its shown window's edge, and leaves alone
// the controls inside it and those a scroll area moves.
TEST(WidthCheck, ReportsAControlPastItsWindowsEdge)
{
    QWidget window;
    window.resize(200, 100);
    auto* inside = new QPushButton(QStringLiteral("OK"), &window);
    inside->setObjectName(QStringLiteral("inside"));
    inside->setGeometry(10, 10, 60, 30);
    auto* past = new QPushButton(QStringLiteral("OK"), &window);
    past->setObjectName(QStringLiteral("past"));
    past->setGeometry(150, 60, 60, 30);
    auto* below = new QLabel(QStringLiteral("a"), &window);
    below->setObjectName(QStringLiteral("below"));
    below->setGeometry(10, 90, 40, 20);
    auto* scroll = new QScrollArea(&window);
    scroll->setGeometry(80, 10, 60, 40);
    auto* content = new QWidget;
    content->resize(400, 400);
    auto* scrolled = new QLabel(QStringLiteral("b"), content);
    scrolled->setObjectName(QStringLiteral("scrolled"));
    scrolled->setGeometry(300, 300, 40, 20);
    scroll->setWidget(content);
    window.show();
    EXPECT_EQ(holtertest::CutTexts(window).join(QLatin1Char(' ')).toStdString(),
              "past (outside 200x100: 150,60 60x30) below (outside 200x100: 10,90 40x20)");
}

// The width check reads edit fields too: a read-only field and a time picker whose value is
// wider than the text area inside their frame (and, for the picker, beside its arrows) are
// reported, under the picker's name; fields that fit and empty ones are not.
TEST(WidthCheck, ReportsAValueCutInAnEditOrTimePicker)
{
    QWidget window;
    window.resize(400, 200);
    const auto picker = [&window](const char* name, int width, int y) {
        auto* time = new QTimeEdit(QTime(12, 34, 56), &window);
        time->setObjectName(QLatin1String(name));
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        time->setGeometry(10, y, width, 22);
        return time;
    };
    picker("narrowTime", 50, 10);
    picker("wideTime", 200, 40);
    const auto edit = [&window](const char* name, const QString& text, int width, int y) {
        auto* field = new QLineEdit(text, &window);
        field->setObjectName(QLatin1String(name));
        field->setReadOnly(true);
        field->setGeometry(10, y, width, 22);
        return field;
    };
    edit("narrowEdit", QStringLiteral("2024-03-05 08:02:00"), 60, 70);
    edit("wideEdit", QStringLiteral("2024-03-05 08:02:00"), 300, 100);
    edit("emptyEdit", QString(), 10, 130);
    window.show();
    const QStringList cut = holtertest::CutTexts(window);
    QStringList names;
    for (const QString& entry : cut)
        names << entry.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(), "narrowTime narrowEdit") << cut.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(InterfaceLanguages, TextSweep, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return platform::ui::TranslatorNameForLanguage(info.param).mid(5).toStdString();
                         });
INSTANTIATE_TEST_SUITE_P(InterfaceLanguages, CutLabelSweep, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return platform::ui::TranslatorNameForLanguage(info.param).mid(5).toStdString();
                         });

}  // namespace
}  // namespace workstation
