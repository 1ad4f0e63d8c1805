/*
 * Downloads files with libcurl, one thread per started transfer, behind integer handles.
 * AspCreateDownFile stores a Transfer in the shared Registry, AspDownStart lets Run work on it,
 * and Finish records the outcome and wakes callers in AspDownWait. AspDownClose removes the entry,
 * asks the thread to cancel and joins it. The registry's lock guards the handle map, while a
 * transfer's own lock guards the state and error that Finish publishes.
 */
#include <FileTransfer/FileTransfer.h>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr long kConnectTimeoutSeconds = 30;
// A transfer that moves less than a byte a second for this long has stalled.
constexpr long kStallSeconds = 60;
constexpr long kMaxRedirects = 5;

// Held by shared_ptr, so a call that has looked a transfer up can go on using it while another
// call removes its handle.
struct Transfer {
    std::string url;
    std::string path;
    std::mutex lock;
    std::condition_variable ended;
    // Also the value before the start; the started flag tells the two cases apart.
    int state = ASP_DOWN_RUNNING;
    int error = ASP_ERR_NONE;
    bool started = false;
    // Atomic because the closing thread sets it while the download thread reads it without the
    // lock.
    std::atomic<bool> cancel{false};
    std::thread worker;
};

class Registry {
public:
    ~Registry()
    {
        // Stops whatever still runs at unload, so no thread outlives the library.
        std::map<int, std::shared_ptr<Transfer>> all;
        {
            std::lock_guard guard(lock_);
            // The map is emptied under the lock and the threads are joined after it is released,
            // so joining does not hold up the registry.
            all.swap(transfers_);
        }
        for (auto& [handle, transfer] : all)
            Stop(*transfer);
    }

    int Add(std::shared_ptr<Transfer> transfer)
    {
        std::lock_guard guard(lock_);
        // Handles begin at 1, since AspCreateDownFile returns 0 for failure.
        int handle = next_++;
        if (next_ <= 0)
            next_ = 1;
        transfers_[handle] = std::move(transfer);
        return handle;
    }
    std::shared_ptr<Transfer> Find(int handle)
    {
        std::lock_guard guard(lock_);
        auto it = transfers_.find(handle);
        return it == transfers_.end() ? nullptr : it->second;
    }
    // Finds and removes under one lock, so of two calls with the same handle only one gets the
    // transfer.
    std::shared_ptr<Transfer> Take(int handle)
    {
        std::lock_guard guard(lock_);
        auto it = transfers_.find(handle);
        if (it == transfers_.end())
            return nullptr;
        auto transfer = it->second;
        transfers_.erase(it);
        return transfer;
    }
    static void Stop(Transfer& transfer)
    {
        // The flag must be set before the join, or the join would wait for the download to end by
        // itself. A transfer without a thread is not joinable and is passed over.
        transfer.cancel = true;
        if (transfer.worker.joinable())
            transfer.worker.join();
    }

private:
    std::mutex lock_;
    int next_ = 1;
    std::map<int, std::shared_ptr<Transfer>> transfers_;
};

Registry& Transfers()
{
    // Built on first use; its destructor stops what is left at unload.
    static Registry registry;
    return registry;
}

void SetError(int* error, int value)
{
    if (error)
        *error = value;
}

bool IsWebUrl(const std::string& url)
{
    const auto starts = [&](const char* prefix) {
        const std::string p(prefix);
        if (url.size() <= p.size())
            return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i])
                return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

struct FileSink {
    int fd = -1;
    bool failed = false;
};

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* sink = static_cast<FileSink*>(user);
    const std::size_t total = size * count;
    std::size_t done = 0;
    // write may take fewer bytes than offered, so the loop goes on until the whole block is
    // stored.
    while (done < total) {
        const ssize_t n = ::write(sink->fd, data + done, total - done);
        if (n <= 0) {
            sink->failed = true;
            return 0;  // ends the transfer with a write error
        }
        done += static_cast<std::size_t>(n);
    }
    return total;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero answer makes libcurl abort; Run then removes the file and reports
    // ASP_ERR_NETWORK.
    return static_cast<Transfer*>(user)->cancel ? 1 : 0;
}

void Finish(Transfer& transfer, int state, int error)
{
    {
        // State and error change together under the lock, so a reader sees a matching pair and a
        // waiter cannot miss the change between its check and its sleep.
        std::lock_guard guard(transfer.lock);
        transfer.state = state;
        transfer.error = error;
    }
    transfer.ended.notify_all();
}

// Works on a plain pointer, so the transfer must stay alive until Stop has joined the thread.
void Run(Transfer* transfer)
{
    // The file is created here, never executable, and removed again when the transfer fails.
    FileSink sink;
    // An existing file at this path is emptied at once, and it is gone if the transfer then fails.
    sink.fd = ::open(transfer->path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (sink.fd < 0) {
        Finish(*transfer, ASP_DOWN_FAILED, ASP_ERR_FILE);
        return;
    }
    // Kept when curl_easy_init returns null, so that case ends as a failed transfer too.
    CURLcode code = CURLE_FAILED_INIT;
    if (CURL* curl = curl_easy_init()) {
        curl_easy_setopt(curl, CURLOPT_URL, transfer->url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Makes a status of 400 or more an error instead of saving the server's error page as the
        // file.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        // Keeps libcurl from using signals for timeouts, which do not suit a program with several
        // threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        // Progress reporting is off by default; without this line OnProgress would not be called
        // and cancelling would have no effect.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, transfer);
        code = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
    }
    // Closing can report a write error that came late, so its result counts. It also comes before
    // Finish, so the file is closed when a waiter sees ASP_DOWN_DONE.
    const bool closed = ::close(sink.fd) == 0;
    if (code == CURLE_OK && closed && !sink.failed) {
        Finish(*transfer, ASP_DOWN_DONE, ASP_ERR_NONE);
        return;
    }
    ::unlink(transfer->path.c_str());
    // A full disk sets sink.failed and gives ASP_ERR_FILE, although libcurl reports an error as
    // well; a 404 gives ASP_ERR_NETWORK.
    Finish(*transfer, ASP_DOWN_FAILED, sink.failed || !closed ? ASP_ERR_FILE : ASP_ERR_NETWORK);
}

void InitCurlOnce()
{
    // Global set-up has to be finished before a download thread uses libcurl, so AspDownStart
    // calls this before it creates the thread.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

extern "C" {

int AspCreateDownFile(const char* url, const char* localPath, int* error)
{
    // Exceptions must not cross the C interface, so they become an error code here and in
    // AspDownStart.
    try {
        // The null tests come first because IsWebUrl builds a string from url; an empty url fails
        // in IsWebUrl.
        if (url == nullptr || localPath == nullptr || *localPath == '\0' || !IsWebUrl(url)) {
            SetError(error, ASP_ERR_ARGUMENT);
            return 0;
        }
        auto transfer = std::make_shared<Transfer>();
        transfer->url = url;
        transfer->path = localPath;
        SetError(error, ASP_ERR_NONE);
        return Transfers().Add(std::move(transfer));
    } catch (const std::exception&) {
        SetError(error, ASP_ERR_START);
        return 0;
    }
}

int AspDownStart(int handle, int* error)
{
    try {
        auto transfer = Transfers().Find(handle);
        // A transfer can be started once; a second start gets the same error as an unknown handle.
        if (!transfer || transfer->started) {
            SetError(error, ASP_ERR_HANDLE);
            return -1;
        }
        InitCurlOnce();
        transfer->started = true;
        transfer->worker = std::thread(&Run, transfer.get());
        SetError(error, ASP_ERR_NONE);
        return 0;
    } catch (const std::exception&) {
        SetError(error, ASP_ERR_START);
        return -1;
    }
}

int AspDownState(int handle, int* error)
{
    auto transfer = Transfers().Find(handle);
    if (!transfer) {
        SetError(error, ASP_ERR_HANDLE);
        return ASP_DOWN_UNKNOWN;
    }
    std::lock_guard guard(transfer->lock);
    SetError(error, transfer->error);
    return transfer->state;
}

int AspDownWait(int handle, int timeoutMs)
{
    auto transfer = Transfers().Find(handle);
    if (!transfer)
        return ASP_DOWN_UNKNOWN;
    std::unique_lock guard(transfer->lock);
    // Without a thread nothing would wake the waiter, so a transfer not yet started returns at
    // once.
    if (!transfer->started)
        return transfer->state;
    const auto ended = [&] { return transfer->state != ASP_DOWN_RUNNING; };
    // A timeout of 0 just asks for the present state, and one that runs out returns
    // ASP_DOWN_RUNNING.
    if (timeoutMs < 0)
        transfer->ended.wait(guard, ended);
    else
        transfer->ended.wait_for(guard, std::chrono::milliseconds(timeoutMs), ended);
    return transfer->state;
}

void AspDownClose(int handle)
{
    // Returns after the download thread has ended. An unknown or already closed handle does
    // nothing.
    if (auto transfer = Transfers().Take(handle))
        Registry::Stop(*transfer);
}

}
