// The skinned dialog base and the additional-lead rename dialog.
#include "LeadToolsTestSupport.h"

#include <WorkstationControls/ClassicControls.h>
#include <WorkstationLeadTools/RenameLeadsDlg.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using namespace workstation;
using leadtools_test::SavePicture;

namespace {

// The digit is made by adding the index to the character '1', so this holds for one to nine
// channels: 6 gives V1 to V6. A tenth would yield ':' instead of a digit.
std::vector<std::u16string> Standard(int channels)
{
    std::vector<std::u16string> names;
    for (int i = 0; i < channels; ++i) names.push_back(u"V" + std::u16string(1, char16_t(u'1' + i)));
    return names;
}

// An entry text that is not in the box gives -1, and passing that to setCurrentIndex clears the
// selection instead of failing.
int IndexOf(CQorComboBox* box, const char* text)
{
    return box->findText(QString::fromUtf8(text));
}

}  // namespace

TEST(QorDialog, EnterAndEscapeNeverCloseTheDialog)
{
    QLineEdit line;
    QPlainTextEdit multi;
    QPlainTextEdit readOnly;
    readOnly.setReadOnly(true);
    struct Case {
        int key;
        const QWidget* focus;
        bool swallowed;
    };
    // Return passes through only when an editable multi-line field has the focus, where it has to
    // insert a line break. A read-only one swallows it, as does having no focus widget, and Escape
    // is swallowed even in the editable field.
    for (const Case& c : {Case{Qt::Key_Escape, &line, true}, Case{Qt::Key_Escape, &multi, true},
                          Case{Qt::Key_Return, &line, true}, Case{Qt::Key_Enter, nullptr, true},
                          Case{Qt::Key_Return, &multi, false}, Case{Qt::Key_Return, &readOnly, true},
                          Case{Qt::Key_A, &line, false}})
        EXPECT_EQ(QorDlgSwallowsKey(c.key, c.focus), c.swallowed) << c.key;

    // The dialog is handed pointers to these locals, so they are declared before it and outlive
    // it.
    std::vector<std::u16string> names = Standard(6), previous;
    uint8_t codes[6] = {};
    CQorDlg_NR_RegECG_ReName dialog(&names, codes, 6, &previous);
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    ASSERT_NE(dialog.CloseButton(), nullptr);
    EXPECT_EQ(dialog.CloseButton()->geometry(), QRect(dialog.width() - 56, 0, 56, 30));
    QTest::keyClick(dialog.ChannelBox(0), Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible()) << "Escape";
    QTest::keyClick(dialog.Button(1), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter";
    // 0 is also the value of QDialog::Rejected, so this only shows that nothing was accepted. The
    // visibility checks are what show that the dialog stayed open.
    EXPECT_EQ(dialog.result(), 0);
    // The caption band drags the window; the body does not.
    const QPoint start = dialog.pos();
    QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(100, 10));
    // The global position is taken before the window moves. From the press at (100, 10) to (140,
    // 30) the pointer travels 40 right and 20 down, which is the offset expected below.
    QMouseEvent move(QEvent::MouseMove, QPointF(140, 30), QPointF(dialog.mapToGlobal(QPoint(140, 30))), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(140, 30));
    EXPECT_EQ(dialog.pos() - start, QPoint(40, 20));
    // The close button cancels.
    dialog.CloseButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(RenameLeads, PresetsAndBoxesGiveTheChannelsTheirNamesAndCodes)
{
    EXPECT_EQ(RenamePresetText(RenamePresets()[0]), u"右位心(V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R )");
    EXPECT_EQ(RenamePresetText(RenamePresets()[6]), u"右胸后壁(V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8 )");

    struct Case {
        const char* what;
        int preset;                                // -1: none chosen
        std::vector<std::pair<int, const char*>> picks;  // channel box, entry text
        std::vector<std::u16string> names;
        std::array<uint8_t, 6> codes;
    };
    // A code belongs to the new name, not to the channel: V3R is 15 in channel 1 as well as in
    // channel 3. A channel that keeps its own name gets 0, so V4 is 9 in channel 1 under preset 4
    // but 0 in channel 4 under preset 1.
    const std::vector<Case> cases = {
        {"no change", -1, {}, Standard(6), {0, 0, 0, 0, 0, 0}},
        {"dextrocardia", 0, {}, {u"V2", u"V1", u"V3R", u"V4R", u"V5R", u"V6R"}, {7, 6, 15, 16, 17, 18}},
        {"posterior and right chest", 5, {}, {u"V7", u"V8", u"V3R", u"V4R", u"V5R", u"V6"}, {12, 13, 15, 16, 17, 0}},
        {"posterior", 4, {}, {u"V4", u"V5", u"V6", u"V7", u"V8", u"V9"}, {9, 10, 11, 12, 13, 14}},
        {"right chest with V8 and V9 pairs", 1, {}, {u"V3R", u"V4R", u"V5R", u"V4", u"V5", u"V6"}, {15, 16, 17, 0, 0, 0}},
        {"V3R in the V1 box", -1, {{0, "V3R"}}, {u"V3R", u"V2", u"V3", u"V4", u"V5", u"V6"}, {15, 0, 0, 0, 0, 0}},
        {"VE in the V6 box", -1, {{5, "VE"}}, {u"V1", u"V2", u"V3", u"V4", u"V5", u"VE"}, {0, 0, 0, 0, 0, 25}},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> names = Standard(6), previous;
        // Starting from 1 proves that the expected zeros are written by OnOK and not merely left
        // over.
        uint8_t codes[6] = {1, 1, 1, 1, 1, 1};
        CQorDlg_NR_RegECG_ReName dialog(&names, codes, 6, &previous);
        dialog.OnInitDialog();
        // Preset 0 is current without having been applied: the "no change" case accepts in this
        // state and keeps V1 to V6.
        EXPECT_EQ(dialog.CurrentPreset(), 0);
        if (c.preset == 0) {
            // Preset 0 is current from the start: choosing another and back applies it.
            dialog.OnPresetChanged(3);
            // With the boxes all moved to entry 0, the expected names can only come from preset 0
            // setting them again.
            for (int i = 0; i < 6; ++i) dialog.ChannelBox(i)->setCurrentIndex(0);
        }
        if (c.preset >= 0) dialog.OnPresetChanged(c.preset);
        for (const auto& [box, text] : c.picks) dialog.ChannelBox(box)->setCurrentIndex(IndexOf(dialog.ChannelBox(box), text));
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(names, c.names) << c.what;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(codes[i], c.codes[size_t(i)]) << c.what << " channel " << i;
        // OnOK hands back the names from before the renaming, even when nothing was changed.
        EXPECT_EQ(previous, Standard(6)) << c.what;
    }
}

TEST(RenameLeads, ChannelsTheRecordLacksAreDisabledAndUnmatchedNamesKept)
{
    for (const int channels : {6, 9}) {
        std::vector<std::u16string> names = Standard(channels), previous;
        uint8_t codes[6] = {};
        CQorDlg_NR_RegECG_ReName dialog(&names, codes, 6, &previous);
        dialog.OnInitDialog();
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(dialog.ChannelBox(i)->isEnabled(), i < 6 || channels > 6) << channels << " " << i;
        // Box 7 is the eighth channel. With six channels it is disabled and shows V7, so its text
        // says nothing about the record.
        EXPECT_EQ(dialog.ChannelBox(7)->currentText(), channels > 6 ? QStringLiteral("V8") : QStringLiteral("V7"));
    }
    // A chest name that no entry begins with: no selection, and OK keeps the name with code 0.
    std::vector<std::u16string> names = {u"V1", u"Q?", u"V3", u"V4", u"V5", u"V6"}, previous;
    uint8_t codes[6] = {9, 9, 9, 9, 9, 9};
    CQorDlg_NR_RegECG_ReName dialog(&names, codes, 6, &previous);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.ChannelBox(1)->currentIndex(), -1);
    dialog.OnOK();
    EXPECT_EQ(names[1], u"Q?");
    EXPECT_EQ(codes[1], 0);
    // Nine chest names with six code bytes: the codes past the sixth are never written.
    std::vector<std::u16string> nine = Standard(9);
    // The seventh byte lies just past the six codes the dialog is told about. Renaming the seventh
    // channel below must change its name and leave this byte alone.
    uint8_t guarded[7] = {0, 0, 0, 0, 0, 0, 0x5A};
    CQorDlg_NR_RegECG_ReName wide(&nine, guarded, 6, &previous);
    wide.OnInitDialog();
    wide.ChannelBox(6)->setCurrentIndex(3);
    wide.OnOK();
    EXPECT_EQ(nine[6], u"V3R");
    EXPECT_EQ(guarded[6], 0x5A);
}

TEST(RenameLeads, ReductionSwapsCurrentAndPreviousNames)
{
    // These three are shared by the dialogs below, so each block starts from what the one before
    // left behind.
    std::vector<std::u16string> names = Standard(6), previous;
    uint8_t codes[6] = {};
    {
        CQorDlg_NR_RegECG_ReName dialog(&names, codes, 6, &previous);
        dialog.OnInitDialog();
        dialog.OnReduction();  // nothing to restore yet: only closes
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(names, Standard(6));
    }
    const std::vector<std::u16string> renamed = {u"V2", u"V1", u"V3R", u"V4R", u"V5R", u"V6R"};
    {
        CQorDlg_NR_RegECG_ReName dialog(&names, codes, 6, &previous);
        dialog.OnInitDialog();
        // Preset 0 is already current, so another one is chosen first to make it apply.
        dialog.OnPresetChanged(2);
        dialog.OnPresetChanged(0);
        dialog.show();
        SavePicture(dialog, "rename_leads.png");
        dialog.OnOK();
    }
    ASSERT_EQ(names, renamed);
    // The first round brings back V1 to V6 and stores the renamed set as previous; the second
    // swaps them again, so a reduction can itself be undone.
    for (int round = 0; round < 2; ++round) {
        CQorDlg_NR_RegECG_ReName dialog(&names, codes, 6, &previous);
        dialog.OnInitDialog();
        dialog.OnReduction();
        // The result is Rejected although the names have changed, so a caller cannot tell from it
        // whether the names are still the same.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(names, round == 0 ? Standard(6) : renamed) << round;
        EXPECT_EQ(previous, round == 0 ? renamed : Standard(6)) << round;
        // The codes follow the swap: channel 3 has 0 as V3 and 15 again as V3R.
        EXPECT_EQ(codes[2], round == 0 ? 0 : 15) << round;
    }
}
