#include <HolterWidgets/ProgressDelivery.h>

#include <QMetaObject>
#include <QObject>

#include <utility>

std::shared_ptr<CProgressDelivery> CProgressDelivery::Make(QObject* receiver)
{
    return std::make_shared<CProgressDelivery>(receiver);
}

CProgressDelivery::CProgressDelivery(QObject* receiver) : m_receiver(receiver) {}

bool CProgressDelivery::Post(std::function<void()> call)
{
    // The lock keeps the receiver from being detached (and then destroyed) while the call is
    // posted; a posted call of a destroyed receiver is removed with it.
    std::lock_guard<std::recursive_mutex> held(m_lock);
    if (m_receiver == nullptr || !call)
        return false;
    return QMetaObject::invokeMethod(m_receiver, std::move(call), Qt::QueuedConnection);
}

bool CProgressDelivery::WhileAttached(const std::function<void()>& run)
{
    std::lock_guard<std::recursive_mutex> held(m_lock);
    if (m_receiver == nullptr || !run)
        return false;
    run();
    return true;
}

void CProgressDelivery::Detach()
{
    std::lock_guard<std::recursive_mutex> held(m_lock);
    m_receiver = nullptr;
}

bool CProgressDelivery::IsAttached() const
{
    std::lock_guard<std::recursive_mutex> held(m_lock);
    return m_receiver != nullptr;
}
