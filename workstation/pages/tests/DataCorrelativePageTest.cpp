// The data-correlation page on its own layout, offscreen.
#include <WorkstationPages/DataCorrelativePage.h>

#include "PagesTestSupport.h"

#include <WorkstationControls/ListPageBar.h>

#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace workstation::pages {
namespace {

namespace ui = platform::ui;
using test::BoxLog;
using test::EventFrom;
using test::Server;
using test::TabPage;

// Unlike the consultation-case page, the index column restarts on each page: it is the row's
// position in the table, not its place in the whole result.
TEST(DataCorrelativePage, ListsNothingUntilQueriedThenRowsNumberedFromZero)
{
    ClearColumnWidthStore();
    TabPage page(QStringLiteral("layout:page_data_correlative"));
    ASSERT_NE(page.root, nullptr);
    CDataCorrelativeHandler handler;
    handler.SetQueryFunction(Server(120));
    handler.InitPage(page.tab.get());
    QTableWidget* list = handler.List();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(handler.PageBar(), nullptr);
    const QStringList titles{"索引", "姓名", "年龄", "单位", "申请科室", "住院号", "床号", "检查时间", "ID编码", "检查科室"};
    ASSERT_EQ(list->columnCount(), titles.size());
    for (int c = 0; c < list->columnCount(); ++c)
        EXPECT_EQ(list->horizontalHeaderItem(c)->text(), titles[c]) << c;
    EXPECT_EQ(list->rowCount(), 0);

    // "关联数据" and "预览数据" are not the page's to handle.
    BoxLog log;
    // Both buttons exist in the layout, yet ProcessEvent must return false for them, open no box
    // and leave the list empty.
    for (const char* name : {"btn_new", "btn_quick_search"}) {
        auto* button = ui::FindChildByName<QPushButton>(page.root, QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(handler.ProcessEvent(EventFrom(button, ui::EventId::Command))) << name;
    }
    EXPECT_TRUE(log.boxes.empty());
    EXPECT_EQ(list->rowCount(), 0);

    auto* query = ui::FindChildByName<QPushButton>(page.root, QStringLiteral("btn_query"));
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(query, ui::EventId::Command)));
    // The loop and item checks further down read rows 0 and 49, so the test stops here if the page
    // is not full.
    ASSERT_EQ(list->rowCount(), 50);
    EXPECT_EQ(handler.PageBar()->totalPages, 3);
    test::SavePicture(page.tab.get(), QStringLiteral("page_data_correlative.png"));

    // Page 1 still numbers from 0; "单位", "ID编码" and "检查科室" stay empty.
    handler.PageBar()->currPage = 1;
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(handler.PageBar(), EventPageNext)));
    // Page 1 begins with the 51st patient, while its index is 0 again.
    const QStringList first{"0", "病人51", "51岁", "", "心内科", "Z51", "51床", "2024-03-05", "", ""};
    for (int c = 0; c < list->columnCount(); ++c) {
        // Columns the page does not fill may have no item, so a null item is read as empty text
        // before comparing.
        QTableWidgetItem* item = list->item(0, c);
        EXPECT_EQ(item ? item->text() : QString(), first[c]) << c;
    }
    EXPECT_EQ(list->item(49, 0)->text(), QStringLiteral("49"));

    // A double click shows the shared notice.
    EXPECT_TRUE(handler.ProcessEvent(EventFrom(list, ui::EventId::ListDblClick)));
    // The log has not been cleared since the button checks, so a count of one also shows that
    // neither the query nor the page change opened a box.
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0], std::make_pair(QStringLiteral("此时应该切换到诊断分析页面"), QStringLiteral("网络病历")));
}

}  // namespace
}  // namespace workstation::pages
