// Starts a helper executable that sits next to the test, and waits for it.
#pragma once

#include <string>
#include <vector>

namespace platform_test {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // program: the executable's name without folder or extension.
    bool Start(const std::string& program, const std::vector<std::string>& arguments);
    // The exit code; -1 when it could not be had.
    int Wait();

private:
#if defined(_WIN32)
    void* m_process = nullptr;
#else
    int m_pid = -1;
#endif
};

}  // namespace platform_test
