#include <HolterRhythm/PagePrintPreview.h>

#include <HolterReport/PrintFrame.h>

bool OpenPagePrintPreview(QWidget* page)
{
    if (page == nullptr)
        return false;
    // The frame deletes itself once its window is destroyed, also when it could not be created.
    auto* frame = new CPrintFrame;
    if (frame->CreateFrame(page) == 0)
        return false;
    frame->DoPrintView();
    return true;
}
