// The settings page: its four sub-pages on a record of their own (what each shows, refuses and
// saves, read back by a fresh record), and the real page inside the main window.
#include "MainTestSupport.h"

#include <WorkstationShell/MainDlg.h>
#include <WorkstationShell/SettingDlg.h>

#include <WorkstationAcquisition/ComPortList.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationControls/TabCtrl.h>
#include <WorkstationControls/TreeCtrl.h>
#include <WorkstationTexts/LangText.h>

#include <platform/Ini.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace workstation {
namespace {

namespace ui = platform::ui;

// The values are tab positions and must keep the order in which the page adds its tabs, because
// SubPage passes them straight to TabAt.
enum SubPageIndex { kBasic = 0, kCollect, kNetwork, kAdvanced };

// The page's frame layout in a host window that hands the kit events to the page, as the main
// window does.
class SettingHost : public ui::HostWindow {
public:
    // The layout holds the child named page_system_setting, which Open hands to the page as its
    // host window.
    SettingHost() : ui::HostWindow(QStringLiteral("layout:page_setting_new")) {}
    // Without a page the event is reported as not handled, so the window can exist before or
    // without one.
    bool OnEvent(const ui::KitEvent& event) override { return page && page->ProcessEvent(event); }
    // Not owned. The fixture holds the page, and Open sets this pointer before the window is
    // created.
    CSettingDlg* page = nullptr;
};

// A copy of one message box request, so a test can check text, caption and type flags after the
// box has been answered.
struct SettingBox {
    QString text;
    QString caption;
    unsigned type = 0;
};

// A pseudo-terminal standing for COM<number> while it lives.
class PseudoPort {
public:
    // The slave side's path is published in an environment variable named after the number, so
    // PseudoPort(3) sets QUENTA_COM3.
    explicit PseudoPort(int number) : variable_("QUENTA_COM" + std::to_string(number))
    {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        // The slave can be opened by path only after access is granted and the lock removed, so
        // both calls come before the path is published.
        grantpt(master_);
        unlockpt(master_);
        ::setenv(variable_.c_str(), ptsname(master_), 1);
    }
    // The variable goes first, so the name is withdrawn before the terminal behind it closes.
    ~PseudoPort()
    {
        ::unsetenv(variable_.c_str());
        ::close(master_);
    }
    // A copy would close the same descriptor a second time and withdraw the variable while the
    // other object still stands for the port.
    PseudoPort(const PseudoPort&) = delete;
    PseudoPort& operator=(const PseudoPort&) = delete;

private:
    // Kept so that the destructor removes exactly the name the constructor set.
    std::string variable_;
    // Held open for the object's whole life, since the slave path stops working once the master
    // closes.
    int master_ = -1;
};

// Fixture for the page tests. A test writes an ini, calls Open, works the controls by name and
// reads the result back through Fresh or IniBytes. Message boxes, folder picking and folder
// opening are replaced by hooks that record each request and answer at once, so no test waits for
// a user.
class SettingPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        maintest::FreshHome();
        // Each box is answered with OK and stored, so the size of boxes tells how many messages
        // the page has shown since the last clear.
        ui::SetMessageBoxHook([this](const ui::MessageBoxRequest& request) {
            boxes.push_back({request.text, request.caption, request.type});
            return ui::IDOK;
        });
        // The picker returns whatever pickedFolder holds at the moment of the click, so a test
        // must set it beforehand.
        CSettingDlg::SetFolderPicker([this](QWidget*, const QString& title) {
            pickerTitles.push_back(title);
            return pickedFolder;
        });
        // Reports success without opening anything; the test checks the recorded path instead.
        CSettingDlg::SetFolderOpener([this](const std::filesystem::path& folder) {
            openedFolders.push_back(folder);
            return true;
        });
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they must be gone before it is destroyed, or a later
        // call would reach a dead object.
        ui::SetMessageBoxHook({});
        CSettingDlg::SetFolderPicker({});
        CSettingDlg::SetFolderOpener({});
        // The language belongs to a shared instance and would outlast the test. The Russian case
        // sets 2, and the Chinese captions expected elsewhere need 0 again.
        CLangText::GetInstance().SetLanguage(0);
    }

    std::filesystem::path Folder() const { return std::filesystem::path(folder_.path().toStdString()); }
    std::filesystem::path IniPath() const { return Folder() / "SystemSet.ini"; }
    // Reads in binary, so a rewrite that changed just the line endings would show too. A missing
    // file gives an empty string.
    std::string IniBytes() const
    {
        std::ifstream in(IniPath(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before Open reads it.
    void WriteIni(const std::string& text) const { std::ofstream(IniPath(), std::ios::binary) << text; }

    // Builds the page over the record of the test's folder (after the ini is written).
    void Open()
    {
        // The page works on this very record, not a copy of its own, so tests can look at settings
        // to see what the page changed in memory.
        settings = std::make_unique<CSystemSet>(Folder());
        page = std::make_unique<CSettingDlg>(*settings);
        host = std::make_unique<SettingHost>();
        // Set before Create, so that events raised while the window is being made already reach
        // the page.
        host->page = page.get();
        ASSERT_TRUE(host->Create());
        host->resize(900, 600);
        host->show();
        // The page needs its host window before Build, which creates the tabs there; that is why
        // the layout must exist first.
        page->SetHostWindow(host->FindChildByName(QStringLiteral("page_system_setting")));
        page->Build();
        ASSERT_NE(Tabs(), nullptr);
    }
    ECGTabCtrl* Tabs() const { return host->FindChildByName<ECGTabCtrl>(QStringLiteral("SysSetting_TabNav")); }
    // Gives null when there is no tab at the index.
    QWidget* SubPage(int index) const
    {
        ECGTab* tab = Tabs()->TabAt(index);
        return tab ? tab->PageWindow() : nullptr;
    }
    // Searches below one sub-page, not the whole window, because names repeat: btn_save exists on
    // the Basic, Collect and Network sub-pages.
    template <class T>
    T* Control(int index, const char* name) const
    {
        return ui::FindChildByName<T>(SubPage(index), QString::fromLatin1(name));
    }
    // Goes through the button's own click, so a disabled button does nothing, as it would for a
    // user.
    void Click(int index, const char* name) const { Control<QAbstractButton>(index, name)->click(); }
    QString HeaderTitle() const { return host->FindChildByName<QLabel>(QStringLiteral("txt_SettingType"))->text(); }
    QString HeaderSkin() const { return host->FindChildByName(QStringLiteral("img_SettingType"))->property("skin").toString(); }
    // Reads the ini again into a new record, so it shows what was really saved and not what the
    // page holds in memory.
    CSystemSet Fresh() const { return CSystemSet(Folder()); }
    // Runs the event loop in slices of 20 ms until at least the given time has passed, so timers
    // and repaints get their turn.
    static void Settle(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) QTest::qWait(20);
    }

    // Declared first and so destroyed last: the folder is still there while the window, page and
    // record go.
    QTemporaryDir folder_;
    // The order of these three matters. Members are destroyed in reverse, so the host goes before
    // the page it points to, and the page before the record it works on.
    std::unique_ptr<CSystemSet> settings;
    std::unique_ptr<CSettingDlg> page;
    std::unique_ptr<SettingHost> host;
    std::vector<SettingBox> boxes;
    std::vector<QString> pickerTitles;
    QString pickedFolder;
    std::vector<std::filesystem::path> openedFolders;
};

TEST_F(SettingPage, FourTabsOnceHowEverOftenBuiltAndTheHeaderFollowsTheTab)
{
    Open();
    page->Build();  // a second build leaves one set of tabs
    Settle(50);
    ECGTabCtrl* tabs = Tabs();
    ASSERT_EQ(tabs->TabCount(), 4);
    const char16_t* titles[] = {u"基本设置", u"硬件终端设置", u"网络设置", u"高级设置"};
    const char* roots[] = {"pagewnd_setting_basic", "pagewnd_setting_collect", "pagewnd_setting_network",
                           "pagewnd_setting_advanced"};
    const char* skins[] = {"skin.sysSet.iconBasicSet", "skin.sysSet.iconCollectSet", "skin.sysSet.iconNetworkSet",
                           "skin.sysSet.iconAdvancedSet"};
    const char* pictures[] = {"page_setting_basic", "page_setting_collect", "page_setting_network",
                              "page_setting_advanced"};
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_EQ(tabs->IconSkinNames().size(), 8);
    // Runs downwards because tab 0 is already selected. Starting at 3 makes every step a real
    // change (0 to 3, 2, 1, 0), so the header has to follow each time.
    for (int i = 3; i >= 0; --i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabs->TabAt(i)->Text(), QString::fromUtf16(titles[i]));
        EXPECT_NE(ui::FindChildByName(SubPage(i), QString::fromLatin1(roots[i])), nullptr);
        tabs->SetCurSel(i, true);
        EXPECT_EQ(HeaderTitle(), QString::fromUtf16(titles[i]));
        EXPECT_EQ(HeaderSkin(), skins[i]);
        EXPECT_TRUE(SubPage(i)->isVisible());
        // Gives the newly shown sub-page time to paint before its picture is taken.
        Settle(250);
        maintest::SaveGrab(host.get(), QString::fromLatin1(pictures[i]));
    }
    // Captions by text number (the interface language is Chinese here).
    EXPECT_EQ(Control<QPushButton>(kBasic, "btn_save")->text(), QString::fromUtf8(CLangText::GetInstance().GetText(5)));
    EXPECT_EQ(Control<QPushButton>(kCollect, "btn_reset")->text(), QString::fromUtf8(CLangText::GetInstance().GetText(178)));
    EXPECT_EQ(Control<QCheckBox>(kCollect, "check_enable_com")->text(), QString::fromUtf8(CLangText::GetInstance().GetText(265)));

    // One click is handled once, by the sub-page it belongs to.
    Click(kAdvanced, "btn_sava_sysset");
    // The hook adds one entry per box, so a click handled by two sub-pages or by two builds would
    // give more than one.
    EXPECT_EQ(boxes.size(), 1u);
}

// The network port must be digits naming a usable port; a refusal leaves the file as it was.
TEST_F(SettingPage, NetworkPortIsCheckedBeforeAnythingIsSaved)
{
    WriteIni("[MachineSample]\r\nNET_PORTID=8100\r\nCOM_BPM=19200\r\n");
    Open();
    // Taken after Open, so the comparisons below cover the refused saves and not something the
    // page may write while it is built.
    const std::string before = IniBytes();
    // A letter, nothing, a leading space, the values just outside 1 to 65535, a larger one, and
    // full-width digits, which count as digits in Unicode but are not ASCII.
    const char* refused[] = {"80a", "", " 8000", "0", "65536", "99999", "８０００"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        boxes.clear();
        Control<QLineEdit>(kCollect, "edt_net_port")->setText(QString::fromUtf8(text));
        Click(kCollect, "btn_save");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "网络端口有误");
        EXPECT_EQ(boxes[0].caption, "set");
        // The mask keeps the icon bits of the type, so the button flags do not matter to the
        // comparison.
        EXPECT_EQ(boxes[0].type & 0xF0u, ui::MB_ICONERROR);
        EXPECT_EQ(IniBytes(), before);
        // The record in memory must keep the old port as well, or a later save from elsewhere
        // would write the refused one.
        EXPECT_EQ(settings->NET_PORTID, 8100);
    }
    boxes.clear();
    Control<QLineEdit>(kCollect, "edt_net_port")->setText(QStringLiteral("8000"));
    Click(kCollect, "btn_save");
    EXPECT_TRUE(boxes.empty()) << "no message on success";
    EXPECT_EQ(Fresh().NET_PORTID, 8000);
    // The saved port must not disturb the baud rate that came from the ini.
    EXPECT_EQ(Fresh().COM_BPM, 19200);
}

TEST_F(SettingPage, SerialPortsAreShownAndSavedByNumber)
{
    // Must exist before the ports are listed here and again in Open. It guarantees that COM3 is
    // among them on a machine without serial ports.
    PseudoPort com3(3);
    std::vector<std::string> names;
    EnumSerialPorts(names);
    // The ini names COM7, and the fallback below is tested only if that port is absent.
    ASSERT_EQ(std::count(names.begin(), names.end(), "COM7"), 0) << "this machine has a COM7";
    WriteIni("[MachineSample]\r\nMachine_Type=1\r\nCOM_Used=1\r\nCOM_PORTNO=7\r\n");
    Open();
    auto* ports = Control<QComboBox>(kCollect, "combo_serial_port");
    ASSERT_EQ(ports->count(), static_cast<int>(names.size()));
    // Port 7 is not in the list, so the first entry is selected in its place.
    EXPECT_EQ(ports->currentIndex(), 0);
    EXPECT_EQ(ports->currentText().toStdString(), names[0]);
    // Building the page already moves the record in memory from 7 to 1, while the file keeps 7
    // until a save.
    EXPECT_EQ(settings->COM_PORTNO, 1);
    EXPECT_EQ(platform::IniGetInt(IniPath(), "MachineSample", "COM_PORTNO", 0), 7) << "shown, not written";
    EXPECT_TRUE(ports->isEnabled());

    ports->setCurrentIndex(ports->findText(QStringLiteral("COM3")));
    // Item 6 is the 115200 entry, as the saved value below shows.
    Control<QComboBox>(kCollect, "combo_baudrate")->setCurrentIndex(6);
    Click(kCollect, "btn_save");
    const CSystemSet fresh = Fresh();
    // The number comes from the port's name, COM3, and not from its position in the list, which
    // depends on the machine.
    EXPECT_EQ(fresh.COM_PORTNO, 3);
    EXPECT_EQ(fresh.COM_BPM, 115200);
    EXPECT_EQ(fresh.COM_Used, 1);
    EXPECT_EQ(fresh.Machine_Type, 1);

    // The enable box drives both combos.
    Control<QCheckBox>(kCollect, "check_enable_com")->click();
    // The ini had COM_Used=1, so this click switched the box off and both combos must follow
    // without a save.
    EXPECT_FALSE(ports->isEnabled());
    EXPECT_FALSE(Control<QComboBox>(kCollect, "combo_baudrate")->isEnabled());
}

TEST_F(SettingPage, EnableComIsOfferedOnlyForTheEcgMachineSource)
{
    // Types 0 to 2 each have a radio button. Type 5 has none, so nothing may be checked and the
    // serial option stays disabled.
    const struct {
        int machineType;
        bool enabled;
        const char* checkedRadio;  // null: none
    } cases[] = {{0, false, "rdo_collect_box"}, {1, true, "rdo_collect_ecgdev"}, {2, false, "rdo_collect_realtime_ecg"},
                 {5, false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machineType);
        WriteIni("[MachineSample]\r\nMachine_Type=" + std::to_string(c.machineType) + "\r\n");
        // Builds a new record, page and window for each case, since the machine type is read from
        // the ini just written.
        Open();
        EXPECT_EQ(Control<QCheckBox>(kCollect, "check_enable_com")->isEnabled(), c.enabled);
        // For type 5 the name is null, so the && stops before the string comparison and each radio
        // is expected to be unchecked.
        for (const char* radio : {"rdo_collect_box", "rdo_collect_ecgdev", "rdo_collect_realtime_ecg"})
            EXPECT_EQ(Control<QRadioButton>(kCollect, radio)->isChecked(), c.checkedRadio && std::string(radio) == c.checkedRadio) << radio;
    }
}

TEST_F(SettingPage, BasicSelectionsFallBackForValuesOutOfRange)
{
    // With 7 date formats and 5 report formats the valid indexes are 0 to 6 and 0 to 4, so 9 and 7
    // both lie outside.
    WriteIni("[System]\r\nDateFomat=9\r\nReportFormatNaming=7\r\nFontFamily=No Such Font Family\r\n");
    Open();
    auto* dates = Control<QComboBox>(kBasic, "combo_date_format");
    ASSERT_EQ(dates->count(), 7);
    // The date format falls back to the first item, whereas the report format below falls back to
    // its last, index 4.
    EXPECT_EQ(dates->currentText(), "YYYYMMDD_hhmmss");
    auto* reports = Control<QComboBox>(kBasic, "combo_report_format");
    ASSERT_EQ(reports->count(), 5);
    EXPECT_EQ(reports->currentIndex(), 4);
    EXPECT_EQ(reports->currentText(), QStringLiteral("%1[%2]").arg(QString::fromUtf8(CLangText::GetInstance().GetText(331)),
                                                                   QString::fromUtf8(CLangText::GetInstance().GetText(238))));
    auto* fonts = Control<QComboBox>(kBasic, "combo_font");
    EXPECT_EQ(fonts->count(), QFontDatabase::families().size());
    // A system without fonts leaves the list empty, and then there is no item to select.
    if (fonts->count() > 0) {
        EXPECT_EQ(fonts->currentIndex(), 0);
    }

    CLangText::GetInstance().SetLanguage(2);  // Russian
    // The texts are put in when the page is built, so the new language shows after another Build.
    page->Build();
    EXPECT_EQ(Control<QComboBox>(kBasic, "combo_date_format")->itemText(0), QString::fromUtf8("ГГГГММДД_ччммсс"));
    EXPECT_EQ(Control<QComboBox>(kBasic, "combo_date_format")->itemText(6), QString::fromUtf8("ДДММГГГГ"));
}

// Every choice of the Basic sub-page outlives the run; the browser sets the path, and a path
// typed by hand counts only when it names an existing folder.
TEST_F(SettingPage, BasicSaveSurvivesARestart)
{
    const std::filesystem::path browsed = Folder() / "browsed";
    const std::filesystem::path typed = Folder() / "typed";
    std::filesystem::create_directories(browsed);
    std::filesystem::create_directories(typed);
    WriteIni("[System]\r\nECGPrintHospital=城东医院\r\n");
    Open();
    Control<QCheckBox>(kBasic, "chk_autologin")->click();
    Control<QCheckBox>(kBasic, "chk_opendebuglog")->click();
    Control<QComboBox>(kBasic, "combo_date_format")->setCurrentIndex(3);
    Control<QComboBox>(kBasic, "combo_report_format")->setCurrentIndex(2);
    auto* fonts = Control<QComboBox>(kBasic, "combo_font");
    // Takes the second family where there is one, so the choice differs from the first-item
    // fallback.
    const QString font = fonts->count() > 1 ? fonts->itemText(1) : fonts->currentText();
    fonts->setCurrentIndex(fonts->findText(font));
    pickedFolder = QString::fromStdString(browsed.string());
    Click(kBasic, "btn_sel_path");
    ASSERT_EQ(pickerTitles, std::vector<QString>{QStringLiteral("New Path")});
    // The page adds the trailing slash to the picked folder, and the same form is opened and saved
    // below.
    EXPECT_EQ(Control<QLineEdit>(kBasic, "edt_path")->text().toStdString(), browsed.string() + "/");
    Click(kBasic, "btn_open_path");
    ASSERT_EQ(openedFolders.size(), 1u);
    EXPECT_EQ(openedFolders[0], browsed.string() + "/");
    Click(kBasic, "btn_save");
    EXPECT_TRUE(boxes.empty());

    CSystemSet restarted = Fresh();
    EXPECT_EQ(restarted.AutoLogin, 1);
    EXPECT_EQ(restarted.Output_Log, 1);
    // This option was not touched, so saving the sub-page must leave it off.
    EXPECT_EQ(restarted.AutoGenSubId, 0);
    EXPECT_EQ(restarted.DateFomat, 3);
    EXPECT_EQ(restarted.ReportFormatNaming, 2);
    EXPECT_EQ(restarted.FontFamily, font.toStdString());
    EXPECT_EQ(restarted.DefaultWorkPath, browsed.string() + "/");
    EXPECT_EQ(restarted.ECGPrintHospital, "城东医院") << "the display and print keys are written with their values";

    // Typed by hand: a folder that does not exist is refused with a message and nothing saved.
    const std::string before = IniBytes();
    Control<QLineEdit>(kBasic, "edt_path")->setText(QString::fromStdString((Folder() / "missing").string()));
    // A second, valid change goes along with the bad path. The unchanged file then proves that a
    // refusal saves nothing, not even the valid part.
    Control<QComboBox>(kBasic, "combo_date_format")->setCurrentIndex(5);
    Click(kBasic, "btn_save");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(kWorkPathRefusal));
    EXPECT_EQ(IniBytes(), before);
    // An existing folder typed by hand is taken.
    Control<QLineEdit>(kBasic, "edt_path")->setText(QString::fromStdString(typed.string()));
    Click(kBasic, "btn_save");
    // Still the one box from the refusal, as boxes was not cleared; the accepted path adds no
    // message.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Fresh().DefaultWorkPath, typed.string() + "/");
    // The format chosen before the refusal stayed in the combo and is saved now, together with the
    // path.
    EXPECT_EQ(Fresh().DateFomat, 5);
}

TEST_F(SettingPage, RefreshIntervalFallsBackToTheLastItem)
{
    WriteIni("[System]\r\nRefreshCaseSecs=45\r\nAutoRefreshCase=0\r\nMsgReport=1\r\n");
    Open();
    auto* intervals = Control<QComboBox>(kNetwork, "combo_refresh_interval");
    ASSERT_EQ(intervals->count(), 4);
    // 45 seconds is not among the four intervals, so the last one, 120s, is shown.
    EXPECT_EQ(intervals->currentText(), "120s");
    EXPECT_FALSE(intervals->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(kNetwork, "chk_msg_report")->isChecked());
    Control<QCheckBox>(kNetwork, "chk_auto_refresh")->click();
    EXPECT_TRUE(intervals->isEnabled());
    Control<QCheckBox>(kNetwork, "chk_msg_reviewed")->click();
    // Another sub-page's save button does not save this one.
    Click(kCollect, "btn_save");
    // The automatic refresh is switched on by now on screen, but the file must still hold 0.
    EXPECT_EQ(Fresh().AutoRefreshCase, 0);
    Click(kNetwork, "btn_save");
    const CSystemSet fresh = Fresh();
    // The save writes what is shown, so the 45 from the ini becomes 120 although nobody touched
    // the combo.
    EXPECT_EQ(fresh.RefreshCaseSecs, 120);
    EXPECT_EQ(fresh.AutoRefreshCase, 1);
    EXPECT_EQ(fresh.Reviewed, 1);
    EXPECT_EQ(fresh.MsgReport, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SettingPage, AdvancedResetShowsTheBuildTimeStateAndSaveWritesEveryModuleKey)
{
    WriteIni("[System]\r\nHolterModule=0\r\nFCG=1\r\n");
    Open();
    // These boxes are found by id. Both ids are 1300 plus the key's position in the list below:
    // HolterModule is at 1 and FCG at 12, counting from 0.
    auto* holter = ui::FindChildById<QCheckBox>(SubPage(kAdvanced), 1301);
    auto* fcg = ui::FindChildById<QCheckBox>(SubPage(kAdvanced), 1312);
    ASSERT_NE(holter, nullptr);
    ASSERT_NE(fcg, nullptr);
    EXPECT_FALSE(holter->isChecked());
    EXPECT_TRUE(fcg->isChecked());
    EXPECT_EQ(holter->text(), QString::fromUtf8(CLangText::GetInstance().GetText(215)));

    holter->click();
    fcg->click();
    Click(kAdvanced, "btn_sava_sysset");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "设置成功");
    EXPECT_EQ(boxes[0].caption, "高级设置");
    // Switches holter off again without saving, so screen, file (1) and build state (0) can be
    // told apart after the reset.
    holter->click();
    Click(kAdvanced, "btn_reset");
    EXPECT_FALSE(holter->isChecked()) << "the state when the page was built, not the saved one";
    EXPECT_TRUE(fcg->isChecked());

    // The reset changed the boxes on screen and not the file, which still holds the values saved
    // before it.
    const CSystemSet fresh = Fresh();
    EXPECT_EQ(fresh.HolterModule, 1);
    EXPECT_EQ(fresh.FCG, 0);
    const char* keys[] = {
        "RoutineEcg", "HolterModule", "AmbulatoryBP", "DataCorrelative", "AppointCorrelative", "NetCaseModule",
        "CousultCaseModule", "FastCaseModule", "FollowupModule", "FavouriteModule", "EcgVector", "HFEcg", "FCG", "HRV",
        "HRT", "AtropineTest", "LatePotential", "LadderIllus", "CommunityMonthly", "CommunityAmount", "RegionCheckup",
        "DifficultConsult", "DataTrack", "WorkloadStatis", "ScientificStatis", "FuncRoutineEcg", "FuncHolterModule",
        "FuncAmbulatoryBP", "Treatmill", "Upload3rdResult", "ElectronicCase", "Get3rdSysInfo", "UploadDiagnosResult",
        "UploadResultFile", "UseMonitor3rdDirectory", "3rdReportFile", "FileType", "ImageType", "FileNameRule",
        "AutoGenerate3rdFile", "AutoGenerate3rdPatientInfo", "CriticalWarning", "3rdMonitorDirectory", "EMRPath",
        "EMRName", "EMRPara", "webServerIP",
    };
    // The ini started with two keys, so the others can be there only because of the save. The
    // check is for presence, since a value may be empty.
    for (const char* key : keys) EXPECT_TRUE(platform::IniGet(IniPath(), "System", key).has_value()) << key;
}

// The real page in the main window: built with the window, rebuilt on a re-opened tab.
TEST_F(SettingPage, InTheMainWindowAReopenedTabGetsAFreshPage)
{
    // Set before the main window is made, because the window builds its settings page through this
    // factory.
    SetSettingsPageFactory([] { return std::make_unique<CSettingDlg>(); });
    CMainDlg main;
    // RunModal blocks, so the steps are queued to run inside its event loop.
    QTimer::singleShot(0, qApp, [&] {
        ECGTabCtrl* tabs = main.TabStrip();
        ASSERT_NE(tabs, nullptr);
        QWidget* settingsPage = tabs->GetPageWindow(main.NavTabId(kNavSettings));
        ASSERT_NE(settingsPage, nullptr);
        auto* bar = ui::FindChildByName<ECGTabCtrl>(settingsPage, QStringLiteral("SysSetting_TabNav"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->TabCount(), 4);

        // Close 系统设置 and open it again from the navigation tree.
        const int index = [&] {
            // The tab is found by its title; -1 stands for no match and is caught by the check
            // after it.
            for (int i = 0; i < tabs->TabCount(); ++i)
                if (tabs->TabAt(i)->Text() == QStringLiteral("系统设置")) return i;
            return -1;
        }();
        ASSERT_GE(index, 0);
        qobject_cast<QAbstractButton*>(tabs->TabAt(index)->CloseButton())->click();
        Settle(50);
        // Making the leaf current is what opens the tab again, as choosing it in the tree would.
        main.NavTree()->setCurrentItem(ForEachNavLeaf(main.NavTree(), main.NavTree()->topLevelItem(0),
                                                      [](QTreeWidgetItem* item) { return item->text(0) == QStringLiteral("系统设置"); }));
        // The tab id is asked for anew instead of reusing the earlier one, since the first tab is
        // gone.
        QWidget* reopened = tabs->GetPageWindow(main.NavTabId(kNavSettings));
        ASSERT_NE(reopened, nullptr);
        auto* newBar = ui::FindChildByName<ECGTabCtrl>(reopened, QStringLiteral("SysSetting_TabNav"));
        ASSERT_NE(newBar, nullptr);
        EXPECT_EQ(newBar->TabCount(), 4);
        EXPECT_EQ(newBar->GetCurSel(), 0);
        // The page serves the new tab's windows: one click, one answer.
        newBar->SetCurSel(kAdvanced, true);
        auto* save = ui::FindChildByName<QPushButton>(newBar->TabAt(kAdvanced)->PageWindow(), QStringLiteral("btn_sava_sysset"));
        ASSERT_NE(save, nullptr);
        save->click();
        // If the page of the closed tab still answered as well, there would be a second box.
        EXPECT_EQ(boxes.size(), 1u);
        Settle(200);
        maintest::SaveGrab(&main, QStringLiteral("main_window_settings"));
        // Ends the modal loop, so that RunModal returns and the test can finish.
        main.ExitMainWindow();
    });
    main.RunModal(nullptr);
    // The factory is shared state and would otherwise carry over into later tests.
    ClearPageFactories();
}

}  // namespace
}  // namespace workstation
