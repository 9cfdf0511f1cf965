#include "tests/support/JackServer.h"

#include <RtMidi.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace
{
std::atomic<int> s_nServerCount{0};

struct tagProbeError
{
    bool m_bFailed = false;
    static void OnError(RtMidiError::Type type, const std::string &, void *userData)
    {
        if (type != RtMidiError::DEBUG_WARNING)
            static_cast<tagProbeError *>(userData)->m_bFailed = true;
    }
};

bool ServerAcceptsClients()
{
    tagProbeError mError;
    try
    {
        RtMidiOut mProbe(RtMidi::UNIX_JACK, "LyrantJackProbe");
        mProbe.setErrorCallback(&tagProbeError::OnError, &mError);
        mProbe.openVirtualPort("probe");
        return !mError.m_bFailed; // a virtual port never counts as "open"
    }
    catch (const RtMidiError &)
    {
        return false;
    }
}
} // namespace

CJackServer::CJackServer()
{
    m_sName = "lyrant-test-" + std::to_string(getpid()) + "-" + std::to_string(s_nServerCount++);
    m_sLogPath = "/tmp/" + m_sName + ".log";
    if (const char *pszPrevious = std::getenv("JACK_DEFAULT_SERVER"))
    {
        m_bHadPreviousServer = true;
        m_sPreviousServer = pszPrevious;
    }
    setenv("JACK_DEFAULT_SERVER", m_sName.c_str(), 1);
    // No client of ours may start a server of its own by accident.
    setenv("JACK_NO_START_SERVER", "1", 1);

    const pid_t nParent = getpid();
    m_nPid = fork();
    if (m_nPid == 0)
    {
        // A test process that dies without its destructors must not leave the server running.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != nParent)
            _exit(127);
        const int nLog = open(m_sLogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (nLog >= 0)
        {
            dup2(nLog, STDOUT_FILENO);
            dup2(nLog, STDERR_FILENO);
            close(nLog);
        }
        // Not realtime, and a long client timeout: the tests share a busy machine.
        execlp("jackd", "jackd", "-n", m_sName.c_str(), "-r", "-t", "10000", "-d", "dummy", "-r", "48000", "-p", "512",
               static_cast<char *>(nullptr));
        _exit(127);
    }
}

CJackServer::~CJackServer()
{
    Stop();
    if (m_bHadPreviousServer)
        setenv("JACK_DEFAULT_SERVER", m_sPreviousServer.c_str(), 1);
    else
        unsetenv("JACK_DEFAULT_SERVER");
    if (m_bReady)
        unlink(m_sLogPath.c_str()); // the log of a server that failed stays for the reader

}

bool CJackServer::IsRunning()
{
    if (m_nPid <= 0)
        return false;
    int nStatus = 0;
    if (waitpid(m_nPid, &nStatus, WNOHANG) == 0)
        return true;
    m_nPid = -1; // reaped: never signal a pid that may be reused
    return false;
}

bool CJackServer::WaitUntilReady(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (!IsRunning())
            return false;
        if (ServerAcceptsClients())
        {
            m_bReady = true;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // polling interval, not a wait for a result
    }
    return false;
}

void CJackServer::Stop()
{
    if (m_nPid <= 0)
        return;
    kill(m_nPid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int nStatus = 0;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (waitpid(m_nPid, &nStatus, WNOHANG) == m_nPid)
        {
            m_nPid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(m_nPid, SIGKILL);
    waitpid(m_nPid, &nStatus, 0);
    m_nPid = -1;
}
