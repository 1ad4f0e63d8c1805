// The owner-drawn look-alike controls: edit validation, check-list limits, history combos,
// scroll codes, parent messages and the bounded formatting helpers.
#include "ControlsTestSupport.h"

#include <WorkstationControls/ClassicControls.h>

#include <platform/ui/Layout.h>

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace workstation;

namespace {

// Picks up the messages a control sends to its parent.
class MessageParent : public QWidget {
public:
    // One QorMessage as its payload stood on arrival. Tests compare `first` and `second` as plain
    // numbers, and what they mean depends on the message.
    struct Received {
        int message;
        intptr_t first;
        intptr_t second;
    };
    std::vector<Received> received;

protected:
    // The type test has to come before the static_cast, since every other QWidget event passes
    // through here too. Returning true ends a QorMessage here; show, paint and the rest go on to
    // QWidget.
    bool event(QEvent* e) override
    {
        if (e->type() == QorMessage::Type()) {
            auto* m = static_cast<QorMessage*>(e);
            received.push_back({m->message, m->first, m->second});
            return true;
        }
        return QWidget::event(e);
    }
};

// Small image lists: check boxes (kind 9), delete marks (kind 2) and image-button states (kind 0).
void GiveImageLists()
{
    // Plain one-colour squares are enough: the tests need images with a known size, not real
    // artwork.
    auto square = [](QColor c, int size) {
        QPixmap p(size, size);
        p.fill(c);
        return p;
    };
    SetQorImageList(9, {square(Qt::white, 14), square(QColor(0x1E, 0x90, 0xFF), 14)});
    SetQorImageList(2, {square(QColor(0xC0, 0xC0, 0xC0), 12), square(Qt::red, 12)});
    SetQorImageList(0, {square(Qt::green, 16), square(Qt::yellow, 16), square(Qt::blue, 16), square(Qt::gray, 16)});
}

// Table-driven: each row sets up a new edit, sets one text and states the verdict, the text left
// in the box and, through the verdict, the colour.
TEST(ClassicEdit, ValidatesByItsFlags)
{
    const struct {
        int flags;
        // Its meaning depends on the flags. With kDecimal and 2, "3.14" passes and "3.14159" is
        // refused; with kMaxLength and 512, a text of 600 characters is cut to 512 and counts as
        // valid.
        int maxLengthOrDecimals;
        int minLength;
        // The limits count when kMinimum or kMaximum is set. A plain kWhole row leaves both at 0
        // and still accepts "007", while limits of 10 and 20 refuse "21". An empty text is valid
        // without a minimum and refused with a minimum of 10.
        float minimum, maximum;
        // A scanf-like character set; an empty string means no pattern check. "2024/01" fails
        // "%[0-9-]" because of the slash, and 600 letters fail "%[a-z]" although every letter is
        // in the set, so length matters here as well.
        const char* pattern;
        QString text;
        int result;
        // The text after validation. Valid whole numbers lose their leading zeros ("015" becomes
        // "15"), but refused input stays exactly as entered so that the user can correct it.
        QString shown;
    } cases[] = {
        {CQorEdit::kWhole, 0, 0, 0, 0, "", QStringLiteral("007"), CQorEdit::kValid, QStringLiteral("7")},
        {CQorEdit::kWhole, 0, 0, 0, 0, "", QStringLiteral("7a"), CQorEdit::kNotANumber, QStringLiteral("7a")},
        {CQorEdit::kWhole, 0, 0, 0, 0, "", QStringLiteral("0"), CQorEdit::kValid, QStringLiteral("0")},
        {CQorEdit::kWhole, 0, 0, 0, 0, "", QStringLiteral("99999999999"), CQorEdit::kNotANumber, QStringLiteral("99999999999")},
        {CQorEdit::kWhole | CQorEdit::kMinimum | CQorEdit::kMaximum, 0, 0, 10, 20, "", QStringLiteral("21"), CQorEdit::kNotANumber, QStringLiteral("21")},
        {CQorEdit::kWhole | CQorEdit::kMinimum | CQorEdit::kMaximum, 0, 0, 10, 20, "", QStringLiteral("015"), CQorEdit::kValid, QStringLiteral("15")},
        {CQorEdit::kWhole | CQorEdit::kMinimum, 0, 0, 10, 0, "", QString(), CQorEdit::kNotANumber, QString()},
        {CQorEdit::kWhole, 0, 0, 0, 0, "", QString(), CQorEdit::kValid, QString()},
        {CQorEdit::kDecimal, 2, 0, 0, 0, "", QStringLiteral("3.14"), CQorEdit::kValid, QStringLiteral("3.14")},
        {CQorEdit::kDecimal, 2, 0, 0, 0, "", QStringLiteral("3.14159"), CQorEdit::kNotANumber, QStringLiteral("3.14159")},
        {CQorEdit::kDecimal, 2, 0, 0, 0, "", QStringLiteral("3"), CQorEdit::kValid, QStringLiteral("3")},
        {CQorEdit::kDecimal, 2, 0, 0, 0, "", QStringLiteral("3.x"), CQorEdit::kNotANumber, QStringLiteral("3.x")},
        {CQorEdit::kMinLength, 0, 3, 0, 0, "", QStringLiteral("ab"), CQorEdit::kTooShort, QStringLiteral("ab")},
        {CQorEdit::kMinLength, 0, 3, 0, 0, "", QStringLiteral("abc"), CQorEdit::kValid, QStringLiteral("abc")},
        {CQorEdit::kMaxLength, 512, 0, 0, 0, "", QString(600, QLatin1Char('x')), CQorEdit::kValid, QString(512, QLatin1Char('x'))},
        {CQorEdit::kMaxLength | CQorEdit::kWhole, 3, 0, 0, 0, "", QStringLiteral("12345"), CQorEdit::kValid, QStringLiteral("123")},
        {0, 0, 0, 0, 0, "%[0-9-]", QStringLiteral("2024-01"), CQorEdit::kValid, QStringLiteral("2024-01")},
        {0, 0, 0, 0, 0, "%[0-9-]", QStringLiteral("2024/01"), CQorEdit::kNoMatch, QStringLiteral("2024/01")},
        {0, 0, 0, 0, 0, "%[a-z]", QString(600, QLatin1Char('a')), CQorEdit::kNoMatch, QString(600, QLatin1Char('a'))},
        {0, 0, 0, 0, 0, "", QStringLiteral("anything"), CQorEdit::kValid, QStringLiteral("anything")},
    };
    for (const auto& c : cases) {
        // A new edit for each row, so that no verdict, colour or text carries over from the row
        // before.
        CQorEdit edit;
        edit.flags = c.flags;
        edit.maxLengthOrDecimals = c.maxLengthOrDecimals;
        edit.minLength = c.minLength;
        edit.minimum = c.minimum;
        edit.maximum = c.maximum;
        edit.pattern = c.pattern;
        // Qt's own length limit stays far above the 600 characters of the longest rows, so the cut
        // to 512 can come from nothing but the control's kMaxLength handling.
        edit.setMaxLength(32767);
        // Setting the text runs the validation, so all the fields above must be filled in first.
        edit.SetText(c.text);
        // Twenty characters identify a row; the 600-character texts would otherwise flood the
        // failure message.
        const std::string label = c.text.left(20).toStdString() + " flags " + std::to_string(c.flags);
        EXPECT_EQ(edit.LastResult(), c.result) << label;
        EXPECT_EQ(edit.text(), c.shown) << label;
        // Colours are numbers with red in the lowest byte: 0x0000FF here is the same red as
        // QColor(Qt::red) in the palette check below.
        EXPECT_EQ(edit.TextColour(), c.result == CQorEdit::kValid ? 0u : 0x0000FFu) << label;
        EXPECT_EQ(edit.palette().color(QPalette::Text), c.result == CQorEdit::kValid ? QColor(Qt::black) : QColor(Qt::red))
            << label;
    }
}

// Here the text arrives key by key. "0" is valid and stays, the 7 makes it "07", and validation
// rewrites that to "7" before the next key.
TEST(ClassicEdit, TypingValidatesAsItGoes)
{
    CQorEdit edit;
    edit.flags = CQorEdit::kWhole;
    QTest::keyClicks(&edit, QStringLiteral("0"));
    QTest::keyClicks(&edit, QStringLiteral("7"));
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
    // The letter joins the 7 already there, so the whole text is checked again and not just the
    // new key.
    QTest::keyClicks(&edit, QStringLiteral("a"));
    EXPECT_EQ(edit.LastResult(), CQorEdit::kNotANumber);
}

// Six rows in a shown list whose parent records messages. Tests pick the list's mode themselves
// before they click.
class ClassicList : public ::testing::Test {
protected:
    void SetUp() override
    {
        GiveImageLists();
        // The parent owns the list, so the fixture never deletes it.
        list = new CQorListBox(&parent);
        list->resize(200, 6 * 25);
        for (int i = 0; i < 6; ++i)
            list->addItem(QStringLiteral("导联 %1").arg(i + 1));
        parent.resize(220, 170);
        parent.show();
        // Row rectangles and mouse clicks need a window that is laid out and exposed. If this
        // fails, googletest skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    // A point 8 pixels into the row from its top left corner, inside the 14-pixel check image.
    // visualItemRect answers in viewport coordinates, which is why the clicks go to viewport() and
    // not to the list.
    QPoint BoxOf(int item) const { return list->visualItemRect(list->item(item)).topLeft() + QPoint(8, 8); }

    MessageParent parent;
    CQorListBox* list = nullptr;
};

TEST_F(ClassicList, CheckListOfThreeRefusesAFourthAndGreysTheUnchecked)
{
    list->mode = CQorListBox::kCheckList;
    list->maxChecked = 3;
    // Three clicks use up maxChecked exactly, so the next new check is the first one over the
    // limit.
    for (int item : {0, 2, 3})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, BoxOf(item));
    // Bit n stands for row n: rows 0, 2 and 3 give 1 + 4 + 8, which is 0b1101.
    EXPECT_EQ(list->checked, 0b1101u);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, BoxOf(4));
    EXPECT_EQ(list->checked, 0b1101u) << "a fourth check is refused";
    // A refused click does not move the current row either; it stays on 3, the last row that was
    // accepted.
    EXPECT_EQ(list->Current(), 3);
    ASSERT_EQ(parent.received.size(), 3u) << "no message for the refused click";
    // The third message belongs to the click on row 3: `first` carries the row, and `second` is 1
    // for a row that has just been checked.
    EXPECT_EQ(parent.received[2].message, kQorMsgListClick);
    EXPECT_EQ(parent.received[2].first, 3);
    EXPECT_EQ(parent.received[2].second, 1);
    // At the limit an unchecked row is grey, as it can't be checked now. Checked row 0 stays
    // black, and the current row 3 has its own colour.
    EXPECT_EQ(list->ItemTextColour(1), kQorDisabledText);
    EXPECT_EQ(list->ItemTextColour(3), 0xFF0000u) << "the current item is blue";
    EXPECT_EQ(list->ItemTextColour(0), 0u);
    controlstest::SaveGrab(&parent, QStringLiteral("classic_checklist_full"));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, BoxOf(2));  // unchecking is allowed
    // Clearing bit 2 turns 0b1101 into 0b1001. With two of three checks used there is room again,
    // so row 1 goes back from grey to black.
    EXPECT_EQ(list->checked, 0b1001u);
    EXPECT_EQ(list->ItemTextColour(1), 0u);
    // Beyond the check image and two indents, a click is not on the box.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, BoxOf(5) + QPoint(60, 0));
    // Two of three checks are in use, so the limit would not have stopped this click. The
    // unchanged mask therefore comes from the position, 68 pixels from the row's left edge.
    EXPECT_EQ(list->checked, 0b1001u);
}

TEST_F(ClassicList, HistoryAndDeleteMarkModes)
{
    list->mode = CQorListBox::kDeleteMarks;
    const QRect row = list->visualItemRect(list->item(1));
    EXPECT_EQ(list->HitTest(row.center()), -1) << "only the delete mark is a hit";
    // The point lies 8 pixels in from the right edge, on the 12-pixel mark that image list 2
    // supplies.
    EXPECT_EQ(list->HitTest(QPoint(row.right() - 8, row.center().y())), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 8, row.center().y()));
    ASSERT_EQ(parent.received.size(), 1u);
    // In this mode too, `first` names the row that was clicked.
    EXPECT_EQ(parent.received[0].first, 1);
    controlstest::SaveGrab(&parent, QStringLiteral("classic_list_delete_marks"));

    list->mode = CQorListBox::kHistory;
    EXPECT_EQ(list->ItemTextColour(0), 0u);
    // takeItem hands the item over to the caller, so it has to be deleted here. Taking from the
    // front leaves the last row, the one that acts as the history's command.
    while (list->count() > 1)
        delete list->takeItem(0);
    EXPECT_EQ(list->ItemTextColour(0), kQorDisabledText) << "a history holding only its command is grey";
    EXPECT_GT(list->WidestItem(), 3 * CQorListBox::kIndent);
}

TEST(ClassicScrollBar, ScrollCodesStayWithinTheRange)
{
    // A range of 0..100 with a page of 10: the top position (max - page) is Qt's maximum, 90.
    CQorScrollBar bar(Qt::Vertical);
    bar.setRange(0, 90);
    bar.setPageStep(10);
    // `position` counts for codes 4 and 5 alone, which jump to it. Codes 2 and 3 move by the page
    // of 10 and code 1 by one, 6 and 7 go to the ends, and 8 leaves the value at 40 even with a
    // position of 70. Steps stop at the ends: 85 plus a page gives 90, not 95.
    const struct {
        int start, code, position, end;
    } cases[] = {
        {90, 3, 0, 90}, {85, 3, 0, 90}, {50, 3, 0, 60}, {50, 2, 0, 40}, {5, 2, 0, 0}, {0, 0, 0, 0},
        {90, 1, 0, 90}, {40, 1, 0, 41}, {40, 4, 12, 12}, {40, 5, 33, 33}, {40, 6, 0, 0}, {40, 7, 0, 90},
        {40, 8, 70, 40},
    };
    for (const auto& c : cases) {
        // The bar is shared by all rows, so each one sets its own starting value.
        bar.setValue(c.start);
        SendQorMessage(&bar, kQorMsgScroll, c.code, c.position);
        EXPECT_EQ(bar.value(), c.end) << "start " << c.start << " code " << c.code;
    }
}

TEST(ClassicComboBox, HistoryCommandClearsTheListAndStringsStayParallel)
{
    CQorComboBox combo;
    combo.setEditable(true);
    combo.mode = CQorComboBox::kHistory;
    combo.AddString(QStringLiteral("192.168.1.10:8080"));
    combo.AddString(QStringLiteral("10.0.0.2:80"));
    // In history mode the last string is the command that clears the list, so it has to be added
    // after the real entries.
    combo.AddString(QStringLiteral("清除历史"));
    EXPECT_EQ(combo.InsertString(0, QStringLiteral("a")), 0);
    // Inserting "a" at the front has moved this entry from index 1 to 2.
    EXPECT_EQ(combo.SelectString(QStringLiteral("10.0.0.2:80")), 2);
    EXPECT_EQ(combo.SelectString(QStringLiteral("10.0.0.2")), -1) << "exact matches only";
    EXPECT_EQ(combo.GetLBTextLen(1), 17);
    // The result is the number of strings left, 4 - 1 = 3, not the index that was deleted.
    EXPECT_EQ(combo.DeleteString(0), 3);
    EXPECT_EQ(combo.GetLBText(0), QStringLiteral("192.168.1.10:8080"));

    combo.setCurrentIndex(1);
    // OnSelEndOk acts on the current index, so that is set first. Index 1 is an ordinary entry:
    // the choice stays and the list keeps its three strings.
    combo.OnSelEndOk();
    EXPECT_EQ(combo.currentText(), QStringLiteral("10.0.0.2:80"));
    EXPECT_EQ(combo.count(), 3);

    // Index 2 is now the last string, so accepting it runs the command instead of choosing a text.
    combo.setCurrentIndex(2);
    combo.OnSelEndOk();
    EXPECT_EQ(combo.count(), 0);
    // The combo keeps its own strings beside Qt's items, and both must be emptied together or
    // their indexes drift apart. The edit text needs clearing as well, because the combo is
    // editable.
    EXPECT_TRUE(combo.Strings().empty());
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(combo.currentText().isEmpty());
}

TEST(ClassicComboBox, ForwardsItsListClicksToTheParentWithItsId)
{
    MessageParent parent;
    auto* combo = new CQorComboBox(&parent);
    platform::ui::SetControlId(combo, 1300);
    // Stands in for a click in the drop-down list: row 4 with state 1.
    SendQorMessage(combo, kQorMsgListClick, 4, 1);
    ASSERT_EQ(parent.received.size(), 1u);
    EXPECT_EQ(parent.received[0].message, kQorMsgListClick);
    EXPECT_EQ(parent.received[0].first, 1300);
    // `first` now holds the combo's id, so row and state share `second`: the row in the low 16
    // bits and the state above them, 4 + 65536 = 65540.
    EXPECT_EQ(parent.received[0].second, 4 | (1 << 16));
}

TEST(ClassicButton, ClickTogglesTheCheckAndImageKindsAskTheParentFirst)
{
    GiveImageLists();
    MessageParent parent;
    auto* button = new CQorButton(&parent);
    // Kind 0 selects the list of four state images that GiveImageLists has just set.
    button->imageKind = 0;
    button->setGeometry(4, 4, 40, 24);
    platform::ui::SetControlId(button, 1201);
    parent.resize(60, 40);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->GetCheck(), 1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->GetCheck(), 0);
    // Showing and clicking the button may already have left messages. They are dropped so that
    // received[0] comes from the grab below.
    parent.received.clear();
    // grab() paints the button at once, so the draw message is there without waiting for the event
    // loop.
    button->grab();
    ASSERT_FALSE(parent.received.empty());
    EXPECT_EQ(parent.received[0].message, kQorMsgDrawItem);
    EXPECT_EQ(parent.received[0].first, 1201);
}

// Puts one of each control, in several states, on one board and saves the picture for a person to
// look at; the checks at the end are deliberately few.
TEST(ClassicControls, PictureOfTheirStates)
{
    GiveImageLists();
    QWidget board;
    board.resize(360, 220);
    board.setAutoFillBackground(true);
    auto* face = new CQorButton(&board);
    face->setText(QStringLiteral("确定"));
    face->setGeometry(10, 10, 90, 30);
    auto* disabled = new CQorButton(&board);
    disabled->setText(QStringLiteral("取消"));
    disabled->setEnabled(false);
    disabled->setGeometry(110, 10, 90, 30);
    auto* check = new CQorButton(&board);
    check->imageKind = 9;
    check->setText(QStringLiteral("显示网格"));
    check->SetCheck(1);
    check->setGeometry(210, 10, 120, 30);
    auto* label = new CQorStatic(&board);
    label->setText(QStringLiteral("增益"));
    label->textColour = 0x995A3D;
    label->setGeometry(10, 50, 90, 24);
    auto* good = new CQorEdit(&board);
    // Flags and decimals come before SetText, which validates with them. This edit shows an
    // accepted text, the next one a refused text.
    good->flags = CQorEdit::kDecimal;
    good->maxLengthOrDecimals = 2;
    good->SetText(QStringLiteral("3.14"));
    good->setGeometry(110, 50, 90, 24);
    auto* bad = new CQorEdit(&board);
    bad->flags = CQorEdit::kWhole;
    bad->SetText(QStringLiteral("7a"));
    bad->setGeometry(210, 50, 90, 24);
    auto* combo = new CQorComboBox(&board);
    combo->AddString(QStringLiteral("25 mm/s"));
    combo->AddString(QStringLiteral("50 mm/s"));
    combo->setGeometry(10, 90, 140, 26);
    auto* list = new CQorListBox(&board);
    list->mode = CQorListBox::kCheckList;
    // One check allowed and bit 0 set: the list is already full, with "II" as the unchecked row.
    list->maxChecked = 1;
    list->checked = 1;
    list->addItem(QStringLiteral("I"));
    list->addItem(QStringLiteral("II"));
    list->setGeometry(160, 90, 140, 60);
    auto* bar = new CQorScrollBar(Qt::Vertical, &board);
    bar->setGeometry(320, 90, 16, 110);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    const QString path = controlstest::SaveGrab(&board, QStringLiteral("classic_controls"));
    // Reading the file back proves that the picture was really written.
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    // Both points lie in the first button, which covers y 10 to 39: one near its top edge, one
    // near its bottom. A flat face would give the same colour twice.
    EXPECT_NE(picture.pixelColor(50, 12), picture.pixelColor(50, 37)) << "a gradient face";
}

TEST(ClassicHelpers, FormattingIntoFixedBuffersRefusesWhatDoesNotFit)
{
    // Eight bytes hold seven characters and the terminating zero, so 1234567 just fits.
    char b8[8];
    EXPECT_EQ(FormatText8(b8, "%d", 1234567), 7);
    EXPECT_STREQ(b8, "1234567");
    // One digit more is refused as a whole: the buffer ends up empty and not with a shortened
    // number, which could pass for a real value.
    EXPECT_EQ(FormatText8(b8, "%d", 12345678), kTextDidNotFit);
    EXPECT_STREQ(b8, "");
    char b16[16];
    EXPECT_EQ(FormatText16(b16, "%s", "fifteen chars!!"), 15);
    EXPECT_EQ(FormatText16(b16, "%s", "sixteen chars!!!"), kTextDidNotFit);
    char b32[32];
    EXPECT_EQ(FormatText32(b32, "%.2f", 3.14159), 4);
    char b128[128];
    EXPECT_EQ(FormatText128(b128, "%s", std::string(200, 'x').c_str()), kTextDidNotFit);

    QWidget parent;
    auto* old = new QLabel(QStringLiteral("旧"), &parent);
    old->setGeometry(5, 6, 70, 20);
    platform::ui::SetControlId(old, 77);
    auto* replacement = new CQorStatic;
    // Child 77 exists, so no rectangle is needed: the new control takes over its place, text and
    // id. Looking up 77 afterwards finds the replacement.
    EXPECT_EQ(SubclassOrCreateChild(replacement, &parent, 77, nullptr), 1);
    EXPECT_EQ(replacement->geometry(), QRect(5, 6, 70, 20));
    EXPECT_EQ(replacement->text(), QStringLiteral("旧"));
    EXPECT_EQ(platform::ui::FindChildById(&parent, 77), replacement);
    auto* fresh = new CQorButton;
    const QRect at(10, 40, 50, 20);
    // There is no child 78 to take over, so the rectangle decides the place and the control
    // becomes a child of `parent`.
    EXPECT_EQ(SubclassOrCreateChild(fresh, &parent, 78, &at), 1);
    EXPECT_EQ(fresh->parentWidget(), &parent);
    auto* none = std::make_unique<CQorButton>().release();
    // With neither an old child nor a rectangle the call returns 0 and the control still belongs
    // to the caller, hence the delete below.
    EXPECT_EQ(SubclassOrCreateChild(none, &parent, 79, nullptr), 0);
    delete none;
    MoveWindowToRect(fresh, QRect(1, 2, 30, 10));
    EXPECT_EQ(fresh->geometry(), QRect(1, 2, 30, 10));
}

}  // namespace
