// MEM::CMemDC: a flicker-free drawing surface. Drawing goes into an off-screen bitmap of the
// rectangle (filled with the target's background colour first) that is copied to the target
// when the object goes; on a printer or PDF page it draws straight into the target.
#pragma once

#include <GdiTypes.h>
#include <platform/ui/DeviceContext.h>

#include <memory>

namespace workstation::MEM {

class CMemDC {
public:
    // `rect` in the target's logical units; null: the whole target surface.
    explicit CMemDC(platform::ui::DeviceContext* target, const RECT* rect = nullptr);
    // Copies the rectangle back to the target (off-screen case).
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    // The context to draw into: the off-screen one, or the target when printing.
    platform::ui::DeviceContext* operator->() { return dc_; }
    platform::ui::DeviceContext& Dc() { return *dc_; }
    bool IsMemory() const { return memory_; }
    const RECT& Rect() const { return rect_; }

private:
    platform::ui::DeviceContext* target_;
    platform::ui::DeviceContext* dc_;
    std::unique_ptr<platform::ui::DeviceContext> memoryDc_;
    RECT rect_{};
    bool memory_ = false;
};

}  // namespace workstation::MEM
