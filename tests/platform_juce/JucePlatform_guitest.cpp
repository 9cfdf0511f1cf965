/*
 * Runs the JUCE platform against a real X display and its real message loop. CJuceDriver lets the
 * shared MDI checks work through it: points on the desk are moved to screen coordinates and sent
 * as XTest input, and results are awaited by pumping the loop. The other tests use the platform
 * directly, for key repeat, for posts and timers that wake the loop, and for a termination signal.
 * Input sent through the X server arrives some time later, so a check on it has to wait for a
 * condition and cannot follow the click or key at once.
 */
#include "tests/support/PlatformMdiBehaviour.h"
#include "tests/support/gui/XTestScreen.h"
#include "platform/IxoPlatformKeySink.h"
#include "platform/juce/IxoJucePlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

namespace
{
constexpr int kTimeoutMs = 20000;

// Pumps before it tests, so the condition sees what has just been delivered, and is tested at
// least once even with a timeout of 0. Events are handled on the calling thread during the pump; a
// plain sleep would wait without receiving anything.
bool WaitFor(CIxoPlatform& platform, const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        platform.PumpPending();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class CJuceDriver : public CPlatformTestDriver
{
public:
    CIxoPlatform& Platform() override { return m_platform; }
    void Click(const tagIxoPlatformPoint& global) override
    {
        // The desk's screen origin is read after this wait, because the position is needed of a
        // frame that is on screen.
        WaitUntil([this] { return m_platform.IsFrameShowing(); }, kTimeoutMs);
        const tagIxoPlatformPoint origin = m_platform.GetDeskScreenOrigin();
        m_screen.Click(origin.x + global.x, origin.y + global.y);
    }
    void PressKey(EIxoPlatformNamedKey key, int32_t character) override
    {
        m_screen.PressKeysym(CXTestScreen::KeysymFor(key, character));
    }
    bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) override
    {
        return WaitFor(m_platform, condition, timeoutMs);
    }
    uint32_t ScreenPixel(const tagIxoPlatformPoint& global) override
    {
        // Answers a fixed colour while there is no frame to read from, so the method can be polled
        // inside a wait condition.
        if (!m_platform.IsFrameShowing())
            return 0xFFFFFFFF;
        const tagIxoPlatformPoint origin = m_platform.GetDeskScreenOrigin();
        return m_screen.Pixel(origin.x + global.x, origin.y + global.y);
    }
    void SaveScreenshot(const std::string& name) override
    {
        const tagIxoPlatformPoint origin = m_platform.GetDeskScreenOrigin();
        const tagIxoPlatformRect client = m_platform.GetFrameClientRect();
        const std::string path = m_screen.SavePng(name, origin.x, origin.y, client.Width(), client.Height());
        // An empty path means the picture could not be saved. That fails the test but does not
        // stop it.
        EXPECT_FALSE(path.empty()) << "screenshot " << name;
    }
    bool HasDisplay() const { return m_screen.IsOpen(); }

private:
    CIxoJucePlatform m_platform;
    CXTestScreen m_screen;
};

TEST(JucePlatform, MdiBehaviourThroughRealClicksAndKeys)
{
    CJuceDriver driver;
    ASSERT_TRUE(driver.HasDisplay()) << "no X display";
    IxoRunMdiBehaviour(driver);
}

// Serves as window listener and sink listener at once, but records only keys that come through the
// sink. It consumes them, so they do not go on to the window.
class CKeyLog : public CIxoPlatformWindowListener, public CIxoPlatformKeySinkListener
{
public:
    std::vector<tagIxoPlatformKeyEvent> keys;
    bool OnKeySinkKey(const tagIxoPlatformKeyEvent& event) override
    {
        keys.push_back(event);
        return true;
    }
    bool Has(EIxoPlatformKeyKind kind) const
    {
        return std::any_of(keys.begin(), keys.end(), [kind](const tagIxoPlatformKeyEvent& e) { return e.kind == kind; });
    }
};

// A key held down through XTest for as long as the object lives.
class CHeldKey
{
public:
    // Sends only the press. The release comes from the destructor, so the key also goes up when a
    // test leaves its scope early; the screen has to outlive this object.
    CHeldKey(CXTestScreen& screen, unsigned long keysym) : m_screen(screen), m_keysym(keysym)
    {
        m_screen.SendKeysym(m_keysym, true);
    }
    ~CHeldKey() { m_screen.SendKeysym(m_keysym, false); }
    // A copy would send a second release for the same press.
    CHeldKey(const CHeldKey&) = delete;
    CHeldKey& operator=(const CHeldKey&) = delete;

private:
    CXTestScreen& m_screen;
    unsigned long m_keysym;
};

TEST(JucePlatform, HeldKeyRepeatsAsRepeatUntilItsRelease)
{
    constexpr int kWaitMs = 10000;
    CIxoJucePlatform platform;
    CXTestScreen screen;
    ASSERT_TRUE(screen.IsOpen()) << "no X display";
    CKeyLog log;
    // Declared after the platform and the log, so on any return, a failed ASSERT included, the
    // frame goes before either of them.
    struct CFrameGuard
    {
        CIxoPlatform& platform;
        ~CFrameGuard() { platform.DestroyFrame(); }
    } frameGuard{platform};
    ASSERT_TRUE(platform.CreateFrame("Lyrant Durid Editor", {40, 40, 440, 340}));
    tagIxoPlatformWindowDesc desc;
    desc.title = "K";
    desc.content = {20, 60, 220, 200};
    CIxoPlatformWindow* window = platform.CreateWindow(desc, &log);
    ASSERT_NE(window, nullptr);
    window->Show();
    std::unique_ptr<CIxoPlatformKeySink> sink = window->CreateKeySink(&log);
    ASSERT_TRUE(sink->TakeFocus());
    ASSERT_TRUE(WaitFor(platform, [&] { return platform.IsFrameShowing(); }, kWaitMs));
    const tagIxoPlatformPoint origin = platform.GetDeskScreenOrigin();

    // Other gui programs may share the display and move the pointer, which takes the keyboard along
    // without a window manager: a hold whose keys went elsewhere is tried again, a few times at most.
    bool repeated = false;
    for (int attempt = 0; attempt < 3 && !repeated; ++attempt)
    {
        // The click lands at (80, 40) inside the window's content, which starts at (20, 60), and
        // brings the keyboard to the frame.
        screen.Click(origin.x + 100, origin.y + 100);
        // Forgets the keys of an earlier attempt, since the checks below expect one single press
        // from first to last entry.
        log.keys.clear();
        {
            // The inner scope is the length of the hold: the key stays down until a repeat has
            // arrived or the wait runs out, and is released at the closing brace, before the wait
            // for Up begins.
            CHeldKey held(screen, 'a');
            repeated = WaitFor(platform, [&] { return log.Has(EIxoPlatformKeyKind::Repeat); }, kWaitMs);
        }
        // A hold whose release never arrived counts as failed and is tried again.
        if (repeated && !WaitFor(platform, [&] { return log.Has(EIxoPlatformKeyKind::Up); }, kWaitMs))
            repeated = false;
    }
    ASSERT_TRUE(repeated) << "no repeat and release of a held key";
    // One press, repeats, one release: a repeat never shows up as a release and a new press.
    ASSERT_GE(log.keys.size(), 3u);
    EXPECT_EQ(log.keys.front().kind, EIxoPlatformKeyKind::Down);
    EXPECT_EQ(log.keys.back().kind, EIxoPlatformKeyKind::Up);
    // Skips the first and last entry; with three keys only index 1 is checked. Writing i + 1 <
    // size avoids subtracting from an unsigned size.
    for (size_t i = 1; i + 1 < log.keys.size(); ++i)
        EXPECT_EQ(log.keys[i].kind, EIxoPlatformKeyKind::Repeat) << i;
    for (const tagIxoPlatformKeyEvent& event : log.keys)
        EXPECT_EQ(event.character, 'a');
    sink.reset();
}

TEST(JucePlatform, LoopWakesForPostsFromThreadsAndForTimers)
{
    IxoRegisterJucePlatform();
    std::unique_ptr<CIxoPlatform> platform = IxoCreatePlatform(EIxoPlatformBackend::Juce);
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->GetBackend(), EIxoPlatformBackend::Juce);
    EXPECT_FALSE(platform->GetMainDisplayBounds().IsEmpty());
    int posted = 0;
    int ticks = 0;
    const IxoPlatformTimerId timer = platform->CreateTimer(
        [&] {
            // The loop quits only if all 100 posts have run by the third tick; a later tick no
            // longer matches and Run() would not return.
            if (++ticks == 3 && posted == 100)
                platform->Quit();
        },
        false);
    // The thread only queues the calls. posted needs no lock, because the increments run on the
    // loop in Run(), after the thread has been joined.
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i)
            platform->Post([&] { ++posted; });
    });
    poster.join();
    ASSERT_TRUE(platform->StartTimer(timer, 20, 20));
    // A hang here is bounded by the test timeout; the loop itself must wake for the timer.
    platform->Run();
    EXPECT_EQ(posted, 100);
    // At least three, as another tick may still run between Quit() and the end of the loop.
    EXPECT_GE(ticks, 3);
}
}  // namespace

namespace
{
class CQuitCounter : public CIxoPlatformAppListener
{
public:
    explicit CQuitCounter(CIxoPlatform& platform) : m_platform(platform) {}
    int requests = 0;
    void OnAppQuitRequest() override
    {
        ++requests;
        // Without this call Run() would not return, as the request alone does not end the loop.
        m_platform.Quit();
    }

private:
    CIxoPlatform& m_platform;
};

TEST(JucePlatform, TermSignalArrivesAsAQuitRequestOnTheLoop)
{
    CIxoJucePlatform platform;
    CQuitCounter counter(platform);
    platform.SetAppListener(&counter);
    // By default SIGTERM ends the process, so the platform must have its handler in place once it
    // is constructed. raise() returns after the handler has run, which means the request is
    // already there when Run() starts.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    platform.Run();
    EXPECT_EQ(counter.requests, 1);
    EXPECT_TRUE(platform.IsMainThread());
}
}  // namespace
