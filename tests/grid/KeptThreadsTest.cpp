// Threads kept for the grid build's workers: tasks never wait for one
// another, and threads are made only when none is free.

#include "grid/KeptThreads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Counts events and lets a thread wait, for a while, until there are enough.
class Count {
public:
    void add()
    {
        const std::lock_guard lock(mutex_);
        ++count_;
        changed_.notify_all();
    }
    bool reaches(int count, std::chrono::seconds patience = 10s)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, patience, [&] { return count_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// Runs `count` tasks that each wait until all have started, and waits until
// all have ended; whether each saw all the others started.
bool allRunAtOnce(KeptThreads& threads, int count)
{
    Count started;
    Count ended;
    std::mutex mutex;
    int sawAll = 0;
    for (int i = 0; i < count; ++i) {
        threads.run(
            [&] {
                started.add();
                if (started.reaches(count)) {
                    const std::lock_guard lock(mutex);
                    ++sawAll;
                }
            },
            [&] { ended.add(); });
    }
    EXPECT_TRUE(ended.reaches(count, 60s));
    return sawAll == count;
}

} // namespace

TEST(KeptThreads, TasksRunAtOnceAndThreadsAreKeptForTheNext)
{
    KeptThreads& threads = KeptThreads::instance();
    threads.keep(2);
    EXPECT_GE(threads.count(), 2);
    // More tasks at once than threads kept: threads are made for them.
    EXPECT_TRUE(allRunAtOnce(threads, 6));
    const int made = threads.count();
    EXPECT_GE(made, 6);
    // Every task told of its end left its thread free: no thread is made
    // for the next tasks, however soon they come.
    for (int round = 0; round < 5; ++round) {
        EXPECT_TRUE(allRunAtOnce(threads, 6)) << round;
        EXPECT_EQ(threads.count(), made) << round;
    }
    threads.keep(3);
    EXPECT_EQ(threads.count(), made);
}

TEST(KeptThreads, AfterwardsRunsOnTheTasksThreadOnceTheTaskHasEnded)
{
    KeptThreads& threads = KeptThreads::instance();
    std::mutex mutex;
    std::set<pid_t> taskThreads;
    std::set<pid_t> afterThreads;
    std::vector<int> order;
    Count ended;
    for (int i = 0; i < 4; ++i) {
        threads.run(
            [&, i] {
                std::this_thread::sleep_for(5ms);
                const std::lock_guard lock(mutex);
                taskThreads.insert(gettid());
                order.push_back(i);
            },
            [&, i] {
                {
                    const std::lock_guard lock(mutex);
                    afterThreads.insert(gettid());
                    order.push_back(100 + i);
                }
                ended.add();
            });
    }
    ASSERT_TRUE(ended.reaches(4));
    const std::lock_guard lock(mutex);
    EXPECT_EQ(taskThreads, afterThreads);
    EXPECT_FALSE(taskThreads.count(gettid()));
    for (int i = 0; i < 4; ++i) {
        const auto task = std::find(order.begin(), order.end(), i);
        const auto after = std::find(order.begin(), order.end(), 100 + i);
        ASSERT_NE(task, order.end());
        ASSERT_NE(after, order.end());
        EXPECT_LT(task - order.begin(), after - order.begin()) << i;
    }
}
