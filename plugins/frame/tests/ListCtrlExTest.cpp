// The in-place list editor with real mouse and key events offscreen: which cells open which
// editor, where it sits, how it ends (Return, Escape, a scroll) and what the parent hears.
#include <PluginFrame/ListCtrlEx.h>

#include <platform/ui/HostWindow.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The list's parent, keeping the change messages it gets.
class Parent : public QWidget, public platform::ui::WindowMessageTarget {
public:
  // Row and column of each change message, in the order they arrive. The parent outlives single
  // clicks and edits, so a test that counts messages per case clears this first.
  std::vector<std::pair<int, int>> changes;
  // Takes only the change message and returns false for others, so nothing else can end up in the
  // counts. The row comes in wParam and the column in lParam.
  bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override {
    if (message != plugin::kListEditChanged) return false;
    changes.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
    result = 0;
    return true;
  }
};

// Final column positions, not the order of insertion: the slur column goes in at 1 and is pushed
// to 2 when the notch column is inserted before it. The enum is unscoped, so its values pass
// directly as column indices.
enum Column { kLead, kNotch, kSlur, kNarrow };

class ListCtrlEx : public testing::Test {
protected:
  // A failed ASSERT here leaves SetUp at once, and gtest then skips the test body, so no test runs
  // on a half-built list.
  void SetUp() override {
    parent.resize(420, 160);
    list = new CListCtrlEx(&parent);
    list->setGeometry(0, 0, 420, 160);
    ASSERT_EQ(list->InsertColumn(0, QStringLiteral("Lead"), plugin::kColumnLeft, 80, plugin::kEditNone), 0);
    ASSERT_EQ(list->InsertColumn(1, QStringLiteral("Slur"), plugin::kColumnCentre, 100, plugin::kEditDropDown, &options), 1);
    // Inserted before the slur column: the slur column's edit kind moves along.
    ASSERT_EQ(list->InsertColumn(1, QStringLiteral("Notch"), plugin::kColumnRight, 100, plugin::kEditBox), 1);
    // Position 9 lies past the three existing columns, so the column is appended and 3 comes back.
    // It has an edit box kind but only 4 pixels of width.
    ASSERT_EQ(list->InsertColumn(9, QStringLiteral(""), plugin::kColumnLeft, 4, plugin::kEditBox), 3);
    // A negative position is refused with -1 and must leave the columns as they are; the next
    // check still finds the slur column at 2.
    EXPECT_EQ(list->InsertColumn(-1, QStringLiteral("x"), plugin::kColumnLeft, 10, plugin::kEditBox), -1);
    EXPECT_EQ(list->EditKind(kSlur), plugin::kEditDropDown);
    // The rows must exist before the items are set, because a table widget takes items only inside
    // its row and column counts.
    list->setRowCount(12);
    for (int row = 0; row < 12; ++row) {
      list->setItem(row, kLead, new QTableWidgetItem(QStringLiteral("V%1").arg(row + 1)));
      list->setItem(row, kNotch, new QTableWidgetItem(QStringLiteral("0")));
      list->setItem(row, kSlur, new QTableWidgetItem(QStringLiteral("N")));
    }
    parent.show();
    parent.activateWindow();
    // Key focus needs an active window; without this wait the focus checks and typed keys would
    // depend on timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
  }

  // Sends the click to the viewport, since visualRect gives the cell in viewport coordinates. The
  // row must be scrolled into view for the click to land on it.
  void Click(int row, int column) {
    const QRect cell = list->visualRect(list->model()->index(row, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // SetUp puts no items in the narrow column, so calling this for kNarrow would dereference null.
  QString Cell(int row, int column) const { return list->item(row, column)->text(); }
  // Several rounds, so that events posted while one round is handled are delivered too before the
  // checks run.
  void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  // Declared before the parent, so it is destroyed after the parent and the list that was given
  // its address.
  const QStringList options{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Notched")};
  Parent parent;
  // Owned by the parent widget, which deletes it.
  CListCtrlEx* list = nullptr;
};

TEST_F(ListCtrlEx, ClicksOpenTheColumnsEditorOverTheCellOrOnlySelect) {
  Click(2, kLead);
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(list->Editor(), nullptr);
  Click(3, kNarrow);  // 4 pixels wide: not editable
  EXPECT_EQ(list->Editor(), nullptr);

  Click(1, kNotch);
  auto* edit = qobject_cast<QLineEdit*>(list->Editor());
  ASSERT_NE(edit, nullptr);
  // Column 0 serves for the row's top and height. The notch column starts where the 80-pixel lead
  // column ends, so the box is expected at x 84 with a width of 97.
  const QRect row = list->visualRect(list->model()->index(1, 0));
  // 4 pixels into the column, 3 short of its width, the row's height.
  EXPECT_EQ(edit->geometry(), QRect(80 + 4, row.top(), 100 - 3, row.height()));
  EXPECT_EQ(edit->text(), QStringLiteral("0"));
  // The whole text is selected on opening, so the first typed key replaces the old value instead
  // of adding to it.
  EXPECT_EQ(edit->selectedText(), QStringLiteral("0"));
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  QTest::keyClick(edit, Qt::Key_Escape);
  Settle();
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_TRUE(parent.changes.empty());
}

TEST_F(ListCtrlEx, HowAnEditEndsDecidesTheCellAndTheMessage) {
  struct Case {
    const char* name;
    const char* typed;  // replaces the selected cell text; null types nothing
    Qt::Key end;
    const char* cell;
    bool message;
  };
  // The message depends on the text differing at the end, not on keys having been pressed: typing
  // "0" over "0" and pressing Return stays silent.
  const Case cases[] = {
      {"escape after typing", "12", Qt::Key_Escape, "0", false},
      {"return after a change", "12", Qt::Key_Return, "12", true},
      {"return without a change", nullptr, Qt::Key_Return, "0", false},
      {"retyped the same text", "0", Qt::Key_Return, "0", false},
      {"enter after a change", "7", Qt::Key_Enter, "7", true},
  };
  // Each case edits a row of its own, which still holds the "0" from SetUp, so no case sees the
  // result of an earlier one.
  int row = 0;
  for (const Case& c : cases) {
    parent.changes.clear();
    Click(row, kNotch);
    QWidget* editor = list->Editor();
    ASSERT_NE(editor, nullptr) << c.name;
    if (c.typed) QTest::keyClicks(editor, QString::fromLatin1(c.typed));
    QTest::keyClick(editor, c.end);
    Settle();
    EXPECT_EQ(list->Editor(), nullptr) << c.name;
    EXPECT_EQ(Cell(row, kNotch), QString::fromLatin1(c.cell)) << c.name;
    if (c.message) {
      ASSERT_EQ(parent.changes.size(), 1u) << c.name;
      EXPECT_EQ(parent.changes[0], std::make_pair(row, static_cast<int>(kNotch))) << c.name;
    } else {
      EXPECT_TRUE(parent.changes.empty()) << c.name;
    }
    EXPECT_TRUE(parent.isVisible()) << c.name;  // the keys reach nothing else
    ++row;
  }
}

TEST_F(ListCtrlEx, TypingWidensTheBoxUpToTheListsRightEdge) {
  Click(0, kNotch);
  auto* edit = qobject_cast<QLineEdit*>(list->Editor());
  ASSERT_NE(edit, nullptr);
  // The width at opening, which is also the smallest the box should have while typing.
  const int start = edit->width();
  QTest::keyClicks(edit, QStringLiteral("1234567"));
  EXPECT_EQ(edit->width(), start);  // fits: the box keeps its width
  QTest::keyClicks(edit, QStringLiteral(" a much longer note than the column holds"));
  EXPECT_GT(edit->width(), start);
  // The text's advance in the list's font plus 5 pixels. Beyond the starting width the box follows
  // this value until it meets the right edge of the viewport.
  const int wanted = QFontMetrics(list->font()).horizontalAdvance(edit->text()) + 5;
  EXPECT_EQ(edit->width(), std::min(wanted, list->viewport()->width() - edit->x()));
  // Eighty more characters ask for far more room than the list has, so the box must end exactly at
  // the viewport's edge.
  QTest::keyClicks(edit, QString(80, QLatin1Char('x')));
  EXPECT_EQ(edit->x() + edit->width(), list->viewport()->width());
  QTest::keyClick(edit, Qt::Key_Return);
  Settle();
  // Many keystrokes and width changes still make one message, sent when the edit ends.
  EXPECT_EQ(parent.changes.size(), 1u);
}

TEST_F(ListCtrlEx, TheDropDownSelectsTheFirstItemBeginningWithTheCellText) {
  struct Case {
    const char* cell;
    int selected;
  };
  // "N" begins both "No" and "Notched", and the earlier one wins with index 1; "Not" fits only
  // index 2. An empty text begins every item and gives 0, while "z" fits none and leaves no
  // selection.
  for (const Case c : {Case{"N", 1}, Case{"Yes", 0}, Case{"Not", 2}, Case{"", 0}, Case{"z", -1}}) {
    list->item(4, kSlur)->setText(QString::fromLatin1(c.cell));
    Click(4, kSlur);
    auto* combo = qobject_cast<QComboBox*>(list->Editor());
    ASSERT_NE(combo, nullptr) << c.cell;
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), c.selected) << c.cell;
    // Return and Escape stay with the drop-down list: it stays open, the dialog sees nothing.
    QTest::keyClick(combo, Qt::Key_Escape);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(list->Editor(), combo) << c.cell;
    Click(0, kLead);  // the list takes the focus: the edit ends
    Settle();
    EXPECT_EQ(list->Editor(), nullptr) << c.cell;
  }
  // A choice made with the keys goes into the cell when the edit ends.
  parent.changes.clear();
  // Starting from "Yes" at index 0, one Down key moves the choice to "No" at index 1.
  list->item(4, kSlur)->setText(QStringLiteral("Yes"));
  Click(4, kSlur);
  QTest::keyClick(list->Editor(), Qt::Key_Down);
  Click(0, kLead);
  Settle();
  EXPECT_EQ(Cell(4, kSlur), QStringLiteral("No"));
  ASSERT_EQ(parent.changes.size(), 1u);
  EXPECT_EQ(parent.changes[0], std::make_pair(4, static_cast<int>(kSlur)));
}

TEST_F(ListCtrlEx, AScrollEndsTheOpenEditFirst) {
  Click(0, kNotch);
  ASSERT_NE(list->Editor(), nullptr);
  QTest::keyClicks(list->Editor(), QStringLiteral("5"));
  // Without a scroll range the next call would change nothing and the test would not exercise a
  // scroll.
  ASSERT_GT(list->verticalScrollBar()->maximum(), 0);
  // Moves the bar from code, with no click and no focus change, so the scroll alone has to end the
  // edit. The typed text is kept, as after Return.
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  Settle();
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_EQ(Cell(0, kNotch), QStringLiteral("5"));
  EXPECT_EQ(parent.changes.size(), 1u);
}

}  // namespace
