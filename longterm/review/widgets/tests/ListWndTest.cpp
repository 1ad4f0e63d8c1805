// The drop-down choice list (choice messages, one tick, placement above its anchor, hiding on
// focus loss) and the right-aligned label.
#include <HolterWidgets/VelmoraListWnd.h>

#include <platform/ui/HostWindow.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// An owner window recording the choices it is sent (the text is read during the call).
class ListWndOwner : public QWidget, public platform::ui::WindowMessageTarget {
public:
    // Other messages are left unhandled and unrecorded. wParam is unsigned, so it is cast back to
    // a signed value to let the -1 of the first row be compared. Building the wstring copies the
    // text, which is needed because the pointer is used only during this call.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override {
        if (message != WM_VELMORA_LIST_CHOICE) return false;
        choices.emplace_back(static_cast<intptr_t>(wParam), std::wstring(reinterpret_cast<const wchar_t*>(lParam)));
        result = 0;
        return true;
    }
    std::vector<std::pair<intptr_t, std::wstring>> choices;
};

// owner must stay declared before list: list is constructed with its address, and members are
// destroyed in reverse order, so list goes first.
struct ListWndFixture {
    explicit ListWndFixture(QRect anchor = QRect(20, 200, 300, 24)) : list(&owner) {
        owner.resize(400, 300);
        owner.show();
        // The second argument is the tick. The first choice starts ticked, so exactly one tick
        // exists before any click.
        list.AddChoice(QStringLiteral("全部"), 1);
        list.AddChoice(QStringLiteral("房颤"), 0);
        list.AddChoice(QStringLiteral("室性早搏"), 0);
        list.SetListRect(anchor);
        list.SetParentHWnd(&owner);
        // Comes after the choices, the anchor and the parent window, because the size depends on
        // the rows and the position on the anchor within the owner.
        list.UpdateSizeAndPosition();
        list.show();
        QApplication::processEvents();
    }
    // The centre is in viewport coordinates, so clicks must be sent to the list's viewport and not
    // to the list itself.
    QPoint RowCentre(int row) const { return list.List()->visualItemRect(list.List()->item(row)).center(); }
    int CheckedRows() const {
        int checked = 0;
        for (int row = 0; row < list.List()->count(); ++row) checked += list.List()->item(row)->checkState() == Qt::Checked;
        return checked;
    }
    ListWndOwner owner;
    CVelmoraListWnd list;
};

}  // namespace

TEST(VelmoraListWnd, AChoiceSendsRowMinusOneAndLeavesOneTick) {
    // The first row reports -1 and the rows after it count from 0, so row 2 sends 1. Row 0 is
    // already ticked at the start, so choosing it must keep the tick and not switch it off.
    const struct {
        int row;
        intptr_t wParam;
        const wchar_t* text;
    } cases[] = {{0, -1, L"全部"}, {1, 0, L"房颤"}, {2, 1, L"室性早搏"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ListWndFixture f;
        QTest::mouseClick(f.list.List()->viewport(), Qt::LeftButton, Qt::NoModifier, f.RowCentre(c.row));
        ASSERT_EQ(f.owner.choices.size(), 1u);
        EXPECT_EQ(f.owner.choices[0].first, c.wParam);
        EXPECT_EQ(f.owner.choices[0].second, c.text);
        EXPECT_EQ(f.CheckedRows(), 1);
        EXPECT_FALSE(f.list.isVisible());
        // The ticks are held twice, as check marks in the list widget and in Choices(), and both
        // must show the same single choice.
        int ticked = 0;
        for (const auto& choice : f.list.Choices()) ticked += choice.checked;
        EXPECT_EQ(ticked, 1);
        EXPECT_TRUE(f.list.Choices()[c.row].checked);
    }
}

TEST(VelmoraListWnd, OpensAboveItsAnchorAndWidensPastANarrowOne) {
    // The second anchor, 10 pixels wide, is narrower than the longest text, so there the text sets
    // the width. The first, at 300 pixels, is wide enough and its width is taken over exactly.
    for (const QRect anchor : {QRect(20, 200, 300, 24), QRect(20, 200, 10, 24)}) {
        ListWndFixture f(anchor);
        const QRect placed = f.list.geometry();
        const QPoint anchorTop = f.owner.mapToGlobal(anchor.topLeft());
        EXPECT_EQ(placed.left(), anchorTop.x());
        // Top plus height is the first pixel row below the list, which must be the anchor's top
        // row: the two touch without a gap or overlap. QRect::bottom() would give one less.
        EXPECT_EQ(placed.top() + placed.height(), anchorTop.y());
        EXPECT_GE(placed.width(), anchor.width());
        // Height: the last row's bottom edge plus the frame above and below, nothing more or less.
        QListWidget* rows = f.list.List();
        const QRect lastRow = rows->visualItemRect(rows->item(rows->count() - 1));
        EXPECT_EQ(placed.height(), lastRow.y() + lastRow.height() + 2 * rows->frameWidth());
        EXPECT_EQ(rows->viewport()->height(), lastRow.y() + lastRow.height());
        if (anchor.width() == 10) EXPECT_GT(placed.width(), f.list.List()->fontMetrics().horizontalAdvance(QStringLiteral("室性早搏")));
        else EXPECT_EQ(placed.width(), 300);
    }
}

TEST(VelmoraListWnd, FocusInsideKeepsItElsewhereHidesIt) {
    ListWndFixture f;
    QLineEdit elsewhere(&f.owner);
    elsewhere.show();
    // The window is activated before its inner list gets the focus, and the events are run so that
    // both changes have taken effect. Focus on a child still counts as inside.
    f.list.activateWindow();
    f.list.List()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(f.list.isVisible());
    f.owner.activateWindow();
    elsewhere.setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(f.list.isVisible());
}

TEST(VelmoraStatic, TakesTheWindowTextOnceThenOnlySetText) {
    QWidget parent;
    auto* label = new CVelmoraStatic(&parent);
    label->resize(120, 20);
    label->setWindowTitle(QStringLiteral("第一"));
    parent.show();
    // The grab paints the label, and the window title is taken over by then. A later title
    // followed by another grab no longer changes the text.
    label->grab();
    EXPECT_EQ(label->Text(), QStringLiteral("第一"));
    label->setWindowTitle(QStringLiteral("第二"));
    label->grab();
    EXPECT_EQ(label->Text(), QStringLiteral("第一"));
    label->SetText(QStringLiteral("第三"));
    EXPECT_EQ(label->Text(), QStringLiteral("第三"));
    // Empty: only the background.
    CVelmoraStatic empty;
    empty.resize(60, 20);
    // An unusual colour, so that the comparison of every pixel cannot pass by chance on a default
    // background.
    empty.SetBkColor(RGB(10, 20, 30));
    const QImage picture = empty.grab().toImage();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) ASSERT_EQ(picture.pixelColor(x, y), QColor(10, 20, 30));
}
