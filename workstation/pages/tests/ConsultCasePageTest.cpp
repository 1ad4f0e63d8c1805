// The consultation-case page on its own layout, offscreen.
#include <WorkstationPages/ConsultCasePage.h>
#include <WorkstationControls/ColumnFit.h>

#include "PagesTestSupport.h"

#include <WorkstationControls/ListPageBar.h>
#include <WorkstationTexts/LangText.h>

#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>


namespace workstation::pages {
namespace {

namespace ui = platform::ui;
using test::BoxLog;
using test::TabPage;

using test::EventFrom;
using test::Server;

// The handler gets no real clicks here: each step builds a KitEvent and hands it to ProcessEvent,
// whose result says whether the page claims the event. The steps share one handler, so their order
// counts; the zero row count must be checked before the query fills the list.
TEST(ConsultCasePage, LayoutTreeColumnsAndButtons)
{
    // Column widths are kept in a store outside the page, so it is emptied first; otherwise the
    // width check below could meet a stored width in place of the default.
    ClearColumnWidthStore();
    TabPage page(QStringLiteral("layout:page_consult_case"));
    ASSERT_NE(page.root, nullptr);
    CConsultCaseHandler handler;
    handler.SetQueryFunction(Server(120));
    handler.InitPage(page.tab.get());
    ASSERT_EQ(handler.PageWindow(), page.root);
    QTableWidget* list = handler.List();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(handler.PageBar(), nullptr);
    ASSERT_NE(handler.Tree(), nullptr);

    // Columns in the page's order, with their titles and default widths; no query yet.
    const QStringList titles{"索引", "会诊状态", "诊断评级", "退回原因", "申请日期", "申请机构", "申请者",
                             "姓名", "性别", "年龄", "单位", "索引", "检查时间"};
    // This has to be an ASSERT, because the loop below uses the column number as an index into the
    // titles.
    ASSERT_EQ(list->columnCount(), titles.size());
    for (int c = 0; c < list->columnCount(); ++c)
        EXPECT_EQ(list->horizontalHeaderItem(c)->text(), titles[c]) << c;
    // The default width, or the room its heading needs where that is more.
    EXPECT_EQ(list->columnWidth(1), ColumnWidthForHeading(*list, titles[1], 50));
    EXPECT_GE(list->columnWidth(1), 50);
    EXPECT_EQ(list->rowCount(), 0);

    // Tree: 11 items under one root.
    QTreeWidget* tree = handler.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    int items = 0;
    // The iterator walks the whole tree and starts at the root itself, so the 11 is made up of the
    // root and ten items beneath it.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) ++items;
    EXPECT_EQ(items, 11);

    // The log must exist before the first button event, as the boxes are counted from here on.
    BoxLog log;
    auto* view = ui::FindChildByName<QPushButton>(page.root, QStringLiteral("btn_view"));
    auto* messages = ui::FindChildByName<QPushButton>(page.root, QStringLiteral("btn_message_box"));
    auto* clear = ui::FindChildByName<QPushButton>(page.root, QStringLiteral("btn_clear"));
    auto* query = ui::FindChildByName<QPushButton>(page.root, QStringLiteral("btn_query"));
    ASSERT_TRUE(view && messages && clear && query);
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(view, ui::EventId::Command)));
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(messages, ui::EventId::Command)));
    // The page leaves the clear button unclaimed and shows no box for it, which is why the log
    // holds two entries after three events.
    EXPECT_FALSE(handler.ProcessEvent(EventFrom(clear, ui::EventId::Command)));
    ASSERT_EQ(log.boxes.size(), 2u);
    EXPECT_EQ(log.boxes[0], std::make_pair(QStringLiteral("查看"), QStringLiteral("会诊病历")));
    EXPECT_EQ(log.types[0], ui::MB_OK);
    EXPECT_EQ(log.boxes[1], std::make_pair(QStringLiteral("消息盒子"), QStringLiteral("会诊病历")));

    // The first query: 50 rows, 3 pages, total 120; the index counts across pages.
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(query, ui::EventId::Command)));
    // With 50 rows to a page, 120 cases need three pages, the last holding 20.
    EXPECT_EQ(list->rowCount(), 50);
    EXPECT_EQ(handler.PageBar()->totalPages, 3);
    EXPECT_EQ(handler.PageBar()->totalCount, 120);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(list->item(0, 7)->text(), QStringLiteral("病人1"));
    // A table cell that was never set has no item at all, so the check is for a null pointer and
    // not for empty text.
    EXPECT_EQ(list->item(0, 8), nullptr);  // sex is not filled on this page
    test::SavePicture(page.tab.get(), QStringLiteral("page_consult_case.png"));
    // The page number counts from 0 and is set on the bar before the event is sent. Page 1 then
    // begins at 1 * 50 + 1 = 51 and its last row, 49, shows patient 100.
    handler.PageBar()->currPage = 1;
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(handler.PageBar(), EventPageNext)));
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("51"));
    EXPECT_EQ(list->item(49, 7)->text(), QStringLiteral("病人100"));

    // Double click: the notice only.
    log.boxes.clear();
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(list, ui::EventId::ListDblClick)));
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0], std::make_pair(QStringLiteral("此时应该切换到诊断分析页面"), QStringLiteral("网络病历")));
}

TEST(ConsultCasePage, ATreeLeafShowsItsNameAndANodeWithChildrenNothing)
{
    TabPage page(QStringLiteral("layout:page_consult_case"));
    CConsultCaseHandler handler;
    handler.InitPage(page.tab.get());
    QTreeWidget* tree = handler.Tree();
    ASSERT_NE(tree, nullptr);
    BoxLog log;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    tree->setCurrentItem(root);  // the kit fires the selection change to the page window's host
    ui::KitEvent event = EventFrom(tree, ui::EventId::TreeSelChanged);
    event.treeItem = root;
    // True with no box: the page claims the selection of a parent node but has nothing to
    // announce.
    EXPECT_TRUE(handler.ProcessEvent(event));
    EXPECT_TRUE(log.boxes.empty());
    // Child positions count from 0, so this is the root's fourth child, then its third, then its
    // first. Reordering the tree in the page breaks this path, and a missing step would give a
    // null item.
    QTreeWidgetItem* bone = root->child(3)->child(2)->child(0);
    ASSERT_EQ(bone->text(0), QStringLiteral("骨科"));
    EXPECT_EQ(bone->data(0, Qt::UserRole).toInt(), 1331);
    event.treeItem = bone;
    EXPECT_TRUE(handler.ProcessEvent(event));
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0], std::make_pair(QStringLiteral("骨科"), QStringLiteral("会诊病历")));
}

TEST(ConsultCasePage, BindingThePageLeavesTheInterfaceLanguageAsConfigured)
{
    CLangText& texts = CLangText::GetInstance();
    const int configured = texts.GetLanguage();
    // CLangText is one object for the whole process. The language is set before InitPage so that a
    // change made while binding the page would show.
    texts.SetLanguage(1);
    TabPage page(QStringLiteral("layout:page_consult_case"));
    CConsultCaseHandler handler;
    handler.InitPage(page.tab.get());
    // An EXPECT lets the test carry on after a failure, so the line that restores the language for
    // later tests still runs.
    EXPECT_EQ(texts.GetLanguage(), 1);
    texts.SetLanguage(configured);
}

}  // namespace
}  // namespace workstation::pages
