// The navigation tree: clicks on groups with real mouse input (offscreen), swallowed double
// clicks, and the drawing of its rows.
#include <WorkstationControls/FlyWnd.h>
#include <WorkstationControls/TreeCtrl.h>

#include "ControlsTestSupport.h"

#include <platform/ui/Events.h>
#include <platform/ui/Values.h>

#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using workstation::ECGTreeCtrl;

// The icon skin: frame i is a square of colour kIconColours[i % 4].
const QColor kIconColours[] = {QColor("#e67e22"), QColor("#27ae60"), QColor("#8e44ad"), QColor("#2980b9")};

// Builds one 192 x 16 pixmap of twelve 16 px frames, each holding a 12 px square inside a 2 px
// transparent border. The colours repeat every four frames, so the frames the fixture's groups use
// (0, 3, 6 and 9) show colours 0, 3, 2 and 1 and can be told apart by a single pixel.
void RegisterNavSkins()
{
    QPixmap icons(16 * 12, 16);
    icons.fill(Qt::transparent);
    QPainter p(&icons);
    for (int i = 0; i < 12; ++i) p.fillRect(QRect(i * 16 + 2, 2, 12, 12), kIconColours[i % 4]);
    // Painting ends before the pixmap is copied into the skin, because a pixmap should not be
    // copied while a painter is still active on it.
    p.end();
    platform::ui::RegisterSkin(QStringLiteral("skin.ecgTreeCtrl.treeIcon"), platform::ui::Skin{icons, 12, false});
}

// The navigation tree of the main window, as its layout declares it.
class NavTree : public testing::Test {
protected:
    // Runs before each test, so every test starts with groups 0 to 3 open, group 4 closed and
    // empty, and rows 30 px high. The tests rely on these values and on the group order.
    void SetUp() override
    {
        RegisterNavSkins();
        host = std::make_unique<QWidget>();
        host->resize(210, 520);
        auto* box = new QVBoxLayout(host.get());
        box->setContentsMargins(0, 0, 0, 0);
        tree = new ECGTreeCtrl(host.get());
        box->addWidget(tree);
        // Attributes are passed as text, the way a layout gives them. The height 30 and the
        // selected background #b5b5b5 are checked again by later tests.
        for (const auto& [name, value] : {std::pair{"itemHeight", "30"}, {"iconSkin", "skin.ecgTreeCtrl.treeIcon"},
                                          {"checkBox", "0"}, {"colorItemSelBkgnd", "#b5b5b5"},
                                          {"colorItemText", "#3d5a99"}}) {
            EXPECT_TRUE(tree->SetAttribute(QString::fromUtf8(name), QString::fromUtf8(value))) << name;
        }
        const struct {
            const char* text;
            int icon;
            bool expanded;
            std::vector<const char*> items;
        } groups[] = {
            {"病历管理", 0, true, {"网络病历", "会诊病历", "快速病历", "随访病历", "病历收藏"}},
            {"检查管理", 3, true, {"常规心电", "动态心电", "动态血压", "数据关联", "预约关联"}},
            {"诊断分析", 3, true, {"诊断分析"}},
            {"统计分析", 6, true, {"统计分析"}},
            {"系统设置", 9, false, {}},
        };
        for (const auto& g : groups) {
            // The same icon number is passed twice, so a group's icon is expected to look alike in
            // both states. Children get -1 for both and a parent group instead.
            QTreeWidgetItem* group = tree->InsertItem(QString::fromUtf8(g.text), g.icon, g.icon);
            for (const char* item : g.items) tree->InsertItem(QString::fromUtf8(item), -1, -1, group);
            // Expansion is set after insertion, since QTreeWidgetItem::setExpanded has an effect
            // only on an item that already belongs to a tree.
            group->setExpanded(g.expanded);
        }
        platform::ui::ConnectEvents(tree);
        host->show();
        // Item rectangles and mouse positions are used right after this, so the window must be on
        // screen first. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }

    QTreeWidgetItem* Group(int i) const { return tree->topLevelItem(i); }
    // The rectangle is in viewport coordinates, which is why Click sends its events to the
    // viewport and not to the tree. An item inside a closed group has no rectangle, so its group
    // must be open before it is clicked.
    QPoint Centre(QTreeWidgetItem* item) const { return tree->visualItemRect(item).center(); }
    // The position is worked out anew for each click, because opening or closing a group moves the
    // rows below it.
    void Click(QTreeWidgetItem* item) { QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, Centre(item)); }

    // Owns the tree through Qt's parent relation; the raw pointer below must not be deleted
    // separately.
    std::unique_ptr<QWidget> host;
    ECGTreeCtrl* tree = nullptr;
};

TEST_F(NavTree, ClickOnTheSelectedCollapsedGroupOpensItAndTheNextClickClosesIt)
{
    QTreeWidgetItem* cases = Group(0);
    // SetUp leaves this group open, so it is closed and selected first. The assertion confirms the
    // starting state; otherwise the click would exercise the case of an unselected group, which is
    // tested further down.
    cases->setExpanded(false);
    tree->setCurrentItem(cases);
    ASSERT_TRUE(cases->isSelected());
    Click(cases);
    EXPECT_TRUE(cases->isExpanded());
    Click(cases);
    EXPECT_FALSE(cases->isExpanded());
    // A group that is not yet selected becomes selected and opens with the same click.
    QTreeWidgetItem* exams = Group(1);
    exams->setExpanded(false);
    Click(exams);
    EXPECT_TRUE(exams->isSelected());
    EXPECT_TRUE(exams->isExpanded());
    // Items without children only get selected.
    QTreeWidgetItem* page = exams->child(0);
    // The page can be hit only because the previous click opened its group. The final check shows
    // that a click on a child does not toggle the parent.
    Click(page);
    EXPECT_TRUE(page->isSelected());
    EXPECT_TRUE(exams->isExpanded());
}

TEST_F(NavTree, SelectionReachesTheHostAsTheKitTreeEvent)
{
    std::vector<platform::ui::KitEvent> events;
    platform::ui::Subscribe(tree, platform::ui::EventId::TreeSelChanged, [&events](const platform::ui::KitEvent& e) {
        events.push_back(e);
        return true;
    });
    QTreeWidgetItem* page = Group(1)->child(1);
    Click(page);
    // One click must give exactly one event, and the assertion also protects the access to the
    // first element.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].treeItem, page);
}

TEST_F(NavTree, DoubleClickIsSwallowed)
{
    QTreeWidgetItem* cases = Group(0);
    cases->setExpanded(false);
    tree->setCurrentItem(cases);
    // The spies are created after the group has been closed and selected, so that preparation is
    // not counted and the expected number of collapses is zero.
    QSignalSpy doubleClicked(tree, &QTreeWidget::itemDoubleClicked);
    QSignalSpy activated(tree, &QTreeWidget::itemActivated);
    QSignalSpy expanded(tree, &QTreeWidget::itemExpanded);
    QSignalSpy collapsed(tree, &QTreeWidget::itemCollapsed);
    // Press, release, press, double click, release: the first click opens the group, the double
    // click neither toggles it back nor opens anything.
    QWidget* viewport = tree->viewport();
    // One point serves for the whole sequence: opening the group adds rows only below it, so its
    // own row stays in place.
    const QPoint at = Centre(cases);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    EXPECT_TRUE(cases->isExpanded());
    // The counts catch what the final state would hide: a group closed and opened again would also
    // end up expanded, but with two expansions and one collapse.
    EXPECT_EQ(expanded.count(), 1);
    EXPECT_EQ(collapsed.count(), 0);
    EXPECT_EQ(doubleClicked.count(), 0);
    EXPECT_EQ(activated.count(), 0);
    // The click after it counts again.
    Click(cases);
    EXPECT_FALSE(cases->isExpanded());
}

TEST_F(NavTree, LongTextEndsInAnEllipsisInsideTheRow)
{
    QTreeWidgetItem* group = Group(0);
    QTreeWidgetItem* longItem = tree->InsertItem(QStringLiteral("这是一个非常非常长的导航项目名称，一行放不下"), -1, -1, group);
    QTreeWidgetItem* shortItem = group->child(0);
    const QString shown = tree->ShownText(longItem);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Strictly shorter means that at least two characters gave way to the ellipsis; replacing just
    // one would leave the length equal.
    EXPECT_LT(shown.size(), longItem->text(0).size());
    const QRect textRect = tree->ItemTextRect(longItem);
    // QRect::right() is the last column inside the rectangle, so the limit is the viewport width
    // less one.
    EXPECT_LE(textRect.right(), tree->viewport()->width() - 1);
    EXPECT_LE(tree->fontMetrics().horizontalAdvance(shown), textRect.width());
    EXPECT_EQ(tree->ShownText(shortItem), shortItem->text(0));
}

TEST_F(NavTree, GroupsDrawTheirIconSelectedOrNotAndChildrenDrawNone)
{
    QTreeWidgetItem* stats = Group(3);
    QTreeWidgetItem* child = stats->child(0);
    // Renders the viewport afresh on each call, so the pixel reflects the current selection. The
    // point lies 4 * 3 + 8 = 20 px left of the text, where a group has its coloured square.
    const auto iconPixel = [this](QTreeWidgetItem* item) {
        const QRect text = tree->ItemTextRect(item);
        // The icon sits left of the text: margin, icon, margin, margin before the text.
        const QPoint p(text.left() - 4 * 3 - 8, text.center().y());
        return tree->viewport()->grab().toImage().pixelColor(p).rgb();
    };
    tree->clearSelection();
    EXPECT_EQ(iconPixel(stats), kIconColours[6 % 4].rgb());
    tree->setCurrentItem(stats);
    EXPECT_EQ(iconPixel(stats), kIconColours[6 % 4].rgb());
    // Column 2 of the child's row serves as the reference for an empty background; a child without
    // an icon must show the same colour where a group would have one.
    const QRgb background = tree->viewport()->grab().toImage().pixelColor(2, tree->visualItemRect(child).center().y()).rgb();
    EXPECT_EQ(iconPixel(child), background);
    // The selected row gets the selected background; the others none.
    const QRect selText = tree->ItemTextRect(stats);
    // The group is still selected from above. Two pixels in from the corner of the text rectangle
    // keeps the probe on the background and off the glyphs.
    EXPECT_EQ(tree->viewport()->grab().toImage().pixelColor(selText.left() + 2, selText.top() + 2).rgb(),
              QColor("#b5b5b5").rgb());
}

TEST_F(NavTree, AttributesThatFailChangeNothing)
{
    // The refused values are a word, a zero height, a colour with five digits and an unknown name.
    // Afterwards both the stored height and the laid-out row must still have SetUp's 30.
    EXPECT_FALSE(tree->SetAttribute(QStringLiteral("itemHeight"), QStringLiteral("tall")));
    EXPECT_FALSE(tree->SetAttribute(QStringLiteral("itemHeight"), QStringLiteral("0")));
    EXPECT_FALSE(tree->SetAttribute(QStringLiteral("colorItemText"), QStringLiteral("#12345")));
    EXPECT_FALSE(tree->SetAttribute(QStringLiteral("noSuchAttribute"), QStringLiteral("1")));
    EXPECT_EQ(tree->ItemHeight(), 30);
    EXPECT_EQ(tree->visualItemRect(Group(0)).height(), 30);
}

TEST_F(NavTree, TreePanelIsGrabbed)
{
    // The main window's navigation panel: the tree in the fly-out panel with its toggle.
    QWidget window;
    window.resize(420, 520);
    auto* panel = new workstation::SFlyWnd(&window);
    panel->setGeometry(0, 0, 210, 520);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor("#e8ecf4"));
    pal.setColor(QPalette::Base, QColor("#e8ecf4"));
    panel->setPalette(pal);
    tree->setParent(panel);
    // The tree takes the left 190 px and the toggle the remaining 20 of the panel's 210. The
    // toggle's top at 250 centres it on the height of 520.
    tree->setGeometry(0, 0, 190, 520);
    tree->setFrameShape(QFrame::NoFrame);
    auto* toggle = new QPushButton(QStringLiteral("‹"), panel);
    // The button has its parent and object name before FindSwitch is called.
    toggle->setObjectName(QStringLiteral("switch"));
    toggle->setCheckable(true);
    toggle->setGeometry(190, 250, 20, 20);
    panel->FindSwitch();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    tree->InsertItem(QStringLiteral("一个放不下的很长很长的导航项目名称"), -1, -1, Group(3));
    Click(Group(0)->child(2));
    ASSERT_TRUE(Group(0)->child(2)->isSelected());
    const QString path = controlstest::SaveGrab(&window, QStringLiteral("nav_tree_panel"));
    // Loading the saved file back gives a null image if it is missing or unreadable.
    EXPECT_FALSE(QImage(path).isNull());
    // The local window deletes its panel and everything in it on return, so the tree goes back to
    // the fixture's host first.
    tree->setParent(host.get());
}

}  // namespace
