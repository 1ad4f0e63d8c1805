// CMemoryBitmapDC: an off-screen device context for flicker-free painting. It owns a memory
// bitmap of the given rectangle of the target (same dots per inch), shifted so that drawing on
// it uses the target's coordinates; when it goes, the bitmap is copied onto the target at that
// rectangle. A rectangle without area gives a context that draws nothing and copies nothing.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/HolterWidgetsExport.h>

#include <memory>

namespace platform::ui {
class DeviceContext;
}

class HOLTERWIDGETS_EXPORT CMemoryBitmapDC {
public:
    CMemoryBitmapDC(platform::ui::DeviceContext* target, const RECT& rect);
    ~CMemoryBitmapDC();
    CMemoryBitmapDC(const CMemoryBitmapDC&) = delete;
    CMemoryBitmapDC& operator=(const CMemoryBitmapDC&) = delete;

    // The memory context (null when the rectangle has no area or there is no target).
    platform::ui::DeviceContext* operator->() const { return m_memory.get(); }
    platform::ui::DeviceContext* GetDC() const { return m_memory.get(); }

private:
    platform::ui::DeviceContext* m_target;
    RECT m_rect;
    std::unique_ptr<platform::ui::DeviceContext> m_memory;
};
