// The mark that a pool job has really returned. A job's final progress report closes its
// dialog while the job is still returning; the caller waits for this mark before it destroys
// what the job uses. It is a member placed after the words of a job record: the progress
// dialog takes the record's address as an array of words.
#pragma once

#include <condition_variable>
#include <mutex>

namespace holter_view {

class JobCompletion {
public:
    void MarkFinished()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_finished = true;
        m_done.notify_all();
    }
    void WaitFinished()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_done.wait(guard, [this] { return m_finished; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_finished = false;
};

}  // namespace holter_view
