// The user-defined template and event names dialog on the test's own lab ini.
#include <HolterWidgets/DlgSystemSetCustom.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>

#include "SettingsDialogsSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <platform/ui/MessageBox.h>

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace settingstest;

namespace {

// The default name carries its slot in two digits, while the ini value is the plain number 7.
const QString kTemplate07 = QStringLiteral("自定义模板07");

// The mode goes in before OnInitDialog, since it decides the section and the default names. A
// failed ASSERT_TRUE leaves only this helper, and the calling test goes on.
void CustomNamesOpen(CDlgSystemSetCustom& dialog, int mode = 0) {
    dialog.SetMode(mode);
    ASSERT_TRUE(dialog.LoadHostLayout());
    dialog.OnInitDialog();
}

// A click on a line, as the user makes it.
void CustomNamesPick(QListWidget* list, int row) {
    // Changing the current row does not emit itemClicked, so the signal is raised by hand. The row
    // must exist, as item() gives null for any other.
    list->setCurrentRow(row);
    Q_EMIT list->itemClicked(list->item(row));
}

// click() on a disabled button does nothing, so these helpers respect the enabled state the dialog
// has set.
void Add(CDlgSystemSetCustom& dialog) { dialog.FindChildById<CVelmoraBTN>(IDC_CUSTOM_ADD)->click(); }
void Remove(CDlgSystemSetCustom& dialog) { dialog.FindChildById<CVelmoraBTN>(IDC_CUSTOM_REMOVE)->click(); }

QStringList Lines(QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

}  // namespace

TEST(CustomNames, AFreeEntryAddedUnchangedIsItsDefaultNameWithTheSlotAsValue) {
    MessageRecorder messages;
    CDlgSystemSetCustom dialog;
    CustomNamesOpen(dialog);
    EXPECT_EQ(dialog.GetTitle(), T(1730));
    // With nothing named, all slots 0 to 99 are free and the row equals the slot, so row 7 below
    // is slot 7.
    ASSERT_EQ(dialog.FreeList()->count(), 100);
    CustomNamesPick(dialog.FreeList(), 7);
    EXPECT_EQ(dialog.NameEdit()->text(), kTemplate07);
    EXPECT_TRUE(dialog.FindChildById<CVelmoraBTN>(IDC_CUSTOM_ADD)->isEnabled());
    EXPECT_FALSE(dialog.FindChildById<CVelmoraBTN>(IDC_CUSTOM_REMOVE)->isEnabled());
    Add(dialog);
    // An unchanged name is stored as the key by itself, without a second copy in brackets.
    EXPECT_EQ(LabValue("CustomTemplate", kTemplate07.toStdString()), "7");
    EXPECT_EQ(Lines(dialog.NamedList()), QStringList{kTemplate07});
    EXPECT_EQ(dialog.FreeList()->count(), 99);
    EXPECT_FALSE(Lines(dialog.FreeList()).contains(kTemplate07));
    // Taking out row 7 moves the entry of slot 8 up into it, and that one becomes current.
    EXPECT_EQ(dialog.FreeList()->currentItem()->text(), QStringLiteral("自定义模板08"));
    EXPECT_TRUE(dialog.NameEdit()->text().isEmpty());
    EXPECT_TRUE(messages.boxes.empty());
    // The next free entry is selected but does not fill the edit: a second add is refused.
    Add(dialog);
    EXPECT_EQ(messages.Texts(), QStringList{T(12632)});
    EXPECT_EQ(messages.boxes[0].caption, T(301));
    EXPECT_EQ(dialog.FreeList()->count(), 99);
}

TEST(CustomNames, NamesAreCountedInLegacyBytesAndCharactersThatBreakTheIniAreRefused) {
    // This is the longest name accepted: exactly 100 bytes, though only 50 characters.
    const QString hundredBytes = QString(50, QChar(0x4E2D));                                   // 50 x 2 bytes
    // U+20000 lies outside the basic plane and takes four bytes in GB18030, so 25 x 4 + 1 = 101,
    // one too many. In UTF-16 the same name has only 51 units, so counting those would not find it
    // too long.
    const QString hundredOneBytes = QString::fromUcs4(std::u32string(25, U'\U00020000').c_str()) + QStringLiteral("a");
    struct Case {
        QString name;
        bool stored;
        QString message;
    } cases[] = {
        {hundredOneBytes, false, T(8061)},
        {QStringLiteral("a=b"), false, QStringLiteral("名称不能包含 = ; [ ] ( ) 或换行符")},
        {QStringLiteral("a;b"), false, QStringLiteral("名称不能包含 = ; [ ] ( ) 或换行符")},
        {QStringLiteral("[x]"), false, QStringLiteral("名称不能包含 = ; [ ] ( ) 或换行符")},
        {QStringLiteral("f(3)"), false, QStringLiteral("名称不能包含 = ; [ ] ( ) 或换行符")},
        {QStringLiteral("a)"), false, QStringLiteral("名称不能包含 = ; [ ] ( ) 或换行符")},
        {QStringLiteral("a\nb"), false, QStringLiteral("名称不能包含 = ; [ ] ( ) 或换行符")},
        {QStringLiteral("a\rb"), false, QStringLiteral("名称不能包含 = ; [ ] ( ) 或换行符")},
        {hundredBytes, true, QString()},  // last: the refusals above see no named slot
    };
    // Each turn has its own recorder and dialog, so the boxes and lists checked belong to that
    // case alone.
    for (const Case& c : cases) {
        MessageRecorder messages;
        const std::string before = ReadFile(LabIni());
        CDlgSystemSetCustom dialog;
        CustomNamesOpen(dialog);
        // Row 3 is slot 3 only while no slot is named, which holds because the stored case comes
        // last.
        CustomNamesPick(dialog.FreeList(), 3);
        dialog.NameEdit()->setText(c.name);
        Add(dialog);
        if (c.stored) {
            // A changed name is stored with the default name in brackets behind it. That part ties
            // the key to its slot and is what a removal gives back.
            const std::string key = (c.name + QStringLiteral("(自定义模板03)")).toStdString();
            EXPECT_EQ(LabValue("CustomTemplate", key), "3");
            EXPECT_TRUE(messages.boxes.empty());
            // Stored and read back whole: the slot is taken.
            CDlgSystemSetCustom again;
            CustomNamesOpen(again);
            EXPECT_EQ(again.UsedSlots(), std::set<int>{3});
            EXPECT_EQ(Lines(again.NamedList()), QStringList{QString::fromStdString(key)});
        } else {
            // A refusal leaves the file identical byte for byte, and the typed name stays in the
            // edit to be corrected.
            EXPECT_EQ(ReadFile(LabIni()), before) << c.name.toStdString();
            EXPECT_EQ(messages.Texts(), QStringList{c.message}) << c.name.toStdString();
            EXPECT_EQ(dialog.NamedList()->count(), 0);
            EXPECT_EQ(dialog.FreeList()->count(), 100);
            EXPECT_EQ(dialog.NameEdit()->text(), c.name);
        }
    }
}

TEST(CustomNames, RemovingANamedSlotGivesItsDefaultNameBackAtTheEnd) {
    // The section is appended so that the rest of the ini stays. Two keys share slot 7, and x()
    // has empty brackets with the value 5.
    WriteFile(LabIni(), ReadFile(LabIni()) + "[CustomTemplate]\r\nFast run(自定义模板07)=7\r\n自定义模板12=12\r\n"
                                             "x()=5\r\nOther(自定义模板07)=7\r\n");
    CDlgSystemSetCustom dialog;
    CustomNamesOpen(dialog);
    // Keys of the same slot are all listed; the slot is missing once from the free list.
    EXPECT_EQ(dialog.NamedList()->count(), 4);
    // The slot comes from the key's text and not from its value: x()=5 counts as slot 0. Three
    // distinct slots are used, which leaves 100 - 3 = 97 free.
    EXPECT_EQ(dialog.UsedSlots(), (std::set<int>{0, 7, 12}));
    EXPECT_EQ(dialog.FreeList()->count(), 97);

    // Named lines stand in the order of the file, so row 0 is "Fast run". Each removal moves the
    // next key into row 0.
    CustomNamesPick(dialog.NamedList(), 0);
    EXPECT_FALSE(dialog.FindChildById<CVelmoraBTN>(IDC_CUSTOM_ADD)->isEnabled());
    Remove(dialog);
    // A name given back goes to the end of the free list, so after a removal the row no longer
    // equals the slot.
    EXPECT_EQ(dialog.FreeList()->item(dialog.FreeList()->count() - 1)->text(), kTemplate07);
    EXPECT_FALSE(LabValue("CustomTemplate", "Fast run(自定义模板07)").has_value());
    EXPECT_EQ(dialog.NamedList()->currentItem()->text(), QStringLiteral("自定义模板12"));
    // A key without brackets comes back as it is.
    CustomNamesPick(dialog.NamedList(), 0);
    Remove(dialog);
    EXPECT_EQ(dialog.FreeList()->item(dialog.FreeList()->count() - 1)->text(), QStringLiteral("自定义模板12"));
    // Empty brackets: the default name is built from the slot number.
    CustomNamesPick(dialog.NamedList(), 0);
    Remove(dialog);
    // Built from the number, the name has no leading zero: slot 0 gives one digit, unlike the
    // two-digit names of the list.
    EXPECT_EQ(dialog.FreeList()->item(dialog.FreeList()->count() - 1)->text(), QStringLiteral("自定义模板0"));
    // Removal works on one line, not on the whole slot, so the other key of slot 7 is still there.
    EXPECT_EQ(Lines(dialog.NamedList()), QStringList{QStringLiteral("Other(自定义模板07)")});
}

TEST(CustomNames, EscapeLeavesTheStoreAsItWasAndTheExitButtonReloadsIt) {
    // Both turns share one ini. The first names slot 7 and leaves by Escape, the second names slot
    // 9 and leaves by the exit button.
    for (const bool exitButton : {false, true}) {
        // Reloading first puts the store level with the ini, so the check after the dialog shows
        // only what this turn did.
        CEnvSingleton::Instance()->UpdateCustomTmp();
        CDlgSystemSetCustom dialog;
        dialog.SetMode(0);
        const int code = RunModal(dialog, [&] {
            const QString entry = exitButton ? QStringLiteral("自定义模板09") : kTemplate07;
            // The row is looked up by text because slot 7 is already taken in the second turn,
            // which moves slot 9 from row 9 to row 8.
            CustomNamesPick(dialog.FreeList(), int(Lines(dialog.FreeList()).indexOf(entry)));
            dialog.NameEdit()->setText(QStringLiteral("Fast"));
            Add(dialog);
            if (exitButton)
                dialog.ExitButton()->click();
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        // Both ways out give IDCANCEL, so the caller cannot tell from the code whether the store
        // was reloaded.
        EXPECT_EQ(code, platform::ui::IDCANCEL);
        const int slot = exitButton ? 9 : 7;
        const std::string key = "Fast(自定义模板0" + std::to_string(slot) + ")";
        // Adding writes the ini at once, so the name is in the file whichever way the dialog is
        // left.
        EXPECT_EQ(LabValue("CustomTemplate", key), std::to_string(slot));
        CEnvSingleton::NameMap names;
        CEnvSingleton::Instance()->GetCustomTemplate(names);
        // The store holds names loaded earlier. After Escape it does not know the new one until
        // UpdateCustomTmp runs, while the exit button has already brought it up to date.
        EXPECT_EQ(names.count(slot), exitButton ? 1u : 0u);
        CEnvSingleton::Instance()->UpdateCustomTmp();
        CEnvSingleton::Instance()->GetCustomTemplate(names);
        EXPECT_EQ(names[slot], key);
    }
}

TEST(CustomNames, EventModeUsesItsOwnSectionTitleAndDefaultNames) {
    CDlgSystemSetCustom dialog;
    CustomNamesOpen(dialog, 1);
    EXPECT_EQ(dialog.GetSection(), QStringLiteral("CustomEvent"));
    EXPECT_EQ(dialog.GetTitle(), T(1731));
    // The row equals the slot here as well, since nothing is named in the event section.
    CustomNamesPick(dialog.FreeList(), 42);
    EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("自定义事件42"));
    Add(dialog);
    EXPECT_EQ(LabValue("CustomEvent", "自定义事件42"), "42");
    // The two modes keep their names apart: adding an event leaves no key in the template section.
    EXPECT_FALSE(LabValue("CustomTemplate", "自定义事件42").has_value());
}

TEST(CustomNames, AFailedIniWriteIsReportedAndChangesNothing) {
    MessageRecorder messages;
    CDlgSystemSetCustom dialog;
    CustomNamesOpen(dialog);
    // The data folder goes away: the ini cannot be written.
    std::filesystem::remove_all(IniFolder());
    CustomNamesPick(dialog.FreeList(), 1);
    Add(dialog);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("无法写入设置文件")});
    // The entry moves between the lists only when the write has succeeded, so both counts stay as
    // they were.
    EXPECT_EQ(dialog.NamedList()->count(), 0);
    EXPECT_EQ(dialog.FreeList()->count(), 100);
}
