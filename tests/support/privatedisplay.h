// An X server of the test's own (Xvfb, on a display number it chooses itself), for the few
// tests that need what only a real display shows, such as SDL's message boxes, and the
// processes of a program as /proc lists them.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class CPrivateDisplay
{
public:
    CPrivateDisplay() = default;
    CPrivateDisplay(const CPrivateDisplay&) = delete;
    CPrivateDisplay& operator=(const CPrivateDisplay&) = delete;
    ~CPrivateDisplay() { Stop(); }

    // Starts the server and waits until it takes clients; false when Xvfb is not installed or
    // did not come up within a few seconds.
    bool Start()
    {
        int ready[2];
        if (pipe(ready) != 0)
            return false;
        m_server = fork();
        if (m_server == 0)
        {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            // Quiet: its warnings about missing keyboard files are not the test's business.
            if (std::FILE* null = std::freopen("/dev/null", "w", stderr))
                (void)null;
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "640x480x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        if (m_server < 0)
        {
            close(ready[0]);
            return false;
        }
        // Xvfb writes the display's number once it listens.
        std::string number;
        pollfd wait = {ready[0], POLLIN, 0};
        while (poll(&wait, 1, 10000) > 0)
        {
            char c = 0;
            if (read(ready[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(ready[0]);
        if (number.empty())
        {
            Stop();
            return false;
        }
        m_name = ":" + number;
        return true;
    }

    void Stop()
    {
        if (m_server > 0)
        {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
        m_server = -1;
    }

    // ":<n>", for DISPLAY.
    const std::string& Name() const { return m_name; }

private:
    pid_t m_server = -1;
    std::string m_name;
};

// A process's parent and state letter from /proc; false when it no longer exists. Read with
// read() rather than a stream: a process that ends while its file is read makes the read fail
// (ESRCH), which the standard library's file buffer reports by throwing.
inline bool ReadProcessStat(pid_t pid, pid_t& parent, char& state)
{
    const int file = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    std::string text;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(file, buffer, sizeof(buffer))) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(file);
    if (got < 0)
        return false;
    // The name in parentheses may hold blanks: the fields after its closing parenthesis count.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream rest(text.substr(close + 1));
    long ppid = 0;
    rest >> state >> ppid;
    parent = static_cast<pid_t>(ppid);
    return static_cast<bool>(rest);
}

// True while a process exists and has not ended (a zombie has ended).
inline bool IsProcessRunning(pid_t pid)
{
    pid_t parent = 0;
    char state = 0;
    return ReadProcessStat(pid, parent, state) && state != 'Z';
}

// Every running process below a process (children, their children, ...).
inline std::vector<pid_t> RunningDescendants(pid_t root)
{
    std::vector<std::pair<pid_t, pid_t>> all; // pid, parent
    if (const std::unique_ptr<DIR, int (*)(DIR*)> proc{opendir("/proc"), &closedir})
    {
        while (const dirent* entry = readdir(proc.get()))
        {
            const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
            pid_t parent = 0;
            char state = 0;
            if (pid > 0 && ReadProcessStat(pid, parent, state) && state != 'Z')
                all.emplace_back(pid, parent);
        }
    }
    std::vector<pid_t> below;
    std::vector<pid_t> parents = {root};
    while (!parents.empty())
    {
        const pid_t parent = parents.back();
        parents.pop_back();
        for (const auto& process : all)
            if (process.second == parent)
            {
                below.push_back(process.first);
                parents.push_back(process.first);
            }
    }
    return below;
}
