// The off-screen device context.
#include <HolterWidgets/MemoryBitmapDC.h>

#include <platform/ui/DeviceContext.h>

// Draws into a memory context while the object lives; the destructor then copies the finished
// picture to the target in one blit, so the target must outlive this object.
CMemoryBitmapDC::CMemoryBitmapDC(platform::ui::DeviceContext* target, const RECT& rect)
    : m_target(target), m_rect(rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (target == nullptr || width <= 0 || height <= 0)
        return;
    m_memory = platform::ui::DeviceContext::CreateMemory(target, width, height);
    // Lets callers draw in target coordinates: with rect.left at 100, x = 100 lands on bitmap
    // column 0.
    if (m_memory)
        m_memory->SetViewportOrg(-rect.left, -rect.top);
}

CMemoryBitmapDC::~CMemoryBitmapDC()
{
    if (!m_memory || m_target == nullptr)
        return;
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    m_memory->SetViewportOrg(0, 0);
    m_target->BitBlt(m_rect.left, m_rect.top, width, height, *m_memory, 0, 0);
}
