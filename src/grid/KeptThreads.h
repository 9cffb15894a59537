#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// Threads kept for the rest of the program to run tasks on: a task starts at
// once, on a thread that waits for one or else on a new thread, so tasks
// never wait for one another.  Making a thread costs as much as loading a
// few small pictures, and a grid build starts its workers on every folder.
class KeptThreads {
public:
    // The one set of the program.
    static KeptThreads& instance();

    // Makes threads until there are at least `count`, so that many tasks
    // start without a thread being made for them; where the system cannot
    // make one, run() tries again when it needs it.
    void keep(int count);

    // Runs `task` on a kept thread, then `afterwards` on the same thread
    // once it counts as free for the next task: whoever `afterwards` tells
    // of the task's end and then runs another finds this thread waiting.
    // Throws std::system_error when a thread is needed and the system cannot
    // make one; nothing runs then.
    void run(std::function<void()> task, std::function<void()> afterwards = {});

    // How many threads there are, waiting or running a task.
    int count();

private:
    KeptThreads() = default;
    void addThread();
    void serve();

    std::mutex mutex_;
    std::condition_variable taskWaiting_;
    struct Task {
        std::function<void()> run;
        std::function<void()> afterwards;
    };
    std::deque<Task> tasks_;
    int idle_ = 0;     // threads free for a task (waiting, or about to)
    int threads_ = 0;
};
