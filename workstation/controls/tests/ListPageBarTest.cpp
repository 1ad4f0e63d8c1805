// The paging bar in a page layout, offscreen, driven by real clicks and keys: totals, the page
// field with Enter and the go button, the five buttons at the edges, no pages, bad numbers.
#include <WorkstationControls/ListPageBar.h>

#include "ControlsTestSupport.h"

#include <WorkstationShell/Edit2.h>
#include <WorkstationTexts/NamedIds.h>

#include <platform/ui/Layout.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>

namespace workstation {
namespace {

using controlstest::MessageBoxRecorder;
using controlstest::RecordingHost;
namespace ui = platform::ui;

static_assert(kPageFieldEnterEvent == kEventKeyEnter, "the page field listens to the edit's own Enter event");

// Loads the bar from a layout into a recording host, so that clicks and keys take the same path as
// in a page and the resulting events can be read back from host->events. The raw pointers are
// widgets inside the host's tree and are valid only while the host lives.
class PageBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<RecordingHost>(QStringLiteral("LAYOUT:test_page_bar"));
        ASSERT_TRUE(host->LoadHostLayout());
        host->resize(760, 40);
        host->show();
        bar = host->FindChildByName<SListPageBar>(QStringLiteral("page_bar"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them again.
        ASSERT_NE(bar, nullptr);
        field = host->FindChildByName<QLineEdit>(QStringLiteral("edit_current_page"));
        total = host->FindChildByName<QLabel>(QStringLiteral("static_total_count"));
        checkAll = host->FindChildByName<QCheckBox>(QStringLiteral("check_all"));
        ASSERT_NE(field, nullptr);
        ASSERT_NE(total, nullptr);
        ASSERT_NE(checkAll, nullptr);
        ASSERT_NE(qobject_cast<SEdit2*>(field), nullptr) << "the page field is the program's edit2";
    }

    QPushButton* Button(const char* name) { return host->FindChildByName<QPushButton>(QString::fromLatin1(name)); }

    // Puts the bar on `page` of `pages` as a page would, and forgets the events so far.
    void Start(int pages, int page)
    {
        // Pages count from zero here, so Start(3, 2) means the last of three pages. SetTotal
        // leaves currPage as it was set, and the row count is simply made up at 20 a page.
        bar->currPage = page;
        bar->SetTotal(pages, pages * 20);
        host->events.clear();
    }

    void Type(const QString& text)
    {
        // Emptying the field first also covers an empty text: the loop then types nothing and the
        // field stays blank.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar c : text) {
            // QTest's char overload handles only ASCII, so any other character is sent as a key
            // event that carries it as text.
            if (c.unicode() < 0x80)
                QTest::keyClick(field, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // The paging events that reached the page (the field's own edit notifications aside).
    std::vector<ui::KitEvent> PageEvents() const
    {
        std::vector<ui::KitEvent> events;
        for (const auto& e : host->events) {
            // This is a range test with both ends included, so it relies on the paging ids lying
            // between EventPageFirst and EventPageCheckAll.
            if (e.id >= EventPageFirst && e.id <= EventPageCheckAll)
                events.push_back(e);
        }
        return events;
    }

    std::unique_ptr<RecordingHost> host;
    SListPageBar* bar = nullptr;
    QLineEdit* field = nullptr;
    QLabel* total = nullptr;
    QCheckBox* checkAll = nullptr;
};

TEST_F(PageBar, FindsEveryChildOfTheSharedLayoutByItsNamedId)
{
    for (const char* name : {R::name::btn_page_first, R::name::btn_page_prev, R::name::btn_page_go,
                             R::name::btn_page_next, R::name::btn_page_last}) {
        QPushButton* button = Button(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(ui::ControlId(button), NamedIdFromName(std::string_view(name))) << name;
    }
    // SetTotal has not been called yet, so these are the texts of a bar without pages: the field
    // itself is empty and shows only its placeholder.
    EXPECT_EQ(total->text(), QStringLiteral("总计 0 条，共 0 页"));
    EXPECT_EQ(checkAll->text(), QStringLiteral("全选"));
    EXPECT_EQ(Button(R::name::btn_page_first)->toolTip(), QStringLiteral("首页"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("0"));
}

TEST_F(PageBar, PictureOfTheBar)
{
    bar->SetTotal(3, 45);
    // Only the saving is checked; the pixels are left for a person to look at.
    EXPECT_TRUE(controlstest::SaveArtefact(host->grab().toImage(), QStringLiteral("listpagebar.png")));
}

TEST_F(PageBar, SetTotalShowsRowsAndPagesAndTheFirstPage)
{
    // Pages and rows are passed separately, and the bar does not work one out from the other. The
    // field shows the page counted from one, so currPage 0 reads "1".
    bar->SetTotal(3, 45);
    EXPECT_EQ(total->text(), QStringLiteral("总计 45 条，共 3 页"));
    EXPECT_EQ(field->text(), QStringLiteral("1"));
    EXPECT_EQ(bar->totalPages, 3);
    EXPECT_EQ(bar->totalCount, 45);
}

TEST_F(PageBar, EnterOrGoJumpsToAValidOtherPage)
{
    struct Case {
        const char* text;
        bool viaGoButton;
    };
    // Both ways of confirming must give the same result, so the same text goes once through Enter
    // and once through the go button.
    for (const Case& c : {Case{"3", false}, Case{"3", true}}) {
        MessageBoxRecorder boxes;
        Start(3, 0);
        Type(QString::fromLatin1(c.text));
        if (c.viaGoButton)
            QTest::mouseClick(Button(R::name::btn_page_go), Qt::LeftButton);
        else
            QTest::keyClick(field, Qt::Key_Return);
        ASSERT_EQ(PageEvents().size(), 1u) << c.viaGoButton;
        EXPECT_EQ(PageEvents()[0].id, EventPageGo);
        // The event carries the page counted from zero: a typed "3" becomes index 2.
        EXPECT_EQ(PageEvents()[0].index, 2);
        EXPECT_EQ(PageEvents()[0].senderName, QStringLiteral("page_bar"));
        EXPECT_EQ(bar->currPage, 2);
        EXPECT_EQ(field->text(), QStringLiteral("3"));
        EXPECT_TRUE(boxes.boxes.empty());
    }
}

TEST_F(PageBar, BadPageNumbersAreRefusedAndTheFieldIsPutBack)
{
    // Past the end, zero, letters, signs, blanks, other scripts' digits, too long for an int.
    const char16_t* bad[] = {u"4", u"0", u"1a", u"-1", u"+2", u" 2", u"99999999999", u"2147483648", u"٢"};
    // Each text starts again from page 0 of 3, so "4" is the first number past the end.
    // "2147483648" is one more than the largest 32-bit int and must be refused rather than wrap
    // round.
    for (const char16_t* text : bad) {
        // The recorder has to exist before the key press, because the message box is raised while
        // the key is handled.
        MessageBoxRecorder boxes;
        Start(3, 0);
        Type(QString::fromUtf16(text));
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_EQ(boxes.boxes.size(), 1u) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("参数错误"));
        EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("页面"));
        EXPECT_EQ(boxes.boxes[0].type, ui::MB_ICONERROR);
        EXPECT_EQ(boxes.boxes[0].owner, nullptr);
        // The refused text is replaced by the current page, 0 + 1, so that the field never goes on
        // showing a page the bar is not on.
        EXPECT_EQ(field->text(), QStringLiteral("1"));
        EXPECT_EQ(bar->currPage, 0);
        EXPECT_TRUE(PageEvents().empty());
    }
}

TEST_F(PageBar, TheCurrentPageOrAnEmptyFieldDoesNothing)
{
    // Page index 1 reads "2", so typing "2" asks for the page already open. An empty field is not
    // a bad number to the bar: it raises no box, although ParsePageNumber answers −1 for it.
    for (const char* text : {"2", ""}) {
        MessageBoxRecorder boxes;
        Start(3, 1);
        Type(QString::fromLatin1(text));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(PageEvents().empty()) << text;
        EXPECT_TRUE(boxes.boxes.empty()) << text;
        EXPECT_EQ(bar->currPage, 1);
    }
}

TEST_F(PageBar, ButtonsMoveWithinThePagesAndFireOnlyWhenTheyMove)
{
    struct Case {
        int pages;
        int page;
        const char* button;
        int event;      // 0: none
        int eventPage;  // what the event carries (-1: no page)
        int pageAfter;
    };
    // Next and Prev carry the page arrived at, counted from zero, while First and Last carry −1,
    // so a handler of those two cannot take the page from the event. Where event is 0, eventPage
    // is not looked at.
    const Case cases[] = {
        {3, 2, R::name::btn_page_next, 0, 0, 2},                // next on the last page
        {3, 0, R::name::btn_page_prev, 0, 0, 0},                // previous on the first
        {3, 0, R::name::btn_page_first, 0, 0, 0},               // first on the first
        {3, 2, R::name::btn_page_last, 0, 0, 2},                // last on the last
        {3, 0, R::name::btn_page_next, EventPageNext, 1, 1},
        {3, 2, R::name::btn_page_prev, EventPagePrev, 1, 1},
        {3, 2, R::name::btn_page_first, EventPageFirst, -1, 0},
        {5, 0, R::name::btn_page_last, EventPageLast, -1, 4},   // Last carries no number
    };
    for (const Case& c : cases) {
        MessageBoxRecorder boxes;
        Start(c.pages, c.page);
        QTest::mouseClick(Button(c.button), Qt::LeftButton);
        const std::string what = std::string(c.button) + " on " + std::to_string(c.page);
        if (c.event == 0) {
            EXPECT_TRUE(PageEvents().empty()) << what;
        } else {
            ASSERT_EQ(PageEvents().size(), 1u) << what;
            EXPECT_EQ(PageEvents()[0].id, c.event) << what;
            EXPECT_EQ(PageEvents()[0].index, c.eventPage) << what;
        }
        EXPECT_EQ(bar->currPage, c.pageAfter) << what;
        EXPECT_EQ(field->text(), QString::number(c.pageAfter + 1)) << what;
        EXPECT_TRUE(boxes.boxes.empty()) << what;
    }
}

TEST_F(PageBar, WithoutPagesOnlyTheCheckAllBoxReports)
{
    // One recorder spans the whole test, so a box raised by any of the clicks or by the typed "1"
    // would show up. Without pages that "1" is ignored, whereas a bar with pages reports a number
    // past its end.
    MessageBoxRecorder boxes;
    Start(0, 0);
    for (const char* name : {R::name::btn_page_first, R::name::btn_page_prev, R::name::btn_page_go,
                             R::name::btn_page_next, R::name::btn_page_last})
        QTest::mouseClick(Button(name), Qt::LeftButton);
    Type(QStringLiteral("1"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(PageEvents().empty());
    EXPECT_TRUE(boxes.boxes.empty());

    // QCheckBox reacts only over its box and label, so the click goes near the left end rather
    // than to the middle of a possibly wider widget. The first click checks the box (code 1) and
    // the second clears it (code 0).
    QTest::mouseClick(checkAll, Qt::LeftButton, {}, QPoint(8, checkAll->height() / 2));
    QTest::mouseClick(checkAll, Qt::LeftButton, {}, QPoint(8, checkAll->height() / 2));
    std::vector<int> states;
    for (const auto& e : PageEvents()) {
        if (e.id == EventPageCheckAll)
            states.push_back(e.code);
    }
    EXPECT_EQ(states, (std::vector<int>{1, 0}));
}

TEST_F(PageBar, SetCurPageRefusesPagesOutsideTheTotal)
{
    Start(3, 1);
    // With three pages the valid indexes are 0 to 2, so 3 is the first one past the end. A call
    // from code is refused with the same box as a typed number, and the page and field stay as
    // they were.
    for (int page : {3, 7, -1}) {
        MessageBoxRecorder boxes;
        bar->SetCurPage(page);
        ASSERT_EQ(boxes.boxes.size(), 1u) << page;
        EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("参数错误"));
        EXPECT_EQ(bar->currPage, 1);
        EXPECT_EQ(field->text(), QStringLiteral("2"));
    }
    bar->SetCurPage(2);
    EXPECT_EQ(bar->currPage, 2);
    EXPECT_EQ(field->text(), QStringLiteral("3"));
}

TEST(PageNumber, DigitsOnlyAndNoLongerThanAnInt)
{
    struct Case {
        const char* text;
        int value;
    };
    // Refused text gives −1, which no digits-only text can produce. "0" parses as 0, so refusing
    // page zero is left to the bar, and leading zeros do no harm.
    const Case cases[] = {{"1", 1},          {"007", 7},   {"2147483647", INT_MAX}, {"2147483648", -1},
                          {"99999999999", -1}, {"", -1},   {"1a", -1},              {"-1", -1},
                          {"1 ", -1},        {"0", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ParsePageNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(PageBarAttributes, NumbersFromTheLayout)
{
    // This bar has no layout or children around it, so attributes must be storable before any
    // child exists. Names match in any case, and numbers may be hexadecimal: 0x10 is 16.
    SListPageBar bar;
    EXPECT_TRUE(bar.SetAttribute(QStringLiteral("TOTALPAGES"), QStringLiteral("0x10")));
    EXPECT_TRUE(bar.SetAttribute(QStringLiteral("totalCount"), QStringLiteral("300")));
    EXPECT_TRUE(bar.SetAttribute(QStringLiteral("currpage"), QStringLiteral("2")));
    EXPECT_FALSE(bar.SetAttribute(QStringLiteral("pageSize"), QStringLiteral("20")));
    EXPECT_EQ(bar.totalPages, 16);
    EXPECT_EQ(bar.totalCount, 300);
    EXPECT_EQ(bar.currPage, 2);
}

}  // namespace
}  // namespace workstation
