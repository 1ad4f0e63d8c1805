// The flicker-free memory device context.
#include <WorkstationMeasure/MemDC.h>

#include <QPagedPaintDevice>
#include <QPaintDevice>

#include <algorithm>
#include <cstdlib>

namespace workstation::MEM {

using namespace platform::ui;

// dc_ starts as the target and changes to the memory context only at the very end, so each early
// return leaves the caller drawing directly.
CMemDC::CMemDC(DeviceContext* target, const RECT* rect) : target_(target), dc_(target) {
    if (!target || !target->IsValid()) return;
    // Printer and PDF pages (paged devices) get the drawing directly.
    QPaintDevice* device = target->Device();
    memory_ = device && device->devType() != QInternal::Printer && !dynamic_cast<QPagedPaintDevice*>(device);
    if (rect) {
        rect_ = *rect;
    } else {
        rect_ = target->DPtoLP(RECT{0, 0, target->GetDeviceCaps(HORZRES), target->GetDeviceCaps(VERTRES)});
    }
    if (!memory_) return;
    const RECT device_rect = target->LPtoDP(rect_);
    // Sizes are taken as absolute values because a mapping mode may flip an axis; an empty
    // rectangle still gets a 1 by 1 bitmap.
    const int w = std::abs(device_rect.right - device_rect.left), h = std::abs(device_rect.bottom - device_rect.top);
    memoryDc_ = DeviceContext::CreateMemory(target, std::max(w, 1), std::max(h, 1));
    if (!memoryDc_ || !memoryDc_->IsValid()) {
        memoryDc_.reset();
        memory_ = false;
        return;
    }
    memoryDc_->SetMapMode(target->GetMapMode());
    // With the origin at the rectangle's corner, callers keep the target's coordinates: logical x
    // rect_.left lands on memory column 0.
    memoryDc_->SetWindowOrg(rect_.left, rect_.top);
    // The target's background colour (read by setting it back at once).
    const COLORREF background = target->SetBkColor(0);
    target->SetBkColor(background);
    memoryDc_->FillSolidRect(rect_, background);
    dc_ = memoryDc_.get();
}

CMemDC::~CMemDC() {
    // The finished drawing reaches the target only here, so the target must outlive this object.
    if (!memory_ || !memoryDc_) return;
    target_->BitBlt(rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, *memoryDc_, rect_.left,
                    rect_.top, SRCCOPY);
}

}  // namespace workstation::MEM
