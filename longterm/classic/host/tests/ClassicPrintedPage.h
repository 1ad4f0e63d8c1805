// The older module's tests' printed page: a first page of one at 600 dpi on an A4 recording
// device, as the print frame hands it over in its preview.
#pragma once

#include <HolterReport/PrintInfo.h>
#include <RecordingPaintDevice.h>
#include <platform/ui/DeviceContext.h>

constexpr int kClassicPrintedPageWidth = 4961;
constexpr int kClassicPrintedPageHeight = 7016;

// Has `print` draw (device context, print information) on `device`, an A4 page at 600 dpi.
template <class Print>
void PrintClassicFirstPage(RecordingPaintDevice& device, Print&& print)
{
    platform::ui::DeviceContext dc(&device);
    CPrintInfo info;
    info.m_rectDraw = RECT{0, 0, kClassicPrintedPageWidth, kClassicPrintedPageHeight};
    info.m_nCurPage = 1;
    info.SetMaxPage(1);
    info.m_bPreview = true;
    print(dc, info);
}
