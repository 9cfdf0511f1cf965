#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

// A private JACK server with the dummy driver for one test: a unique server name through
// JACK_DEFAULT_SERVER, so that every JACK client the test makes talks to it and to no other.
class CJackServer
{
public:
    CJackServer();
    ~CJackServer(); // stops the server and waits for it

    CJackServer(const CJackServer &) = delete;
    CJackServer &operator=(const CJackServer &) = delete;

    // True once a client could register a port on the server; the timeout only bounds a hang.
    bool WaitUntilReady(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool IsRunning();
    const std::string &GetName() const { return m_sName; }
    const std::string &GetLogPath() const { return m_sLogPath; }

private:
    void Stop();

    std::string m_sName;
    std::string m_sLogPath;
    std::string m_sPreviousServer;
    bool m_bHadPreviousServer = false;
    bool m_bReady = false;
    pid_t m_nPid = -1;
};
