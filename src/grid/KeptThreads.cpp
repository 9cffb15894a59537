#include "grid/KeptThreads.h"

#include <system_error>
#include <thread>

KeptThreads& KeptThreads::instance()
{
    // Never destroyed: its threads run until the program ends.
    static KeptThreads* const threads = new KeptThreads;
    return *threads;
}

void KeptThreads::keep(int count)
{
    const std::lock_guard lock(mutex_);
    try {
        while (threads_ < count)
            addThread();
    } catch (const std::system_error&) {
    }
}

void KeptThreads::run(std::function<void()> task, std::function<void()> afterwards)
{
    const std::lock_guard lock(mutex_);
    tasks_.push_back(Task{std::move(task), std::move(afterwards)});
    // Each waiting thread takes one of the tasks not yet taken.
    if (idle_ >= int(tasks_.size())) {
        taskWaiting_.notify_one();
        return;
    }
    try {
        addThread();
    } catch (...) {
        tasks_.pop_back();
        throw;
    }
}

int KeptThreads::count()
{
    const std::lock_guard lock(mutex_);
    return threads_;
}

// With the lock held.
void KeptThreads::addThread()
{
    std::thread([this] { serve(); }).detach();
    ++threads_;
    ++idle_;
}

void KeptThreads::serve()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        taskWaiting_.wait(lock, [this] { return !tasks_.empty(); });
        --idle_;
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task.run();
        task.run = nullptr;  // what the task holds goes before anyone is told it ended
        lock.lock();
        ++idle_;
        if (task.afterwards) {
            lock.unlock();
            task.afterwards();
            task.afterwards = nullptr;
            lock.lock();
        }
    }
}
