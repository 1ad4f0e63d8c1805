// The GDT and advanced pages of the system settings on their own and in the dialog: what they
// store, what they leave alone, and a settings file that cannot be written.
#include <HolterWidgets/DlgGDTSetting.h>
#include <HolterWidgets/DlgSystemSetting.h>
#include <HolterWidgets/DlgSystemSettingAdvance.h>
#include <HolterWidgets/DlgSystemSettingBasic.h>

#include "SettingsDialogsSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace settingstest;
namespace fs = std::filesystem;

namespace {

// Gives null when the control is of another class than T. The callers here use the result without
// a check, so T has to be the control's own class or a base of it.
template <class T>
T* PagesControl(QWidget* page, int id) {
    return qobject_cast<T*>(platform::ui::FindChildById(page, id));
}

// ASSERT_NE returns from this helper only: a missing button is reported with its id, and the steps
// after the call still run.
void PagesClick(CDlgSystemSetting& dialog, int id) {
    auto* button = dialog.FindChildById<CVelmoraBTN>(id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// The order counts, because the tests reach the colours by position: entry 1 is COLOR_V and entry
// 16 is COLOR_DF, the same numbers that the advanced page's Colour() takes.
const char* const kColourKeys[] = {"COLOR_N",   "COLOR_V",  "COLOR_S",  "COLOR_X",  "COLOR_A",      "COLOR_J",
                                   "COLOR_VE",  "COLOR_SE", "COLOR_JE", "COLOR_ABE", "COLOR_BBB",   "COLOR_AP",
                                   "COLOR_VP",  "COLOR_AVP", "COLOR_PF", "COLOR_PVF", "COLOR_DF",   "COLOR_DVF",
                                   "COLOR_USERDEF"};

// Reads the keys in the order of kColourKeys. The optional leaves room for a key that is not in
// the file, so comparing two of these lists can also show a key that was added or lost, not just a
// changed value.
std::vector<std::optional<std::string>> StoredColours() {
    std::vector<std::optional<std::string>> values;
    for (const char* key : kColourKeys) values.push_back(LabValue("GlobeParam", key));
    return values;
}

// The settings file replaced by a folder of its name: every write to it fails, also for root.
class UnwritableLabIni {
public:
    // The member initialiser runs before the body, so the text is already kept when the file is
    // removed. The folder can take the name only after that removal.
    UnwritableLabIni() : m_saved(ReadFile(LabIni())) {
        fs::remove(LabIni());
        fs::create_directory(LabIni());
    }
    // Puts the old text back, so that later tests find the settings as they were. The folder has
    // to go first, since a file cannot be written under its name.
    ~UnwritableLabIni() {
        fs::remove_all(LabIni());
        WriteFile(LabIni(), m_saved);
    }

private:
    std::string m_saved;
};

// The folder is made first because saving a picture does not create missing folders; mkpath also
// makes the parents and accepts a folder that is already there.
void SaveArtefact(QWidget& widget, const QString& name) {
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    widget.grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/")) + name + QStringLiteral(".png"));
}

}  // namespace

// The rule is "contains", not "ends with": REQ.GDT.BAK stays as typed although it ends in .BAK,
// while order.gdt becomes order.gdt.GDT because the lower-case form does not count. An empty name
// is not left empty but becomes .GDT.
TEST(GDTPage, FileNamesGetTheExtensionUnlessTheyContainItCaseSensitively) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"ORDER", "ORDER.GDT"},           {"order.gdt", "order.gdt.GDT"}, {"REQ.GDT.BAK", "REQ.GDT.BAK"},
                 {"EDP_EKG.GDT", "EDP_EKG.GDT"}, {"", ".GDT"}};
    for (const auto& c : cases)
        EXPECT_EQ(CDlgGDTSetting::WithGdtExtension(QString::fromUtf8(c.typed)).toStdString(), c.stored) << c.typed;
}

TEST(GDTPage, StoresTheTypedValuesWithExactlyOneResultMoment) {
    SGDTCfg on;
    CEnvSingleton::Instance()->GetGDTInfo(on);
    // With the exchange off the page disables its radio buttons, and click() does nothing on a
    // disabled button. The switch must therefore be stored before a page is built.
    on.Switch = 1;
    ASSERT_EQ(CEnvSingleton::Instance()->SaveGDTInfo(on), 0);

    // The second round starts from what the first one stored, so it also shows that choosing one
    // moment clears the other.
    for (const int radio : {IDC_GDT_AFTER_DIAGNOSIS, IDC_GDT_AFTER_NEW}) {
        CDlgGDTSetting page;
        PagesControl<CVelmoraEditTip>(&page, IDC_GDT_FOLDER)->setText(QStringLiteral("/srv/gdt exchange"));
        PagesControl<CVelmoraEditTip>(&page, IDC_GDT_INPUT)->setText(QStringLiteral("ORDER"));
        PagesControl<CVelmoraEditTip>(&page, IDC_GDT_OUTPUT)->setText(QStringLiteral("REQ.GDT.BAK"));
        PagesControl<CVelmoraEditTip>(&page, IDC_GDT_SEND)->setText(QStringLiteral("ECG1"));
        PagesControl<CVelmoraEditTip>(&page, IDC_GDT_RECEIVE)->setText(QString());
        PagesControl<QRadioButton>(&page, radio)->click();
        // Sent straight to the page, without the dialog around it. The answer 1 means that the
        // page has stored its values; 0 is its refusal, as with the unwritable file below.
        EXPECT_EQ(platform::ui::SendWindowMessage(&page, WM_HOLTER_APPLY_SETTINGS, 0, 0), 1);

        const bool afterDiagnosis = radio == IDC_GDT_AFTER_DIAGNOSIS;
        EXPECT_EQ(LabValue("GDTSetInfo", "GDT_Switch"), "1");
        EXPECT_EQ(LabValue("GDTSetInfo", "GDT_Path"), "/srv/gdt exchange");
        EXPECT_EQ(LabValue("GDTSetInfo", "GDT_InputName"), "ORDER.GDT");
        EXPECT_EQ(LabValue("GDTSetInfo", "GDT_OutputName"), "REQ.GDT.BAK");
        EXPECT_EQ(LabValue("GDTSetInfo", "GDT_SendID"), "ECG1");
        // An ID may be empty and is stored that way, unlike an empty file name, which would gain
        // the extension.
        EXPECT_EQ(LabValue("GDTSetInfo", "GDT_RecieveID"), "");
        EXPECT_EQ(LabValue("GDTSetInfo", "GDT_CreateAftNew"), afterDiagnosis ? "0" : "1");
        EXPECT_EQ(LabValue("GDTSetInfo", "GDT_CreateAftDia"), afterDiagnosis ? "1" : "0");
        // A fresh load gives the same group, and a new page shows its moment.
        CEnvSingleton::Instance()->InitParam();
        SGDTCfg stored;
        CEnvSingleton::Instance()->GetGDTInfo(stored);
        EXPECT_EQ(stored.InputName, "ORDER.GDT");
        EXPECT_EQ(stored.CreateAftDia, afterDiagnosis ? 1 : 0);
        CDlgGDTSetting reopened;
        EXPECT_TRUE(PagesControl<QRadioButton>(&reopened, radio)->isChecked());
    }
}

TEST(GDTPage, TheSwitchEnablesTheEditsTheRadiosAndTheBrowseButton) {
    CDlgGDTSetting page;  // a fresh store: the exchange is off
    const int controls[] = {IDC_GDT_FOLDER, IDC_GDT_INPUT,     IDC_GDT_OUTPUT,          IDC_GDT_SEND,
                            IDC_GDT_RECEIVE, IDC_GDT_AFTER_NEW, IDC_GDT_AFTER_DIAGNOSIS, IDC_GDT_BROWSE};
    for (int id : controls) EXPECT_FALSE(platform::ui::FindChildById(&page, id)->isEnabled()) << id;
    // With the exchange off the edit is read-only as well as disabled, so the switch has to turn
    // two properties at each click.
    EXPECT_TRUE(PagesControl<CVelmoraEditTip>(&page, IDC_GDT_INPUT)->isReadOnly());
    PagesControl<QCheckBox>(&page, IDC_GDT_SWITCH)->click();
    for (int id : controls) EXPECT_TRUE(platform::ui::FindChildById(&page, id)->isEnabled()) << id;
    EXPECT_FALSE(PagesControl<CVelmoraEditTip>(&page, IDC_GDT_INPUT)->isReadOnly());
    PagesControl<QCheckBox>(&page, IDC_GDT_SWITCH)->click();
    EXPECT_FALSE(platform::ui::FindChildById(&page, IDC_GDT_BROWSE)->isEnabled());
}

TEST(GDTPage, ABrowsedFolderEndsWithASeparatorAndAClosedChooserChangesNothing) {
    QString answer = QStringLiteral("/data/gdt");
    // The lambda holds `answer` by reference, so each later assignment decides what the next click
    // on the browse button gets. The chooser outlives this call, which is why the previous one is
    // kept and put back at the end, before the captured locals disappear.
    const SettingsFolderChooser previous = SetSettingsFolderChooser([&](QWidget*, const QString& title) {
        EXPECT_EQ(title, T(161));
        return answer;
    });
    SGDTCfg on;
    CEnvSingleton::Instance()->GetGDTInfo(on);
    // The browse button works only while the exchange is on, so the switch is stored before the
    // page is built.
    on.Switch = 1;
    CEnvSingleton::Instance()->SaveGDTInfo(on);
    CDlgGDTSetting page;
    auto* folder = PagesControl<CVelmoraEditTip>(&page, IDC_GDT_FOLDER);
    PagesControl<CVelmoraBTN>(&page, IDC_GDT_BROWSE)->click();
    EXPECT_EQ(folder->text(), "/data/gdt/");
    // This answer already ends with a separator and must not get a second one.
    answer = QStringLiteral("/data/other/");
    PagesControl<CVelmoraBTN>(&page, IDC_GDT_BROWSE)->click();
    EXPECT_EQ(folder->text(), "/data/other/");
    // An empty answer stands for a chooser closed without a choice; the folder from the click
    // before has to stay.
    answer.clear();
    PagesControl<CVelmoraBTN>(&page, IDC_GDT_BROWSE)->click();
    EXPECT_EQ(folder->text(), "/data/other/");
    SetSettingsFolderChooser(previous);
}

TEST(GDTPage, OkWithoutShowingTheGdtTabLeavesTheSettingsFileAsItWas) {
    QTemporaryDir data;
    // The basic page refuses OK when its data folder does not exist, so a real one is set before
    // the dialogs open.
    CEnvSingleton::Instance()->SetFilePath(data.path().toStdString());
    // A first OK pass writes what the basic page keeps; the second must change nothing.
    for (int pass = 0; pass < 2; ++pass) {
        const std::string before = ReadFile(LabIni());
        CDlgSystemSetting dialog;
        EXPECT_EQ(RunModal(dialog, [&] { PagesClick(dialog, IDC_SETTING_OK); }), platform::ui::IDOK);
        // The page was not made for the OK pass either, so none of its values could be written.
        EXPECT_EQ(dialog.GDTPage(), nullptr);
        if (pass == 1) EXPECT_EQ(ReadFile(LabIni()), before);
    }
}

TEST(GDTPage, AnUnwritableSettingsFileIsReportedAndRefused) {
    MessageRecorder boxes;
    {
        CDlgGDTSetting page;
        PagesControl<CVelmoraEditTip>(&page, IDC_GDT_INPUT)->setText(QStringLiteral("NEW"));
        // Declared after the page, so that the page loads its values from the real file and only
        // the storing fails. It is destroyed first, and the file is back when the block ends.
        UnwritableLabIni unwritable;
        EXPECT_EQ(platform::ui::SendWindowMessage(&page, WM_HOLTER_APPLY_SETTINGS, 0, 0), 0);
    }
    // One box for the whole page, although the page stores several keys.
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

// Both pages with a proportional layout scale every control's edges with the page size.
TEST(GDTPage, ControlsFollowThePageSizeProportionally) {
    CDlgGDTSetting gdt;
    CDlgSystemSettingAdvance advance;
    for (const auto& [page, id] : {std::pair<QWidget*, int>{&gdt, IDC_GDT_BROWSE},
                                   std::pair<QWidget*, int>{&advance, IDC_ADVANCE_RESTORE_COLOURS}}) {
        QWidget* control = platform::ui::FindChildById(page, id);
        // The size the page was laid out for is the base of the scaling. Giving the page this same
        // size before it is shown makes `before` the unscaled geometry.
        const QSize laidOut = control->parentWidget()->size();
        page->resize(laidOut);
        page->show();
        QCoreApplication::processEvents();
        const QRect before = control->geometry();
        // The two directions grow by different factors, 2 and 3/2, so an edge scaled with the
        // wrong one does not match.
        const QSize grown(laidOut.width() * 2, laidOut.height() * 3 / 2);
        page->resize(grown);
        QCoreApplication::processEvents();
        const QRect after = control->geometry();
        // new edge = new size × old edge / old size, truncated
        const auto scaled = [](int edge, int to, int from) { return to * edge / from; };
        EXPECT_EQ(after.left(), scaled(before.left(), grown.width(), laidOut.width())) << id;
        // left() + width() is used because QRect::right() is one pixel less, and scaling that
        // would give another result.
        EXPECT_EQ(after.left() + after.width(), scaled(before.left() + before.width(), grown.width(), laidOut.width()))
            << id;
        EXPECT_EQ(after.top(), scaled(before.top(), grown.height(), laidOut.height())) << id;
        // Each edge is truncated on its own, so a height is not simply scaled. With a page height
        // of 200 grown to 300, a top of 11 becomes 16 and a bottom of 36 becomes 54: the control
        // is 38 high, while scaling its height of 25 alone would give 37.
        EXPECT_EQ(after.top() + after.height(),
                  scaled(before.top() + before.height(), grown.height(), laidOut.height()))
            << id;
    }
}

TEST(AdvancedPage, RestoringTheDefaultsThenCancelLeavesTheColoursAlone) {
    // Both values differ from the defaults checked below, so the restore has something to change
    // and a wrong store on Cancel would show.
    ASSERT_EQ(CIniReadWrite::SaveInt("GlobeParam", "COLOR_V", 0x123456, INI_LAB), 0);
    ASSERT_EQ(CIniReadWrite::SaveInt("GlobeParam", "COLOR_DF", 0x00FF00, INI_LAB), 0);
    // The values were written directly to the file; the singleton has to load again before the
    // dialog can show them.
    CEnvSingleton::Instance()->InitParam();
    const auto before = StoredColours();
    const std::string file = ReadFile(LabIni());
    CDlgSystemSetting dialog;
    const int code = RunModal(dialog, [&] {
        PagesClick(dialog, IDC_SETTING_TAB_ADVANCE);
        CDlgSystemSettingAdvance* page = dialog.AdvancePage();
        EXPECT_EQ(page->Colour(1), 0x123456u);
        PagesClick(dialog, IDC_ADVANCE_RESTORE_COLOURS);
        // The restore changes only the colours the page holds. They would reach the file with the
        // OK pass, which this test never runs.
        EXPECT_EQ(page->Colour(1), 0x3B4AFEu);
        EXPECT_EQ(page->Colour(16), 0xBAAF67u);
        PagesClick(dialog, IDC_SETTING_CANCEL);
    });
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    EXPECT_EQ(StoredColours(), before);
    // Comparing the whole file also covers the keys that are not colours.
    EXPECT_EQ(ReadFile(LabIni()), file);
}

TEST(AdvancedPage, OkWritesOnlyTheChangedColoursAndHandsTheFiltersToTheEngine) {
    QTemporaryDir data;
    CEnvSingleton::Instance()->SetFilePath(data.path().toStdString());
    ASSERT_EQ(CIniReadWrite::SaveInt("GlobeParam", "COLOR_V", 0x123456, INI_LAB), 0);
    CEnvSingleton::Instance()->InitParam();
    auto expected = StoredColours();
    // The file holds a colour as decimal text, here 3885822. The other entries stay as they were
    // read, including keys without a value, so a default written beside COLOR_V would fail the
    // comparison.
    expected[1] = std::to_string(0x3B4AFE);
    // Replaces whatever an earlier test left in the engine, so an old filter group cannot pass for
    // the one this OK hands over.
    CHolterDataGetSingleton::GetInstance()->SetSFilterCfg(SFilterCfg{});

    CDlgSystemSetting dialog;
    const int code = RunModal(dialog, [&] {
        PagesClick(dialog, IDC_SETTING_TAB_ADVANCE);
        QWidget* page = dialog.AdvancePage();
        PagesClick(dialog, IDC_ADVANCE_RESTORE_COLOURS);
        PagesControl<QComboBox>(page, IDC_ADVANCE_HIGH_PASS)->setCurrentIndex(2);
        PagesControl<QComboBox>(page, IDC_ADVANCE_LOW_PASS)->setCurrentIndex(3);
        PagesControl<QComboBox>(page, IDC_ADVANCE_MAINS)->setCurrentIndex(1);
        PagesControl<QComboBox>(page, IDC_ADVANCE_PACE_12)->setCurrentIndex(3);
        PagesControl<QComboBox>(page, IDC_ADVANCE_PACE_3)->setCurrentIndex(1);
        PagesControl<QCheckBox>(page, IDC_ADVANCE_SIGNATURE)->setChecked(!CEnvSingleton::Instance()->IsSignatureInUse());
        PagesClick(dialog, IDC_SETTING_OK);
    });
    EXPECT_EQ(code, platform::ui::IDOK);
    EXPECT_EQ(StoredColours(), expected);
    SFilterCfg engine;
    CHolterDataGetSingleton::GetInstance()->GetSFilterCfg(engine);
    // The positions picked in the high-pass, low-pass and mains lists, in that order. The outer
    // parentheses keep the commas from splitting the macro's arguments.
    EXPECT_EQ(engine, (SFilterCfg{2, 3, 1}));

    // A fresh load gives every value back.
    const bool signature = CEnvSingleton::Instance()->IsSignatureInUse();
    // The signature flag was read before this reload, so the check below sets the value in memory
    // against the one from the file.
    CEnvSingleton::Instance()->InitParam();
    SFilterCfg stored;
    CEnvSingleton::Instance()->GetFilterCfg(stored);
    EXPECT_EQ(stored, (SFilterCfg{2, 3, 1}));
    EXPECT_EQ(CEnvSingleton::Instance()->GetPaceChannel12(), 3);
    EXPECT_EQ(CEnvSingleton::Instance()->GetPaceChannel3(), 1);
    EXPECT_EQ(CEnvSingleton::Instance()->IsSignatureInUse(), signature);
    EXPECT_EQ(CEnvSingleton::Instance()->GetTemplateWaveColor(static_cast<ETemplateType>(1), 0), 0x3B4AFEu);
}

TEST(AdvancedPage, AnUnwritableSettingsFileIsReported) {
    MessageRecorder boxes;
    CDlgSystemSettingAdvance page;
    page.OnBnClickedRestoreDefaults();
    // The page writes only changed colours; this one gives it something to write.
    page.SetColour(0, 0x010203);
    UnwritableLabIni unwritable;
    EXPECT_EQ(platform::ui::SendWindowMessage(&page, WM_HOLTER_APPLY_SETTINGS, 0, 0), 0);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST(AdvancedPage, FillsItsListsFromTheStore) {
    CDlgSystemSettingAdvance page;
    const struct {
        int id;
        int entries;
    } lists[] = {{IDC_ADVANCE_PACE_12, 4}, {IDC_ADVANCE_PACE_3, 2}, {IDC_ADVANCE_HIGH_PASS, 4},
                 {IDC_ADVANCE_LOW_PASS, 4}, {IDC_ADVANCE_MAINS, 3}};
    // The position of an entry is the value that gets stored: picking 2, 3 and 1 in the test above
    // stores just these numbers. Adding or moving entries would change the meaning of existing
    // settings.
    for (const auto& list : lists) EXPECT_EQ(PagesControl<QComboBox>(&page, list.id)->count(), list.entries) << list.id;
    EXPECT_EQ(PagesControl<QComboBox>(&page, IDC_ADVANCE_PACE_3)->itemText(1), "CH2");
    EXPECT_EQ(PagesControl<QComboBox>(&page, IDC_ADVANCE_LOW_PASS)->itemText(0), T(1707));
    EXPECT_EQ(PagesControl<QComboBox>(&page, IDC_ADVANCE_MAINS)->itemText(2), "60" + T(1708));
}

// A picture of the dialog on each of its four pages, kept to be looked at.
TEST(SystemSettingPictures, EveryPage) {
    QTemporaryDir data;
    CEnvSingleton::Instance()->SetFilePath(data.path().toStdString());
    CDlgSystemSetting dialog;
    RunModal(dialog, [&] {
        const std::pair<int, const char*> pages[] = {{IDC_SETTING_TAB_BASIC, "CDlgSystemSetting-basic"},
                                                     {IDC_SETTING_TAB_ADVANCE, "CDlgSystemSetting-advanced"},
                                                     {IDC_SETTING_TAB_MAINTAIN, "CDlgSystemSetting-maintenance"},
                                                     {IDC_SETTING_TAB_GDT, "CDlgSystemSetting-GDT"}};
        for (const auto& [tab, name] : pages) {
            PagesClick(dialog, tab);
            // Lets the new page be laid out and painted before the picture is taken.
            QCoreApplication::processEvents();
            SaveArtefact(dialog, QString::fromLatin1(name));
        }
        dialog.EndDialog(platform::ui::IDCANCEL);
    });
    // The pages stay alive after the modal loop has ended, as long as the dialog object does.
    EXPECT_NE(dialog.MaintainPage(), nullptr);
}
