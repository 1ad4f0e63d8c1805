// How the progress reports of a pool job reach a progress dialog: the job's thread never touches
// a widget; each report travels to the dialog's thread as a queued call and runs there. The
// dialog detaches the delivery before it goes away (or when its modal run has ended), and from
// then on a report is dropped: a job that reports late, even while the dialog is being
// destroyed, changes nothing. The dialog holds the delivery and the job's callable holds a
// share of it, so neither outlives the other's use.
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>

#include <functional>
#include <memory>
#include <mutex>

class QObject;

class HOLTERWIDGETS_EXPORT CProgressDelivery {
public:
    // A delivery to `receiver` (a dialog, made on its thread).
    static std::shared_ptr<CProgressDelivery> Make(QObject* receiver);
    explicit CProgressDelivery(QObject* receiver);

    // Runs `call` on the receiver's thread later; nothing once detached. Any thread. Returns
    // whether the call was queued.
    bool Post(std::function<void()> call);
    // Runs `run` on the caller's thread while attached (it may Post); Detach waits until a run
    // under way has returned. Whether it ran.
    bool WhileAttached(const std::function<void()>& run);
    // No call is queued from now on (calls already queued run unless the receiver is deleted
    // first). Any thread; once is enough, again is harmless.
    void Detach();
    bool IsAttached() const;

private:
    mutable std::recursive_mutex m_lock;
    QObject* m_receiver;
};
