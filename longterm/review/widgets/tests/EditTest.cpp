// The masked edit's judgement, the number tests and key rules of the validating edits.
#include <HolterWidgets/QorEdit.h>
#include <HolterWidgets/VelmoraBaseWnd.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include "TestTexts.h"

#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// state is what GetErrorState must return: 0 for an accepted text, 1 for digits that form no
// allowed number or lie outside the range, 2 for a wrong length, 3 for a character outside the
// mask.
struct Judged {
    const char* text;
    int state;
};

// Each character travels as its own key press with key code 0, so the edit can judge it by the
// event's text alone. sendEvent delivers at once, and the edit's text can be checked as soon as
// this returns.
void Type(QWidget& edit, const QString& text) {
    for (QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&edit, &key);
    }
}

// Ctrl+V carries the control character 0x16 as its text, as a real key press does. The clipboard
// is not filled, so a caller can check only how the key itself is treated.
void Paste(QWidget& edit) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCoreApplication::sendEvent(&edit, &key);
}

// Keeps the text of each balloon in the order shown and drops the first signal argument. The
// lambda holds this object's address, so a Balloons must not be copied or moved, and must live as
// long as its edit can still emit.
struct Balloons {
    explicit Balloons(CVelmoraEditTip& edit) {
        QObject::connect(&edit, &CVelmoraEditTip::BalloonShown,
                         [this](const QString&, const QString& text) { texts.push_back(text); });
    }
    std::vector<QString> texts;
};

}  // namespace

TEST(QorEdit, IntegerMode) {
    // Leading zeros pass before another digit ("007") but not in "00" or after a minus. The empty
    // text passes because no minimum length is set. "99999999999" has only digits, yet it is above
    // 2147483647, the largest 32-bit int.
    const Judged cases[] = {{"007", 0}, {"0", 0}, {"-12", 0}, {"00", 1}, {"-05", 1}, {"-", 1}, {"1-2", 1},
                            {"1e5", 3}, {"1.5", 3}, {"", 0},   {"99999999999", 1}};
    for (const Judged& c : cases) {
        CQorEdit edit(QOR_EDIT_INTEGER, 0, 0, 0);
        edit.SetWindowTextW(QString::fromLatin1(c.text));
        EXPECT_EQ(edit.GetErrorState(), c.state) << c.text;
    }
    // Leading zeros go once the number is judged valid.
    CQorEdit zeros(QOR_EDIT_INTEGER, 0, 0, 0);
    // The rewrite shortens the text from three characters to one, so the cursor has to end at 1,
    // behind the "7".
    zeros.SetWindowTextW(QStringLiteral("007"));
    EXPECT_EQ(zeros.text(), QStringLiteral("7"));
    EXPECT_EQ(zeros.cursorPosition(), 1);
    // A minimum length fails the empty text; a range bounds the value, both ends included.
    CQorEdit minLength(QOR_EDIT_MIN_LENGTH, QStringLiteral("%[0-9]"), 0, 1);
    // The numeric arguments are the maximum and then the minimum, here 0 and 1. The empty text
    // holds no character the mask could refuse, so only its length of 0 against the minimum of 1
    // can fail it.
    minLength.SetWindowTextW(QString());
    EXPECT_EQ(minLength.GetErrorState(), QOR_EDIT_BAD_LENGTH);
    const Judged ranged[] = {{"10", 0}, {"20", 0}, {"9", 1}, {"21", 1}};
    for (const Judged& c : ranged) {
        // The maximum comes before the minimum in this constructor too: 20, then 10. Both flags
        // are set, so 9 and 21 fail with state 1, the same state as a malformed number.
        CQorEdit edit(QOR_EDIT_INTEGER | QOR_EDIT_MINIMUM | QOR_EDIT_MAXIMUM, 20, 10, 0);
        edit.SetWindowTextW(QString::fromLatin1(c.text));
        EXPECT_EQ(edit.GetErrorState(), c.state) << "range 10-20: " << c.text;
    }
}

TEST(QorEdit, DecimalModeWithTwoDecimals) {
    // The last constructor argument, 2, is the highest number of decimals: "1.5" and "12" pass
    // with fewer, "1.234" has three and fails. A point needs a digit on both sides. "1e5" gets 3
    // rather than 1 because the letter already fails the mask.
    const Judged cases[] = {{"1.5", 0}, {"1.50", 0}, {"0.5", 0}, {"12", 0}, {"-2.25", 0}, {"1.234", 1},
                            {"1.", 1},  {".5", 1},   {".", 1},   {"-", 1},  {"1e5", 3}};
    for (const Judged& c : cases) {
        CQorEdit edit(QOR_EDIT_DECIMALS, 0, 0, 2);
        edit.SetWindowTextW(QString::fromLatin1(c.text));
        EXPECT_EQ(edit.GetErrorState(), c.state) << c.text;
    }
    // Without the decimals flag any text of the mask passes.
    CQorEdit free(0, 0, 0, 0);
    free.SetWindowTextW(QStringLiteral("1.2.3"));
    EXPECT_EQ(free.GetErrorState(), 0);
}

TEST(QorEdit, TextMasksAndLengths) {
    // The bounds are 2 to 8 characters, so one letter and nine letters give state 2. "ab-c" and
    // the two Chinese characters have an allowed length and fail on the mask alone.
    const Judged cases[] = {{"abc_9", 0}, {"ab-c", 3}, {"中文", 3}, {"a", 2}, {"abcdefghi", 2}};
    for (const Judged& c : cases) {
        CQorEdit edit(QOR_EDIT_MIN_LENGTH | QOR_EDIT_MAX_LENGTH, QStringLiteral("%[0-9a-zA-Z_]"), 8, 2);
        edit.SetWindowTextW(QString::fromUtf8(c.text));
        EXPECT_EQ(edit.GetErrorState(), c.state) << c.text;
    }
    // The last minus in the set stands for itself, and the mask looks at characters without asking
    // for a number, so "-1-2" matches. A mask without a bracketed set matches nothing here, not
    // even a letter it contains.
    EXPECT_TRUE(CQorEdit::MatchesMask(QStringLiteral("%[0-9-]"), QStringLiteral("-1-2")));
    EXPECT_FALSE(CQorEdit::MatchesMask(QStringLiteral("%[0-9-]"), QStringLiteral("+1")));
    EXPECT_FALSE(CQorEdit::MatchesMask(QStringLiteral("plain"), QStringLiteral("p")));
}

TEST(QorEdit, OnlyTheFirst255CharactersAreJudged) {
    CQorEdit edit(QOR_EDIT_MAX_LENGTH, QStringLiteral("%[a-z]"), 255, 0);
    // The line edit's own limit must lie above the 258 characters set next, or the text would be
    // cut before it is judged.
    edit.setMaxLength(1000);
    // The 255 letters fill the judged part, so the three # signs behind them count neither against
    // the mask nor against the maximum length of 255.
    edit.SetWindowTextW(QString(255, QLatin1Char('a')) + QStringLiteral("###"));
    EXPECT_EQ(edit.GetErrorState(), 0);
    // Here the # is character 255, the last one judged, so it is found.
    edit.SetWindowTextW(QString(254, QLatin1Char('a')) + QStringLiteral("#"));
    EXPECT_EQ(edit.GetErrorState(), QOR_EDIT_BAD_CHARACTER);
}

TEST(QorEditRegular, ErrorMessagesAndTheBufferRule) {
    CQorEdit_Regular edit(QOR_EDIT_INTEGER | QOR_EDIT_MINIMUM | QOR_EDIT_MAXIMUM, 20, 10, 0);
    edit.SetWindowTextW(QStringLiteral("25"));
    wchar_t buffer[64];
    // The filler makes any write visible: after the call with size 0 the first character must
    // still be #.
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    // A null buffer is allowed even with a size of 64: the call still returns the state of the
    // text, 1 because 25 is above 20.
    EXPECT_EQ(edit.GetLastError(nullptr, 64, true), 1u);
    EXPECT_EQ(edit.GetLastError(buffer, 0, false), 1u);
    EXPECT_EQ(buffer[0], L'#') << "size 0 writes nothing";
    EXPECT_EQ(edit.GetLastError(buffer, 64, false), 1u);
    EXPECT_EQ(QString::fromWCharArray(buffer), testtexts::kHeadMinus1 + QStringLiteral("10 ~ 20"));
    // A short buffer gets the start of the message, terminated.
    EXPECT_EQ(edit.GetLastError(buffer, 3, false), 1u);
    EXPECT_EQ(QString::fromWCharArray(buffer), testtexts::kHeadMinus1.left(2));
    // State 0 leaves the buffer alone.
    edit.SetWindowTextW(QStringLiteral("15"));
    // The buffer still holds the two characters of the short call above, so these checks depend on
    // the order of the calls.
    EXPECT_EQ(edit.GetLastError(buffer, 64, true), 0u);
    EXPECT_EQ(QString::fromWCharArray(buffer), testtexts::kHeadMinus1.left(2));

    // A null format selects the number constructor, any other the mask constructor. With both
    // length flags the message names both bounds, with the maximum alone only " < 4". A bad
    // character gives a message that depends on the mask: the head text for "%[a-z]", nothing for
    // "%[0-9A-Za-z]".
    struct Message {
        int flags;
        const char* format;
        const char* text;
        QString message;
    } messages[] = {
        {QOR_EDIT_DECIMALS | QOR_EDIT_MINIMUM, nullptr, "0.5", testtexts::kHeadMinus1},
        {QOR_EDIT_MAX_LENGTH | QOR_EDIT_MIN_LENGTH, "%[a-z]", "abcdefgh", QStringLiteral("2 ~ 4")},
        {QOR_EDIT_MAX_LENGTH, "%[a-z]", "abcdefgh", QStringLiteral(" < 4")},
        {0, "%[a-z]", "A", testtexts::kHeadMinus1},
        {0, "%[0-9A-Za-z]", "_", QString()},
    };
    for (const Message& m : messages) {
        if (m.format) {
            CQorEdit_Regular text(m.flags, QString::fromLatin1(m.format), 4, 2);
            text.SetWindowTextW(QString::fromLatin1(m.text));
            EXPECT_EQ(text.ErrorMessage(), m.message) << m.text;
        } else {
            // The arguments are maximum 0, minimum 1 and one decimal. "0.5" is well formed but
            // below 1, and with only the minimum flag set the message is the head without a range.
            CQorEdit_Regular number(m.flags, 0, 1, 1);
            number.SetWindowTextW(QString::fromLatin1(m.text));
            EXPECT_EQ(number.ErrorMessage(), m.message) << m.text;
        }
    }
}

TEST(QorEditRegular, FrameShowsValidityFocusAndDisabling) {
    CQorEdit_Regular edit(QOR_EDIT_INTEGER, 0, 0, 0);
    edit.resize(80, 24);
    edit.SetWindowTextW(QStringLiteral("12"));
    EXPECT_EQ(edit.GetBoundColor(), 0xA88567u);
    edit.SetWindowTextW(QStringLiteral("1x"));
    EXPECT_EQ(edit.GetBoundColor(), 0x0069FFu);
    QImage image(edit.size(), QImage::Format_ARGB32);
    // The text is still the invalid "1x", so the grey pixel on the left edge shows that the
    // disabled colour wins over the error colour.
    edit.setEnabled(false);
    edit.render(&image);
    EXPECT_EQ(image.pixel(0, 10), qRgb(168, 168, 168));
}

TEST(QorToolTipCtrl, TheModalBaseRegistersOnlyTheValidatingEditsPresentAtInit) {
    CVelmoraModalBaseDlg dialog(1);
    auto* regular = new CQorEdit_Regular(QOR_EDIT_INTEGER, 0, 0, 0, &dialog);
    new CQorEdit(QOR_EDIT_INTEGER, 0, 0, 0, &dialog);
    // Registration happens in this call, so the order of the lines around it matters: the edit
    // created before it is found, the one created after it is not. The plain CQorEdit is there in
    // time but is left out, which keeps the count at 1.
    dialog.OnInitDialog();
    auto* later = new CQorEdit_Regular(QOR_EDIT_INTEGER, 0, 0, 0, &dialog);
    EXPECT_EQ(dialog.ToolTip()->GetToolCount(), 1);
    EXPECT_TRUE(dialog.ToolTip()->HasTool(regular));
    EXPECT_FALSE(dialog.ToolTip()->HasTool(later));
    // The text is set after registration, so the tip has to follow the edit's present error and
    // not the one it had when the dialog was initialised.
    regular->SetWindowTextW(QStringLiteral("x"));
    EXPECT_EQ(CQorToolTipCtrl::TipText(regular), testtexts::kHeadMinus1);
}

TEST(VelmoraEdit, NumberTests) {
    // One column per check. The two ISDecimal functions differ: the one of CVelmoraEditEx refuses
    // ".5", "-.5" and "1.2.3", which the one of CVelmoraEditTip accepts. All three checks accept
    // the empty text and refuse "00".
    struct Case {
        const char* text;
        bool integer;
        bool exDecimal;
        bool tipDecimal;
    } cases[] = {
        {"-12", true, true, true},   {"0", true, true, true},      {"", true, true, true},
        {"00", false, false, false}, {"1a", false, false, false},  {"-1a", false, false, false},
        {"12.5", false, true, true}, {"3.25", false, true, true},  {"-3.2", false, true, true},
        {".5", false, false, true},  {"1.2.3", false, false, true}, {"-.5", false, false, true},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(CVelmoraEditBase::IsNum(text), c.integer) << c.text;
        EXPECT_EQ(CVelmoraEditEx::ISDecimal(text), c.exDecimal) << c.text;
        EXPECT_EQ(CVelmoraEditTip::ISDecimal(text), c.tipDecimal) << c.text;
    }
}

TEST(VelmoraEditTip, IntegerKeysAgainstTheMaximumAndPaste) {
    CVelmoraEditTip edit;
    Balloons balloons(edit);
    // The range is 0 to 100. No default is set, so the default text is the minimum.
    edit.SetInputParameter(INPUT_INT, QStringLiteral("心率"), 0, 100, -1, false);
    EXPECT_EQ(edit.GetDefaultText(), QStringLiteral("0"));
    edit.setText(QStringLiteral("20"));
    // With the cursor behind "20" the next key would make 205, which is above 100. The key is
    // refused and the old text stays.
    edit.setCursorPosition(2);
    Type(edit, QStringLiteral("5"));
    EXPECT_EQ(edit.text(), QStringLiteral("20"));
    ASSERT_EQ(balloons.texts.size(), 1u);
    EXPECT_EQ(balloons.texts[0], testtexts::kRangeHead8062 + QStringLiteral("0-100"));
    QString error;
    // The text left in the edit, 20, lies inside the range, yet the range message is still handed
    // out.
    edit.GetInputValid(error);
    EXPECT_EQ(error, testtexts::kRangeHead8062 + QStringLiteral("0-100"));
    // Typing over the selection is judged as the text it would give.
    edit.selectAll();
    Type(edit, QStringLiteral("5"));
    EXPECT_EQ(edit.text(), QStringLiteral("5"));
    Type(edit, QStringLiteral("x"));
    // Ctrl+V is refused like the letter before it, with the same message. That makes three
    // balloons: one for the range and two for keys that are not numbers. Replacing the selection
    // with "5" showed none.
    Paste(edit);
    EXPECT_EQ(edit.text(), QStringLiteral("5"));
    ASSERT_EQ(balloons.texts.size(), 3u);
    EXPECT_EQ(balloons.texts[1], testtexts::kNotNumber12629);
    EXPECT_EQ(balloons.texts[2], testtexts::kNotNumber12629);
}

TEST(VelmoraEditTip, AnInvalidTextIsPutBackAndLeavingEmptyRestoresTheDefault) {
    CVelmoraBaseWnd page;
    auto* edit = new CVelmoraEditTip(&page);
    Balloons balloons(*edit);
    // The minimum of 30 does not stop the typing below: the first key gives 4, which has to be
    // accepted on the way to 45.
    edit->SetInputParameter(INPUT_INT, QStringLiteral("心率"), 30, 200, -1, false);
    // The text before the last key comes back.
    Type(*edit, QStringLiteral("45"));
    // The saved text is the one from before the "5" was typed, so "4" comes back and not "45".
    edit->setText(QStringLiteral("4x"));
    EXPECT_EQ(edit->text(), QStringLiteral("4"));
    EXPECT_EQ(balloons.texts.back(), testtexts::kNumberError8063);
    edit->setText(QString());
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // The event goes straight to the edit, so no window needs real focus. The default is the
    // minimum, 30, and it is left selected so that the next key replaces it.
    QCoreApplication::sendEvent(edit, &out);
    EXPECT_EQ(edit->text(), QStringLiteral("30"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("30"));
    EXPECT_EQ(balloons.texts.back(), testtexts::kEmpty12632);
    // Out of range on leaving: the range message and the default.
    edit->setText(QStringLiteral("250"));
    QCoreApplication::sendEvent(edit, &out);
    EXPECT_EQ(balloons.texts.back(), testtexts::kRangeHead8062 + QStringLiteral("30-200"));
    EXPECT_EQ(edit->text(), QStringLiteral("30"));
}

TEST(VelmoraEdit, AllowedCharactersCountLegacyCodePageBytes) {
    // The limit below counts bytes in this code page, where each of the Chinese characters used
    // takes two. In UTF-8 each would take three and the expected lengths would not hold.
    qputenv("QUENTA_CODEPAGE", "GB18030");
    for (int kind = 0; kind < 2; ++kind) {
        CVelmoraEditTip tip;
        CVelmoraEditEx ex;
        // The two edits are different types, so one side of the choice is cast to the shared base
        // class. The steps below then run unchanged on either.
        CVelmoraEditBase& edit = kind == 0 ? static_cast<CVelmoraEditBase&>(tip) : ex;
        edit.SetInputParameter(INPUT_CHARS, QStringLiteral("医院"), 0, 0, 10, true);
        // Each Chinese character typed below is in this list. The sixth, 电, is therefore refused
        // for length alone: five characters already fill the 10 bytes.
        edit.SetValidChar(QStringLiteral("医院心电图科室中心人民第一二"));
        Type(edit, QStringLiteral("人民医院心电"));
        EXPECT_EQ(edit.text(), QStringLiteral("人民医院心")) << kind;
        EXPECT_EQ(CVelmoraEditBase::LegacyByteLength(edit.text()), 10) << kind;
        // Replacing the whole text is still allowed at the limit; a character not allowed never is.
        edit.selectAll();
        Type(edit, QStringLiteral("一"));
        EXPECT_EQ(edit.text(), QStringLiteral("一")) << kind;
        Type(edit, QStringLiteral("x"));
        EXPECT_EQ(edit.text(), QStringLiteral("一")) << kind;
    }
}

TEST(VelmoraEditEx, LeavingOutOfRangeShowsTheRangeAndPutsTheDefault) {
    std::vector<VelmoraMessageBoxRequest> boxes;
    // The hook takes the place of the real box and answers IDOK at once, so the test does not wait
    // for a user and can read each request.
    const VelmoraMessageBoxHook previous = SetVelmoraMessageBoxHook([&](const VelmoraMessageBoxRequest& request) {
        boxes.push_back(request);
        return platform::ui::IDOK;
    });
    struct Page : CVelmoraBaseWnd {
        bool OnWindowMessage(uint32_t message, uintptr_t, intptr_t, intptr_t&) override {
            received.push_back(message);
            return true;
        }
        std::vector<uint32_t> received;
    } page;
    auto* edit = new CVelmoraEditEx(&page);
    edit->SetInputParameter(INPUT_INT, QStringLiteral("年龄"), 10, 20, -1, true);
    // 15 differs from the minimum of 10, so the check after leaving shows that the default set
    // here is used.
    edit->SetDefaultVaue(15);
    edit->setText(QStringLiteral("25"));
    EXPECT_TRUE(boxes.empty()) << "25 is a number";
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("年龄\r\n输入范围为：10-20"));
    EXPECT_EQ(boxes[0].caption, testtexts::kWarning12620);
    EXPECT_EQ(boxes[0].layout, VELMORA_MB_OK);
    EXPECT_EQ(boxes[0].showIcon, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("15"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("15"));
    // Lets a message posted to the page arrive before the received ones are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(page.received, std::vector<uint32_t>{WM_VELMORA_EDIT_LOSTFOCUS});

    // A decimal of 10 or more is a number; a letter is not.
    edit->SetInputParameter(INPUT_DECIMAL, QStringLiteral("体重"), 0, 500, -1, true);
    edit->setText(QStringLiteral("12.5"));
    EXPECT_EQ(boxes.size(), 1u);
    QString error;
    EXPECT_EQ(edit->GetInputValid(error), 1);
    // The letter brings up a box as soon as the text is set, without a focus change, whereas the
    // number 25 above was reported only on leaving.
    edit->setText(QStringLiteral("12.5a"));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, QStringLiteral("体重\n") + testtexts::kNotNumber12629);
    EXPECT_EQ(edit->GetInputValid(error), 0);
    EXPECT_EQ(error, boxes[1].text);
    // Puts the earlier hook back while boxes, which the lambda holds by reference, still exists.
    SetVelmoraMessageBoxHook(previous);
}
