// What the older controller's file tests share: a temporary folder, whole-file reads and writes,
// and a pool job run to its end with the reports it sent.
#pragma once

#include <FileBytes.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/ThreadManager.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace classicfiletest {

namespace fs = std::filesystem;

class TestFolder {
public:
    TestFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "classic-files-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ~TestFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

inline std::string Bytes(const fs::path& file)
{
    return quentatest::FileBytes(file);
}

inline void Write(const fs::path& file, const std::string& bytes)
{
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

using Reports = std::vector<std::pair<int, int>>;

// Runs the job that `begin` posts on a pool of two threads and collects what it reports through
// both progress callables until `ended` says it is over (at most a minute).
inline Reports RunJob(void (CFileCtrlEx::*begin)(), const std::function<bool(int kind, int percent)>& ended)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::mutex lock;
    std::condition_variable changed;
    Reports reports;
    bool over = false;
    const auto sink = [&](int kind, int percent) {
        std::lock_guard<std::mutex> guard(lock);
        reports.emplace_back(kind, percent);
        over = over || ended(kind, percent);
        changed.notify_all();
        return true;
    };
    controller->SetAnalysisPercentCallBack(sink);
    controller->SetReadPercentCallBack(sink);
    CThreadManager* pool = CThreadManager::GetInstance();
    EXPECT_GT(pool->RunThreadPool(2), 0);
    (controller->*begin)();
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait_for(guard, std::chrono::seconds(60), [&] { return over; });
    }
    pool->QuitThreadPool();
    controller->SetAnalysisPercentCallBack({});
    controller->SetReadPercentCallBack({});
    return reports;
}

}  // namespace classicfiletest
