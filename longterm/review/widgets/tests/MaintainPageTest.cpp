// The maintenance page: the identity of the card the removable-media provider offers first, a
// fresh identity for every card, the firmware hook and the manual.
#include <HolterWidgets/DlgSystemSettingMaintain.h>

#include "SettingsDialogsSupport.h"

#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/XPGroupBox.h>
#include <platform/Folders.h>
#include <platform/ui/Layout.h>

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdlib>

using namespace settingstest;
namespace fs = std::filesystem;

namespace {

// Folders standing in for removable volumes, each optionally laid out as a recorder card.
class MaintainPage : public ::testing::Test {
protected:
    // Without configInfo the folder stays empty and stands for a volume that is no recorder card.
    // Using a name again gives the same folder with new contents, which the table of type texts
    // relies on.
    fs::path Volume(const std::string& name, const std::string& configInfo = {}) {
        const fs::path root = fs::path(m_dir.path().toStdString()) / name;
        fs::create_directories(root);
        if (!configInfo.empty()) WriteFile(root / "ConfigInfo.ini", configInfo);
        return root;
    }
    // Joins the roots with colons in the order given, which is the order in which the page meets
    // them. Each call replaces the earlier list, so a test can swap cards while a page is open.
    static void Offer(const std::vector<fs::path>& roots) {
        std::string list;
        for (const fs::path& root : roots) list += (list.empty() ? "" : ":") + root.string();
        // An empty list must still replace the real devices: a folder that does not exist.
        if (list.empty()) list = "/nonexistent-volume";
        setenv("QUENTA_REMOVABLE", list.c_str(), 1);
    }
    // Asks isHidden and not isVisible because the pages are not shown in these tests, and a child
    // of an unshown page is never visible. An id without a label also gives "<hidden>".
    static QString Shown(CDlgSystemSettingMaintain& page, int id) {
        auto* label = qobject_cast<QLabel*>(platform::ui::FindChildById(&page, id));
        return label && !label->isHidden() ? label->text() : QStringLiteral("<hidden>");
    }
    // The variable and the hook belong to the whole process, so they are cleared after each test,
    // even one that stopped at a failed ASSERT.
    void TearDown() override {
        unsetenv("QUENTA_REMOVABLE");
        SetRecorderFirmwareUpdateHook(nullptr);
    }
    QTemporaryDir m_dir;
};

std::string Card(const std::string& recordInfo) { return "[RecordInfo]\r\n" + recordInfo; }

// The hook is a plain function pointer and cannot capture anything, so what it sees is kept in
// globals. The test resets the counter before use.
int g_hookCalls = 0;
QWidget* g_hookParent = nullptr;
void RecordingHook(QWidget* parent) {
    ++g_hookCalls;
    g_hookParent = parent;
}

}  // namespace

TEST_F(MaintainPage, ShowsTheFirstCardInTheProvidersOrderAndIgnoresVolumesWithoutTheFile) {
    const fs::path plain = Volume("stick");
    const fs::path first = Volume("a", Card("RecorderType=1\r\nHardwareVersion=H1\r\nSoftwareVersion=S1\r\n"
                                            "SoftwareType=0\r\nSerialNum=SN-A\r\n"));
    const fs::path second = Volume("b", Card("RecorderType=0\r\nSerialNum=SN-B\r\n"));
    // The volume without the file comes first and has to be passed over. Both others are cards, so
    // the serial number SN-A proves that the order decides.
    Offer({plain, first, second});
    CDlgSystemSettingMaintain page;
    EXPECT_EQ(page.CardRoot(), first);
    EXPECT_EQ(Shown(page, IDC_MAINTAIN_SERIAL), "SN-A");
    EXPECT_EQ(Shown(page, IDC_MAINTAIN_TYPE), T(12565));
    EXPECT_EQ(Shown(page, IDC_MAINTAIN_HARDWARE), "H1");
    EXPECT_EQ(Shown(page, IDC_MAINTAIN_SOFTWARE), "S1" + T(1742));
    // This label's text number equals its control id.
    EXPECT_EQ(Shown(page, 55021), T(55021));
    auto* group = qobject_cast<CXPGroupBox*>(platform::ui::FindChildById(&page, IDC_MAINTAIN_GROUP));
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->isHidden());

    page.resize(560, 380);
    // The folder is created first, since saving an image does not create missing folders.
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    EXPECT_TRUE(page.grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/maintain_page.png"))));
}

TEST_F(MaintainPage, TypeAndSoftwareTexts) {
    struct Row {
        const char* keys;
        QString type, software;
    };
    // Types 0 to 3 map to the texts 12564 to 12567, and any other type here gives text 263, which
    // also stands for a missing version. Software type 0 adds text 1742 and type 1 adds 1743, even
    // behind a missing version, while type 2 adds nothing.
    const Row rows[] = {
        {"RecorderType=0\r\nSoftwareVersion=V\r\nSoftwareType=1\r\n", T(12564), "V" + T(1743)},
        {"RecorderType=2\r\nSoftwareVersion=V\r\nSoftwareType=2\r\n", T(12566), "V"},
        {"RecorderType=3\r\n", T(12567), T(263)},
        {"RecorderType=4\r\nSoftwareType=0\r\n", T(263), T(263) + T(1742)},
        {"HardwareVersion=H\r\n", T(263), T(263)},  // no type: the start value -1
    };
    for (const Row& row : rows) {
        // The card must be on offer before the page is built, because the page reads it during
        // construction.
        Offer({Volume("card", Card(row.keys))});
        CDlgSystemSettingMaintain page;
        EXPECT_EQ(Shown(page, IDC_MAINTAIN_TYPE), row.type) << row.keys;
        EXPECT_EQ(Shown(page, IDC_MAINTAIN_SOFTWARE), row.software) << row.keys;
    }
}

TEST_F(MaintainPage, ANewCardNeverShowsTheKeysOfThePreviousOne) {
    const fs::path first = Volume("a", Card("RecorderType=1\r\nHardwareVersion=H1\r\nSerialNum=SN-A\r\n"));
    const fs::path second = Volume("b", Card("RecorderType=0\r\n"));
    Offer({first});
    CDlgSystemSettingMaintain page;
    EXPECT_EQ(Shown(page, IDC_MAINTAIN_SERIAL), "SN-A");

    // The second card has only a type, so a serial or hardware text left over from the first would
    // show up. Both must fall back to text 263.
    Offer({second});
    page.OnDeviceChange(MAINTAIN_DEVICE_ARRIVED);
    EXPECT_EQ(page.CardRoot(), second);
    EXPECT_EQ(Shown(page, IDC_MAINTAIN_SERIAL), T(263));
    EXPECT_EQ(Shown(page, IDC_MAINTAIN_HARDWARE), T(263));
    EXPECT_EQ(Shown(page, IDC_MAINTAIN_TYPE), T(12564));
}

TEST_F(MaintainPage, RemovingTheLastCardHidesTheInformationAndOtherEventsDoNothing) {
    Offer({Volume("a", Card("SerialNum=SN-A\r\n"))});
    CDlgSystemSettingMaintain page;
    ASSERT_EQ(Shown(page, IDC_MAINTAIN_SERIAL), "SN-A");

    Offer({});
    // The card is already gone from the list, yet its serial stays because this event triggers no
    // new search. No event loop runs in between, so a timer cannot change the page either.
    page.OnDeviceChange(0x0007);  // not an arrival or a removal
    EXPECT_EQ(Shown(page, IDC_MAINTAIN_SERIAL), "SN-A");
    page.OnDeviceChange(MAINTAIN_DEVICE_REMOVED);
    // Relies on the label ids running without a gap from 55021 to the serial's id.
    for (int id = 55021; id <= IDC_MAINTAIN_SERIAL; ++id) EXPECT_EQ(Shown(page, id), "<hidden>") << id;
    EXPECT_TRUE(platform::ui::FindChildById(&page, IDC_MAINTAIN_GROUP)->isHidden());
}

TEST_F(MaintainPage, ACardInsertedWhileThePageIsOpenIsFoundByPolling) {
    Offer({});
    CDlgSystemSettingMaintain page;
    EXPECT_EQ(Shown(page, IDC_MAINTAIN_SERIAL), "<hidden>");
    Offer({Volume("a", Card("SerialNum=SN-A\r\n"))});
    // No device event is sent, so the page has to notice the card by itself. qWaitFor keeps the
    // event loop running, which timers need, and returns as soon as the serial appears or after 5
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(page, IDC_MAINTAIN_SERIAL) == "SN-A"; }, 5000));
}

TEST_F(MaintainPage, TheFirmwareButtonRunsTheInstalledHookAndIsDisabledWithoutOne) {
    Offer({});
    {
        CDlgSystemSettingMaintain page;
        auto* button = qobject_cast<CVelmoraBTN*>(platform::ui::FindChildById(&page, IDC_MAINTAIN_FIRMWARE));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isEnabled());
    }
    g_hookCalls = 0;
    // Installed before the second page is built. The first page, built without a hook, is gone by
    // then and had its button disabled.
    SetRecorderFirmwareUpdateHook(&RecordingHook);
    CDlgSystemSettingMaintain page;
    auto* button = qobject_cast<CVelmoraBTN*>(platform::ui::FindChildById(&page, IDC_MAINTAIN_FIRMWARE));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->GetCaption(), T(IDC_MAINTAIN_FIRMWARE));
    button->click();
    EXPECT_EQ(g_hookCalls, 1);
    // The hook receives the page itself as parent, not the button that was clicked.
    EXPECT_EQ(g_hookParent, &page);
}

TEST_F(MaintainPage, ApplyIsAnsweredAndTheManualLiesInTheProgramFolder) {
    Offer({});
    CDlgSystemSettingMaintain page;
    intptr_t result = 0;
    // result starts at 0, so the 1 checked next must have been written by the page.
    EXPECT_TRUE(page.OnWindowMessage(1210, 0, 0, result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(CDlgSystemSettingMaintain::ManualPath(0), platform::ProgramFolder() / "zh_manual.pdf");
    EXPECT_EQ(CDlgSystemSettingMaintain::ManualPath(1), platform::ProgramFolder() / "en_manual.pdf");
    // Index 0 selects the Chinese manual; the other values tried, 1 and the larger 5, both give
    // the English one.
    EXPECT_EQ(CDlgSystemSettingMaintain::ManualPath(5), platform::ProgramFolder() / "en_manual.pdf");
    // The program folder holds no manual: the entry is shown unavailable rather than doing nothing.
    ASSERT_FALSE(std::filesystem::exists(CDlgSystemSettingMaintain::ManualPath(0)));
    // Both files must be absent, otherwise the disabled entry checked below would prove nothing.
    ASSERT_FALSE(std::filesystem::exists(CDlgSystemSettingMaintain::ManualPath(1)));
    QWidget* manual = platform::ui::FindChildById(&page, IDC_MAINTAIN_MANUAL);
    ASSERT_NE(manual, nullptr);
    EXPECT_FALSE(manual->isEnabled());
}
