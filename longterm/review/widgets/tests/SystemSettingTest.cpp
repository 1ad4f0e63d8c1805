// The system settings dialog: pages made on first display, the OK pass over the pages that exist,
// the basic page's checks and stores, and the language and theme relays.
#include <HolterWidgets/DlgSystemSetting.h>

#include "SettingsDialogsSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterWidgets/DlgGDTSetting.h>
#include <HolterWidgets/DlgSystemSettingAdvance.h>
#include <HolterWidgets/DlgSystemSettingBasic.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <platform/Folders.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace settingstest;
namespace fs = std::filesystem;

namespace {

// The owner window of the dialog: keeps the messages the dialog relays to it.
class NotifyWindow : public CVelmoraBaseWnd {
public:
    std::vector<uint32_t> messages;
    // Each message is kept by its number alone, in order of arrival, and answered as handled with
    // 0. Tests that compare the whole vector thus check the order, the repeats and the absence of
    // other messages at once.
    bool OnWindowMessage(uint32_t message, uintptr_t, intptr_t, intptr_t& result) override {
        messages.push_back(message);
        result = 0;
        return true;
    }
    int Count(uint32_t message) const { return int(std::count(messages.begin(), messages.end(), message)); }
};

// click() runs the button's handler before it returns when the two are connected directly, so the
// lines after a call can look at the result. A missing button ends only this helper, not the test.
void Click(CDlgSystemSetting& dialog, int id) {
    auto* button = dialog.FindChildById<CVelmoraBTN>(id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// Cancels the dialog once its loop runs on: a dialog that an OK pass ended keeps its code.
void CancelLater(CDlgSystemSetting& dialog) {
    // The zero timer fires when control is back in the event loop, after the OK pass. Without it a
    // refused OK would leave RunModal waiting for ever. The dialog is also the timer's context, so
    // the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.EndDialog(platform::ui::IDCANCEL); });
}

// Handling one posted message can post another, as when the dialog passes a page's change on to
// its owner. Several rounds let such a chain arrive, and the fixed number makes sure the wait
// ends.
void Flush() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Null for a missing control or one of another class. Pick checks for that; the other callers use
// the result directly.
template <class T>
T* Control(QWidget* page, int id) {
    return qobject_cast<T*>(platform::ui::FindChildById(page, id));
}

// A user's pick in a drop-down list.
void Pick(QWidget* page, int id, int entry) {
    auto* list = Control<QComboBox>(page, id);
    ASSERT_NE(list, nullptr) << id;
    // Setting the index from code does not emit activated(), which Qt keeps for the user's own
    // choice, so the signal is sent by hand. It also goes out when the entry is already the
    // current one, which lets a test pick the stored value again.
    list->setCurrentIndex(entry);
    Q_EMIT list->activated(entry);
}

// The workstation's shared setting says Chinese (a fresh store otherwise takes the system's
// language): the store these tests change.
struct ChineseWorkstation {
    // The value goes to the shared settings first and is then loaded: the singleton keeps its
    // language in memory and would not notice the write alone.
    ChineseWorkstation() {
        CIniReadWrite::SaveInt("ModuleSet", "Language", 0, INI_SYSTEM);
        CEnvSingleton::Instance()->InitLaguage();
    }
};

// Members are destroyed in reverse order, so the dialog goes first, while the owner window it
// points to, the box recorder and the data folder still exist. Keep m_dialog last. SetUp runs when
// all of them are built, but before a test opens the dialog.
class SystemSetting : public ::testing::Test {
protected:
    ChineseWorkstation m_chinese;  // before the dialog, which reads the language
    void SetUp() override {
        // A fatal failure here skips the test body, so no test runs with an invalid folder.
        ASSERT_TRUE(m_data.isValid());
        // A data folder that exists, so that the basic page accepts OK.
        CEnvSingleton::Instance()->SetFilePath(m_data.path().toStdString());
        m_dialog.m_hNotifyWnd = &m_notify;
    }
    QTemporaryDir m_data;
    NotifyWindow m_notify;
    MessageRecorder m_boxes;
    CDlgSystemSetting m_dialog;
};

}  // namespace

TEST_F(SystemSetting, OkRightAfterOpeningAsksTheBasicPageOnlyAndEnds) {
    bool before = false;
    const int code = RunModal(m_dialog, [&] {
        // Read as the first step in the loop, before any click: the basic page is made and shown
        // by the opening itself.
        before = m_dialog.BasicPage() && m_dialog.CurrentPage() == m_dialog.BasicPage();
        Click(m_dialog, IDC_SETTING_OK);
    });
    EXPECT_TRUE(before);
    EXPECT_EQ(code, platform::ui::IDOK);
    // The OK pass asks the pages that exist and does not make the missing ones just to ask them.
    EXPECT_EQ(m_dialog.AdvancePage(), nullptr);
    EXPECT_EQ(m_dialog.GDTPage(), nullptr);
    EXPECT_EQ(m_dialog.MaintainPage(), nullptr);
    EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(SystemSetting, TabsMakePagesOnceAndTheShownTabChangesNothing) {
    RunModal(m_dialog, [&] {
        QWidget* basic = m_dialog.CurrentPage();
        // A click on the tab already shown must neither replace the page nor hide it, and no other
        // page may be made for it.
        Click(m_dialog, IDC_SETTING_TAB_BASIC);
        EXPECT_EQ(m_dialog.CurrentPage(), basic);
        EXPECT_TRUE(basic->isVisible());
        EXPECT_EQ(m_dialog.AdvancePage(), nullptr);

        Click(m_dialog, IDC_SETTING_TAB_GDT);
        QWidget* gdt = m_dialog.CurrentPage();
        EXPECT_EQ(gdt, m_dialog.GDTPage());
        EXPECT_FALSE(basic->isVisible());
        // The page keeps 5 pixels free at each side, 80 at the top and 55 at the bottom. In a
        // dialog of 800 x 600 that gives 790 x 465 at (5, 80).
        EXPECT_EQ(gdt->geometry(), m_dialog.rect().adjusted(5, 80, -5, -55));
        Click(m_dialog, IDC_SETTING_TAB_ADVANCE);
        // The advanced page starts 5 pixels higher than the GDT page, so the two do not share one
        // rectangle.
        EXPECT_EQ(m_dialog.AdvancePage()->geometry(), m_dialog.rect().adjusted(5, 75, -5, -55));
        Click(m_dialog, IDC_SETTING_TAB_GDT);
        EXPECT_EQ(m_dialog.CurrentPage(), gdt);  // the same page, not a new one
        m_dialog.EndDialog(platform::ui::IDCANCEL);
    });
    EXPECT_EQ(m_dialog.MaintainPage(), nullptr);
}

// Names are counted in bytes of the legacy code page (GB18030: two per Chinese character).
TEST_F(SystemSetting, HospitalNameAndDepartmentAreLimitedTo40LegacyBytes) {
    // Bytes and characters part here: with one Latin letter added this is 21 characters but 41
    // bytes and is refused, while 40 Latin letters pass.
    const QString twenty = QString(20, QChar(0x533B));  // "医" × 20 = 40 bytes
    const struct {
        QString hospital;
        QString department;
        unsigned refusal;  // 0: accepted
    } cases[] = {
        {twenty, twenty, 0},
        {QString(), QString(), 0},
        {QString(40, QLatin1Char('a')), QString(), 0},
        {twenty + QLatin1Char('a'), QString(), 337},
        {QString(41, QLatin1Char('a')), QString(), 337},
        {QString(), twenty + QLatin1Char('a'), 339},
    };
    // Each case has its own dialog and recorder, so the box of one refused case is not counted in
    // the next.
    for (const auto& c : cases) {
        CDlgSystemSetting dialog;
        MessageRecorder boxes;
        const int code = RunModal(dialog, [&] {
            QWidget* basic = dialog.BasicPage();
            Control<CVelmoraEditEx>(basic, IDC_BASIC_HOSPITAL)->setText(c.hospital);
            Control<CVelmoraEditEx>(basic, IDC_BASIC_DEPARTMENT)->setText(c.department);
            // The same steps serve both outcomes. An accepted OK has already ended the dialog with
            // IDOK, and the later cancel does not change that; after a refusal it is the cancel
            // that ends the loop.
            Click(dialog, IDC_SETTING_OK);
            CancelLater(dialog);
        });
        if (c.refusal == 0) {
            EXPECT_EQ(code, platform::ui::IDOK) << c.hospital.toStdString();
            EXPECT_TRUE(boxes.boxes.empty());
            // Stored: a fresh load of the settings gives the names back.
            CEnvSingleton::Instance()->InitParam();
            SHospInfo stored;
            CEnvSingleton::Instance()->GetHospitalInfo(stored);
            EXPECT_EQ(QString::fromStdString(stored.HospName), c.hospital);
            EXPECT_EQ(QString::fromStdString(stored.Department), c.department);
        } else {
            EXPECT_EQ(code, platform::ui::IDCANCEL) << c.hospital.toStdString();
            // ASSERT rather than EXPECT, because the next lines read the first box and need it to
            // exist.
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, T(c.refusal));
            EXPECT_EQ(boxes.boxes[0].caption, T(301));
        }
    }
}

TEST_F(SystemSetting, ARefusingBasicPageKeepsTheDialogWhileTheAdvancedPageStores) {
    // The flag has to be off at the start, otherwise the stored "1" at the end would prove
    // nothing.
    ASSERT_FALSE(CEnvSingleton::Instance()->IsAutoAnalisis());
    const int code = RunModal(m_dialog, [&] {
        Click(m_dialog, IDC_SETTING_TAB_ADVANCE);
        Control<QCheckBox>(m_dialog.AdvancePage(), IDC_ADVANCE_AUTO_ANALYSIS)->setChecked(true);
        Click(m_dialog, IDC_SETTING_TAB_BASIC);
        // One letter over the limit of 40 bytes makes the basic page refuse.
        Control<CVelmoraEditEx>(m_dialog.BasicPage(), IDC_BASIC_HOSPITAL)->setText(QString(41, QLatin1Char('h')));
        Click(m_dialog, IDC_SETTING_OK);
        CancelLater(m_dialog);
    });
    EXPECT_EQ(code, platform::ui::IDCANCEL);  // still open after the OK pass
    EXPECT_EQ(m_boxes.Texts(), QStringList{T(337)});
    // The pages store independently: the refusal keeps the dialog open, but it neither stops the
    // advanced page nor takes back what that page stored, even when the user cancels afterwards.
    EXPECT_EQ(LabValue("GlobeParam", "AutoAnalisisFlag"), "1");
    CEnvSingleton::Instance()->InitParam();
    EXPECT_TRUE(CEnvSingleton::Instance()->IsAutoAnalisis());
}

TEST_F(SystemSetting, AMissingDataFolderIsRefusedWithText250AndNothingOfThePageIsStored) {
    const std::string before = ReadFile(LabIni());
    const int code = RunModal(m_dialog, [&] {
        QWidget* basic = m_dialog.BasicPage();
        // A valid new name beside the bad folder. If the page stored its fields one by one as it
        // checked them, this name could reach the file before the refusal.
        Control<CVelmoraEditEx>(basic, IDC_BASIC_HOSPITAL)->setText(QStringLiteral("Other hospital"));
        // A path inside the temporary folder that is never created.
        Control<CVelmoraEditTip>(basic, IDC_BASIC_DATA_FOLDER)->setText(m_data.filePath(QStringLiteral("missing")));
        Click(m_dialog, IDC_SETTING_OK);
        CancelLater(m_dialog);
    });
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].text, T(250));
    EXPECT_EQ(m_boxes.boxes[0].caption, T(12620));  // the box's own caption for an empty one
    EXPECT_EQ(ReadFile(LabIni()), before);
}

TEST_F(SystemSetting, ALanguagePickIsStoredAndRelayedOnceAndTheStoredLanguagePostsNothing) {
    ASSERT_EQ(CEnvSingleton::Instance()->GetLanguage(), LANGUAGE_CHINESE);
    RunModal(m_dialog, [&] {
        QWidget* basic = m_dialog.BasicPage();
        Pick(basic, IDC_BASIC_LANGUAGE, 0);  // the stored one
        // The relay is posted, not sent, so an empty list means something only after the events
        // have been handled.
        Flush();
        EXPECT_TRUE(m_notify.messages.empty());
        Pick(basic, IDC_BASIC_LANGUAGE, 1);
        Flush();
        Pick(basic, IDC_BASIC_LANGUAGE, 1);  // now the stored one
        Flush();
        m_dialog.EndDialog(platform::ui::IDCANCEL);
    });
    // Three picks but one message: only the pick that differs from the language stored at that
    // moment is relayed.
    EXPECT_EQ(m_notify.messages, std::vector<uint32_t>{WM_HOLTER_LANGUAGE_CHANGED});
    // Cancel keeps what was picked.
    EXPECT_EQ(LabValue("GlobeParam", "Language"), "1");
    // Read again: the stand-alone list's own language; hosted by the workstation, the module
    // takes the workstation's (none here: the default, Chinese).
    CEnvSingleton::Instance()->KeepOwnLanguage();
    CEnvSingleton::Instance()->InitParam();
    EXPECT_EQ(CEnvSingleton::Instance()->GetLanguage(), LANGUAGE_ENGLISH);
    // The singleton is shared by the tests that follow, so the flag is turned off again. The
    // reload then takes the workstation's Chinese, although the module's own key still holds 1.
    CEnvSingleton::Instance()->KeepOwnLanguage(false);
    CEnvSingleton::Instance()->InitParam();
    EXPECT_EQ(CEnvSingleton::Instance()->GetLanguage(), LANGUAGE_CHINESE);
}

// The theme is stored only: nothing beside the program is renamed or moved.
TEST_F(SystemSetting, AThemePickIsStoredAndRelayedAndNoFolderBesideTheProgramChanges) {
    const auto listing = [] {
        // The inode is kept beside the name, because two folders that swapped names would leave
        // the list of names the same.
        std::vector<std::pair<std::string, ino_t>> entries;
        for (const auto& entry : fs::directory_iterator(platform::ProgramFolder())) {
            struct stat info {};
            if (entry.is_directory() && stat(entry.path().c_str(), &info) == 0)
                entries.emplace_back(entry.path().filename().string(), info.st_ino);
        }
        // A directory iterator gives its entries in no fixed order; without sorting, two equal
        // listings could compare as different.
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    const auto before = listing();
    // The picks below rely on this start: entry 0 is the stored theme and must be silent, entry 1
    // is the change.
    ASSERT_EQ(CEnvSingleton::Instance()->GetSoftWareTheme(), THEME_0);
    RunModal(m_dialog, [&] {
        Pick(m_dialog.BasicPage(), IDC_BASIC_THEME, 0);
        Flush();
        EXPECT_TRUE(m_notify.messages.empty());
        Pick(m_dialog.BasicPage(), IDC_BASIC_THEME, 1);
        Flush();
        m_dialog.EndDialog(platform::ui::IDCANCEL);
    });
    EXPECT_EQ(m_notify.messages, std::vector<uint32_t>{WM_HOLTER_THEME_CHANGED});
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(LabValue("GlobeParam", "SoftWareTheme"), "1");
    CEnvSingleton::Instance()->InitParam();
    EXPECT_EQ(CEnvSingleton::Instance()->GetSoftWareTheme(), THEME_1);
}

TEST_F(SystemSetting, TheDateFormatFlagTellsWhetherANewFormatWasStored) {
    const EDateFormat stored = CEnvSingleton::Instance()->GetDateFormatW();
    const std::optional<std::string> key = LabValue("GlobeParam", "DateFormat");
    // Set beforehand, so that the 0 found later shows that the dialog clears the flag itself when
    // no new format was stored.
    m_dialog.m_bDateFormatChanged = 1;
    EXPECT_EQ(RunModal(m_dialog, [&] { Click(m_dialog, IDC_SETTING_OK); }), platform::ui::IDOK);
    EXPECT_EQ(m_dialog.m_bDateFormatChanged, 0);
    // Compared as read before, so an OK without a change may not add the key either.
    EXPECT_EQ(LabValue("GlobeParam", "DateFormat"), key);

    // Picks a format that differs from the stored one whatever that is. The enum value serves as
    // the list position too.
    const int other = stored == DATE_FORMAT_DMY ? DATE_FORMAT_YMD : DATE_FORMAT_DMY;
    CDlgSystemSetting again;
    EXPECT_EQ(RunModal(again, [&] {
        // The index alone is enough here, without activated(): the format is read from the list in
        // the OK pass, unlike language and theme, which act when picked.
        Control<QComboBox>(again.BasicPage(), IDC_BASIC_DATE_FORMAT)->setCurrentIndex(other);
        Click(again, IDC_SETTING_OK);
    }),
              platform::ui::IDOK);
    EXPECT_EQ(again.m_bDateFormatChanged, 1);
    EXPECT_EQ(LabValue("GlobeParam", "DateFormat"), std::to_string(other));
    CEnvSingleton::Instance()->InitParam();
    EXPECT_EQ(CEnvSingleton::Instance()->GetDateFormatW(), other);
}

TEST_F(SystemSetting, ALogoFromAPngIsSavedAsABitmapAndACancelledChoiceStoresNoLogoName) {
    QTemporaryDir pictures;
    const QString png = pictures.filePath(QStringLiteral("logo.png"));
    QImage picture(120, 48, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 200));
    ASSERT_TRUE(picture.save(png, "PNG"));
    QString answer = png;
    // `answer` is captured by reference, so clearing it later turns the same chooser into one that
    // was closed. The previous chooser is put back at the end, since this one must not be called
    // after the locals are gone.
    const SettingsPictureChooser previous = SetSettingsPictureChooser([&](QWidget*, const QString&) { return answer; });
    const QString logo = CDlgSystemSettingBasic::LogoFile();

    RunModal(m_dialog, [&] {
        Click(m_dialog, IDC_BASIC_LOGO);
        // The page shows the fixed logo file, not the picture that was chosen: the PNG is
        // converted and saved there at once.
        EXPECT_EQ(m_dialog.BasicPage()->LogoPath(), logo);
        m_dialog.EndDialog(platform::ui::IDCANCEL);  // the logo is stored when chosen
    });
    QImageReader reader(logo);
    // Asked before read(), since the reader need not know the format any more once the image has
    // been read.
    EXPECT_EQ(reader.format(), "bmp");
    const QImage saved = reader.read();
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), picture.size());
    // The middle of the 120 x 48 picture. The exact colour can be expected because neither PNG nor
    // this bitmap loses any.
    EXPECT_EQ(QColor(saved.pixel(60, 24)), QColor(10, 120, 200));
    EXPECT_EQ(LabValue("GlobeParam", "HospitalLogoFile"), logo.toStdString());

    // The page reopens with the fixed logo file; a closed file dialog clears it, and OK then
    // stores an empty logo name while the file stays.
    answer.clear();
    CDlgSystemSetting again;
    EXPECT_EQ(RunModal(again, [&] {
        EXPECT_EQ(again.BasicPage()->LogoPath(), logo);
        Click(again, IDC_BASIC_LOGO);
        EXPECT_TRUE(again.BasicPage()->LogoPath().isEmpty());
        EXPECT_TRUE(again.BasicPage()->Logo().isNull());
        Click(again, IDC_SETTING_OK);
    }),
              platform::ui::IDOK);
    EXPECT_EQ(LabValue("GlobeParam", "HospitalLogoFile"), "");
    EXPECT_TRUE(QFileInfo::exists(logo));
    SetSettingsPictureChooser(previous);
}

TEST_F(SystemSetting, LanguageAndThemeChangesReachEveryPageThatExists) {
    RunModal(m_dialog, [&] {
        // Makes the other two pages and ends on the basic one, so the changes below also have to
        // reach pages that are hidden.
        for (int id : {IDC_SETTING_TAB_ADVANCE, IDC_SETTING_TAB_GDT, IDC_SETTING_TAB_BASIC}) Click(m_dialog, id);
        Pick(m_dialog.BasicPage(), IDC_BASIC_THEME, 1);
        Flush();
        // Under theme 1 the selected tab's caption is marked; the pages keep working.
        EXPECT_EQ(m_dialog.CurrentPage(), m_dialog.BasicPage());
        Pick(m_dialog.BasicPage(), IDC_BASIC_LANGUAGE, 1);
        Flush();
        m_dialog.EndDialog(platform::ui::IDCANCEL);
    });
    // Each change arrives once and in the order of the picks, however many pages exist.
    EXPECT_EQ(m_notify.messages, (std::vector<uint32_t>{WM_HOLTER_THEME_CHANGED, WM_HOLTER_LANGUAGE_CHANGED}));
    // The relay skips the page that was never opened instead of making it.
    EXPECT_EQ(m_dialog.MaintainPage(), nullptr);
}

TEST_F(SystemSetting, EnterDoesNotCloseAndEscapeCancels) {
    const int code = RunModal(m_dialog, [&] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the next line sees the dialog's
        // reaction. It does not take ownership either, which allows the event to live on the
        // stack.
        QCoreApplication::sendEvent(&m_dialog, &enter);
        EXPECT_TRUE(m_dialog.IsRunningModal());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_dialog, &escape);
    });
    EXPECT_EQ(code, platform::ui::IDCANCEL);
}

TEST_F(SystemSetting, ADeviceChangeBeforeTheMaintenancePageExistsIsAnsweredTrue) {
    RunModal(m_dialog, [&] {
        // The message is meant for the maintenance page. Without one the dialog answers 1 itself
        // and does not make the page for it.
        EXPECT_EQ(platform::ui::SendWindowMessage(&m_dialog, WM_HOLTER_DEVICECHANGE, 0x8000, 0), 1);
        EXPECT_EQ(m_dialog.MaintainPage(), nullptr);
        m_dialog.EndDialog(platform::ui::IDCANCEL);
    });
}
