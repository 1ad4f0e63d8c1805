// The statistics page handler and the chart viewer.
#include <WorkstationPages/StatisticPage.h>

#include <platform/ui/Layout.h>

#include <QHelpEvent>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>
#include <QTreeWidget>

#include <utility>

namespace workstation::pages {

namespace ui = platform::ui;

namespace {

// Both members point at string literals, which live for the whole program, so the table can be
// constexpr and nothing has to be freed.
struct Plan {
    const char16_t* treeText;
    const char* conditionPage;
};

// Tree item -> title of its condition page.
constexpr Plan kPlans[] = {
    {u"社区月检查量分析", "MonthlyCheck"},
    {u"区域医疗机构检查", "MedicalInstitution"},
    {u"疑难会诊", "DifficultConsultation"},
    {u"社区检查量统计", "CheckStatistics"},
    {u"会诊过程", "ConsultationProcess"},
    {u"数据追踪", "DataTracking"},
    {u"不合格图谱统计", "UnqualifiedMap"},
    {u"医生检查分布", "MedicalExamination"},
    {u"科室检查统计", "InspectionDepartment"},
    {u"PR间期不同年龄段分布", "PRDiffAge"},
    {u"P波不同年龄段分布", "PWave"},
    {u"QRS分布", "QRSDistributed"},
    {u"心律不同年龄段分布", "RhythmDiffAge"},
    {u"SV1，RV5随年龄和性别分布", "Sv1AndRv5"},
    {u"QRS宽度和心电图诊断为室性", "QRS"},
    {u"PR间期核诊断为预激综合症", "PR"},
    {u"男性QTc随年龄的分布关系", "MaleQTc"},
    {u"女性QTc随年龄的分布关系", "FeMaleQRS"},
};

// newState is a set of bits, so the check bit is masked out and the other bits in it do not affect
// the answer.
bool IsChecked(const ui::KitEvent& event) { return (event.newState & ui::WndState::Check) != 0; }

}  // namespace

// ---- viewer ----

CChartViewer::CChartViewer(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    // paintEvent fills the background itself, so Qt's own fill is left off.
    setAutoFillBackground(false);
}

void CChartViewer::SetChartImage(const QImage& image)
{
    image_ = image;
    // update() queues a repaint and returns, so several images set in a row may lead to one paint
    // with the last of them.
    update();
}

// The map is read when a tooltip is requested, so no repaint is needed here. Its areas are in the
// viewer's coordinates, which match the image because that is drawn unscaled at (0, 0). An image
// of another layout needs its own map.
void CChartViewer::SetImageMap(ChartImageMap map) { map_ = std::move(map); }

// Where areas overlap, the earlier entry in the map wins. An empty string means that no hot spot
// lies under the point.
QString CChartViewer::ToolTipAt(const QPoint& point) const
{
    for (const ChartHotSpot& spot : map_)
        if (spot.area.contains(QPointF(point)))
            return spot.toolTip;
    return {};
}

bool CChartViewer::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = ToolTipAt(help->pos());
        if (tip.isEmpty()) {
            // Moving from a hot spot to a gap must remove the old tip. The event is marked as
            // ignored so that Qt can offer it to the parent widget.
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void CChartViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The image may be missing or smaller than the widget, so the whole area is painted first.
    painter.fillRect(rect(), palette().window());
    if (!image_.isNull())
        painter.drawImage(QPoint(0, 0), image_);
}

CChartViewer* CreateChartViewer(QWidget* parent) { return new CChartViewer(parent); }

// ---- page ----

CStatisticAnalysisMain::CStatisticAnalysisMain() : draw_(std::make_unique<CDrawChart>()) {}

CStatisticAnalysisMain::~CStatisticAnalysisMain() = default;

// The text must match a table entry exactly, including its full-width punctuation. An empty result
// tells ProcessEvent that the item has no condition page.
QString CStatisticAnalysisMain::ConditionPageOf(const QString& planText)
{
    for (const Plan& plan : kPlans)
        if (planText == QString::fromUtf16(plan.treeText))
            return QString::fromLatin1(plan.conditionPage);
    return {};
}

void CStatisticAnalysisMain::InitPage(QWidget* pageWindow)
{
    page_ = ui::FindChildByName(pageWindow, QStringLiteral("page_StatisticalAnalysis"));
    // The viewer is dropped before the early returns, so a page without a chart element does not
    // leave draw_ pointing at one from a previous call.
    draw_->SetViewer(nullptr);
    if (!page_)
        return;
    // The tab control only holds the condition pages; the tree chooses among them.
    if (auto* tabs = ui::FindChildByName<QTabWidget>(page_, QStringLiteral("tab_change_page")))
        if (auto* bar = tabs->findChild<QTabBar*>())
            bar->hide();
    // The named element is a holder. The widget behind it is checked by type, and another kind of
    // widget counts as no viewer.
    auto* element = ui::FindChildByName<ui::RealWindowElement>(page_, QStringLiteral("static_chart"));
    auto* viewer = element ? qobject_cast<CChartViewer*>(element->RealWindow()) : nullptr;
    if (!viewer)
        return;  // the page stays without charts
    draw_->SetViewer(viewer);
    QWidget* parent = viewer->parentWidget();
    const QSize client = parent ? parent->contentsRect().size() : viewer->size();
    // The chart is kept smaller than its surroundings: a parent with an 800 x 600 contents area
    // gives a chart of 770 x 580. The size is taken once, here.
    draw_->SetChartSize(client.width() - 30, client.height() - 20);
}

// Returns true when the event is consumed, even if nothing changes, and false when another handler
// may still take it.
bool CStatisticAnalysisMain::ProcessEvent(const ui::KitEvent& event)
{
    QWidget* page = page_;
    // isAncestorOf() does not count the widget itself, so the page is compared separately. Control
    // names can repeat on other pages, which is why the sender is tested before its name.
    if (!page || !event.sender || (event.sender != page && !page->isAncestorOf(event.sender)))
        return false;
    const QString& name = event.senderName;

    if (name == QLatin1String("mytree0") && event.id == ui::EventId::TreeSelChanged) {
        QTreeWidgetItem* item = event.treeItem;
        if (!item || !item->parent())
            return true;  // a group
        const QString title = ConditionPageOf(item->text(0));
        auto* tabs = ui::FindChildByName<QTabWidget>(page, QStringLiteral("tab_change_page"));
        if (title.isEmpty() || !tabs)
            return true;
        // The tab is found by its title, so the tabs may be reordered freely, but renaming one
        // breaks the link with kPlans. Without a match the current tab stays.
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == title) {
                tabs->setCurrentIndex(i);
                break;
            }
        }
        return true;
    }
    if (event.id == ui::EventId::Command) {
        if (name == QLatin1String("btn_statistic")) {
            Redraw();
            return true;
        }
        // Output of the list, saving and copying of the chart have no behaviour.
        return name == QLatin1String("btn_outputlist") || name == QLatin1String("btn_savechart")
            || name == QLatin1String("btn_copytoclipboard");
    }
    if (event.id == ui::EventId::StateChanged) {
        if (name == QLatin1String("rdo_row")) {
            // The button that becomes unchecked also reports a change. Reacting to the checked
            // state alone avoids a needless redraw.
            if (IsChecked(event))
                Redraw();
            return true;
        }
        if (name == QLatin1String("rdo_col"))
            return true;
        if (name == QLatin1String("check_view_3D")) {
            threeD_ = IsChecked(event) ? 1 : 0;
            Redraw();
            return true;
        }
        return false;
    }
    if (event.id == ui::EventId::ComboSelChange && name == QLatin1String("cbx_charttype")) {
        // An index outside 0 to kChartKindCount - 1, such as -1 for no selection, keeps the
        // previous kind and draws nothing.
        if (event.index >= 0 && event.index < kChartKindCount) {
            kind_ = event.index;
            Redraw();
        }
        return true;
    }
    return false;
}

void CStatisticAnalysisMain::Redraw() { draw_->Draw(kind_, threeD_); }

}  // namespace workstation::pages
