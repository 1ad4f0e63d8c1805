/*
 * Runs the DC/AC analysis on the beats of the older module and lays the curve of one half window
 * over a page. Run fills the result maps and the NN series, and ResultShown then cuts its windows
 * from both, so Run has to come first. A page object installs one shared data object while it
 * lives and puts the previous one back afterwards.
 */
#include <VelmoraEcgLab/ClassicDcPage.h>

#include <VelmoraEcgLab/OverLayDCDlg.h>

#include <HolterEngine/HolterDCAnalyse.h>
#include <platform/ui/DeviceContext.h>

#include <QImage>
#include <QWidget>

#include <algorithm>

classichost::CClassicDcData::CClassicDcData() = default;

classichost::CClassicDcData::~CClassicDcData() = default;

void classichost::CClassicDcData::Run(HolterDCACMap*& dc, HolterDCACMap*& ac)
{
    m_beats.Reload();
    CHolterDCAnalyse runner;
    runner.InitParam(m_beats.GetQrsRst(), &m_dc, &m_ac);
    runner.Analyse();
    // The reported count is held to the series' real length, so 120 reported over 100 stored
    // values copies 100, and a negative count copies none.
    const int count = std::clamp(runner.GetNNCount(), 0, static_cast<int>(runner.GetNNSeries().size()));
    m_nn.assign(runner.GetNNSeries().begin(), runner.GetNNSeries().begin() + count);
    // Marks the cut windows as stale, so the next ResultShown cuts them from the new series even
    // for the same half window.
    m_nWindowsHalf = -1;
    // The caller receives pointers to this object's own maps, which the next Run uses again.
    dc = &m_dc;
    ac = &m_ac;
}

void classichost::CClassicDcData::ResultShown(QWidget* page, const QRect& area, int halfWindow, int mode)
{
    if (page == nullptr)
        return;
    // The overlay is a child of the page it was made for, so another page needs a new one.
    if (m_overlay != nullptr && m_overlay->parentWidget() != page) {
        delete m_overlay.data();
        m_overlay = nullptr;
    }
    const auto found = m_dc.find(halfWindow);
    if (mode != 0 || found == m_dc.end() || area.width() <= 0 || area.height() <= 0) {
        if (m_overlay != nullptr)
            m_overlay->hide();
        return;
    }
    const SDCACResult& record = found->second;
    const int anchors =
        std::max(0, std::min(record.Result.anchorCount, static_cast<int32_t>(record.Anchors.size())));
    // The windows are cut once per half window and run (a page's layout asks again on every
    // resize).
    if (halfWindow != m_nWindowsHalf) {
        const int width = 2 * halfWindow + 1;
        // One block holds all windows: with a half window of 2 each takes 5 values, and window 3
        // starts at value 15. It must get its final size before the row pointers are taken.
        m_windowValues.assign(static_cast<size_t>(anchors) * static_cast<size_t>(width), 0);
        m_windows.resize(static_cast<size_t>(anchors));
        for (int i = 0; i < anchors; ++i)
            m_windows[static_cast<size_t>(i)] = m_windowValues.data() + static_cast<size_t>(i) * width;
        CHolterDCAnalyse::GetCurrAnchorPointsWave(m_windows.data(), halfWindow, static_cast<int>(m_nn.size()),
                                                  record, m_nn.data());
        m_nWindowsHalf = halfWindow;
    }
    int smallest = 0, largest = 0;
    if (!m_nn.empty()) {
        const auto [low, high] = std::minmax_element(m_nn.begin(), m_nn.end());
        smallest = *low;
        largest = *high;
    }

    if (m_overlay == nullptr)
        m_overlay = new COverLayDCDlg(page);
    m_overlay->SetData(halfWindow, &record.Result, m_windows.data(), anchors);
    m_overlay->SetRange(smallest, largest);
    m_overlay->SetExtraValue(static_cast<int>(m_nn.size()));
    m_overlay->SetTitleValue(halfWindow);
    m_overlay->setGeometry(area);
    m_overlay->show();
    m_overlay->raise();
    // A device context of the overlay: its screen's dots per inch.
    QImage probe(1, 1, QImage::Format_RGB32);
    // The one-pixel image only carries the resolution: 96 dots per inch become 3780 per metre.
    probe.setDotsPerMeterX(qRound(m_overlay->logicalDpiX() / 0.0254));
    probe.setDotsPerMeterY(qRound(m_overlay->logicalDpiY() / 0.0254));
    platform::ui::DeviceContext dc(&probe);
    m_overlay->Draw(RECT{0, 0, m_overlay->width(), m_overlay->height()}, &dc);
    m_overlay->update();
}

classichost::CClassicDcData& classichost::CClassicDcPage::Data()
{
    static CClassicDcData data;
    return data;
}

classichost::CClassicDcPage::CClassicDcPage() : m_previous(SetDcData(&Data())) {}

classichost::CClassicDcPage::~CClassicDcPage() { SetDcData(m_previous); }
