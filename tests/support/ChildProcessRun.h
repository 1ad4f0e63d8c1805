// Runs a piece of work in a child process of its own and measures it there, so that the CPU time
// and the peak resident memory are those of the work alone (the benchmarks of the full analysis).
// Header only; POSIX.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace holtertest {

struct ChildRun {
    bool ok = false;        // the child ended normally with exit code 0 and sent its result
    int result = 0;         // what the work returned
    double cpuSeconds = 0;  // user + system time of the child
    double peakKiB = 0;     // the child's peak resident memory
};

// `work` runs in the child (forked from the caller, so it sees the caller's memory) and returns
// one int, which reaches the caller through a pipe; the child then ends at once.
inline ChildRun RunInChildProcess(const std::function<int()>& work)
{
    ChildRun run;
    int fds[2];
    if (::pipe(fds) != 0)
        return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const int result = work();
        (void)!::write(fds[1], &result, sizeof(result));
        ::_exit(0);
    }
    ::close(fds[1]);
    if (child < 0) {
        ::close(fds[0]);
        return run;
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const bool sent = ::read(fds[0], &run.result, sizeof(run.result)) == static_cast<ssize_t>(sizeof(run.result));
    ::close(fds[0]);
    run.ok = sent && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakKiB = static_cast<double>(usage.ru_maxrss);
    return run;
}

}  // namespace holtertest
