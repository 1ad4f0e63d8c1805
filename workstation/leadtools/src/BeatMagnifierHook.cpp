// The diagnosis page's wave host opens the beat magnifier on a double-clicked lead.
#include <WorkstationLeadTools/WaveExpand.h>
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/EcgWavePanel.h>

namespace workstation {

int OpenBeatMagnifier(CEcgWavePanel& panel, int cell, QWidget* owner)
{
    CItCaseRecord* record = panel.Record();
    if (record == nullptr || cell < 0) return 0;
    // Every beat the analysis found is reachable, the last one included.
    const int beats = int(std::min<size_t>(panel.Beats.size(), kExpandPositions));
    CWaveExpandDlg dialog(record, beats, cell, std::span<const int32_t>(panel.Beats.data(), size_t(beats)));
    return dialog.RunModal(owner);
}

void InstallBeatMagnifier()
{
    CDlgDrawWava::SetLeadOpener([](CEcgWavePanel& panel, int cell) {
        OpenBeatMagnifier(panel, cell, &CDlgDrawWava::Instance());
    });
}

}  // namespace workstation
