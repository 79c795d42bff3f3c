/*
 * Starts a program from the running executable's own folder and returns its exit code, using
 * CreateProcess on Windows and posix_spawn elsewhere. Start stores the process handle or pid; Wait
 * blocks on it, then clears it, so a second Wait returns -1 at once. The destructor waits for a
 * child still held, which keeps a handle or zombie from being left behind.
 */
#include "child_process.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <climits>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace platform_test {
namespace {

std::string OwnFolder() {
#if defined(_WIN32)
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string own(path, n);
    return own.substr(0, own.find_last_of("\\/") + 1);
#else
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminator, so its result is the length. On failure the string is empty,
    // rfind gives npos, and npos + 1 is 0, so the folder comes out empty.
    std::string own(path, n > 0 ? static_cast<size_t>(n) : 0);
    return own.substr(0, own.rfind('/') + 1);
#endif
}

}  // namespace

ChildProcess::~ChildProcess() {
    if (
#if defined(_WIN32)
        m_process
#else
        m_pid > 0
#endif
    )
        Wait();
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
#if defined(_WIN32)
    std::string command = "\"" + OwnFolder() + program + ".exe\"";
    for (const std::string& argument : arguments) command += " \"" + argument + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    CloseHandle(info.hThread);
    m_process = info.hProcess;
    return true;
#else
    const std::string path = OwnFolder() + program;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // The list must end in a null pointer; its entries borrow from path and arguments.
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    m_pid = pid;
    return true;
#endif
}

int ChildProcess::Wait() {
#if defined(_WIN32)
    if (!m_process) return -1;
    WaitForSingleObject(m_process, INFINITE);
    DWORD code = 0;
    const bool got = GetExitCodeProcess(m_process, &code);
    CloseHandle(m_process);
    m_process = nullptr;
    return got ? static_cast<int>(code) : -1;
#else
    if (m_pid <= 0) return -1;
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, 0);
    m_pid = -1;
    // A child ended by a signal has no exit status, so it yields -1.
    return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace platform_test
