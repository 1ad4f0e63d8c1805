// The live view's lead cells and font descriptions (the graphics library's records).
#pragma once

#include <WorkstationAcquisition/SampleChildDlg.h>

#include <IGraphics.h>

#include <array>

namespace workstation {

struct CSampleChildDlg::Cells {
    SFontSpec labelFont{};
    SFontSpec rateFont{};
    SFontSpec textFont{};
    std::array<SLeadCell, kMaxLeadCells> cell{};
    int count = 0;
    int rows = 0;
    int columnWidth = 0;
};

}  // namespace workstation
