// The analysis page's choices and its wave window.
#include <WorkstationReview/DlgAnalysis.h>
#include <WorkstationReview/EcgWavePanel.h>

#include <QPainter>

#include <array>

namespace workstation {

std::string LeadButtonMask(int leadSetType)
{
    std::string mask(size_t(kLeadButtonCount), '1');
    auto hide = [&mask](int from, int to) {
        for (int i = from; i <= to; ++i) mask[size_t(i)] = '0';
    };
    switch (leadSetType) {
    case 0: hide(13, 18); break;
    case 1:
    case 2: hide(13, 15); break;
    case 3: hide(17, 18); break;
    default: break;
    }
    return mask;
}

int OverlayLeadOfButton(int id)
{
    if (id < kFirstLeadButtonId || id >= kFirstLeadButtonId + kLeadButtonCount) return -2;
    return id == kFirstLeadButtonId ? -1 : id - (kFirstLeadButtonId + 1);
}

float AnalysisSpeedOfIndex(int index)
{
    static constexpr std::array<float, 4> kSpeeds = {100, 150, 200, 250};
    return index >= 0 && index < int(kSpeeds.size()) ? kSpeeds[size_t(index)] : 0.0f;
}

float AnalysisGainOfIndex(int index)
{
    static constexpr std::array<float, 5> kGains = {25, 50, 80, 100, 200};
    return index >= 0 && index < int(kGains.size()) ? kGains[size_t(index)] : 0.0f;
}

void CDlgAnalysisWava::SetPanel(CEcgWavePanel* panel)
{
    panel_ = panel;
    update();
}

void CDlgAnalysisWava::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (panel_ != nullptr && !panel_->Image().isNull()) painter.drawImage(panel_->WaveRect().topLeft(), panel_->Image());
}

}  // namespace workstation
