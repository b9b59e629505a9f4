// A time limit of a test's own for a call that once never came back, or would not if its mend
// were lost (a count of 2147483647 read entry by entry, an angle stepped by 360 towards a range it
// never reaches, a search round a ring, a wrapper handed the same start again, a thread never
// woken to end): past the limit the test program ends at once, with a line naming the test and
// what overran, instead of spinning until ctest's limit for the whole run a quarter of an hour
// later. The calls it guards take milliseconds; the limit leaves room for a loaded machine under
// the sanitizers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class CDeadline
{
  public:
    static constexpr int kSeconds = 30;

    // Starts the clock for what the scope does; `what` says it in the failure's line.
    explicit CDeadline(const char* what)
    {
        // The name is taken here, on the test's own thread.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string line =
            test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() + ": " : "";
        line += std::string(what) + " did not end within " + std::to_string(kSeconds) +
                " seconds; the test program stops here\n";
        m_watcher = std::thread(
            [this, line]
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                if (m_done.wait_for(lock, std::chrono::seconds(kSeconds), [this] { return m_finished; }))
                    return;
                // The guarded call still runs on the test's thread and may never return: the
                // process ends from here, as a failure.
                std::fputs(line.c_str(), stderr);
                std::fflush(stderr);
                std::_Exit(1);
            });
    }

    ~CDeadline()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_watcher.join();
    }

    CDeadline(const CDeadline&) = delete;
    CDeadline& operator=(const CDeadline&) = delete;

  private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watcher;
};
