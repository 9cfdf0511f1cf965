/*
 * Tests the log together with a window manager whose only listener records the messages it gets.
 * Adding a line stores it, stamped, in a ring of fifty entries at once, while its announcement
 * stays queued until the test calls Deliver. LogPrintf takes no log argument, so the fixture
 * publishes both managers in g_sGlobal first. Lines are read back by age, with 0 as the newest.
 */
#include "app/LogManager.h"

#include "AppTestSupport.h"
#include "app/Utility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace
{
class CMessageCounter : public CWindowManagerListener
{
public:
    void OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener* pSender) override
    {
        // Message numbers pile up in order of arrival, but only the last sender is kept.
        m_vMessages.push_back(message.m_iMessage);
        m_pSender = pSender;
    }
    std::vector<int32_t> m_vMessages;
    CWindowManagerListener* m_pSender = nullptr;
};

class LogManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_manager.Create();
        m_manager.AddWindow(nullptr, &m_counter, tagWindowId{});
        g_sGlobal.m_pWindowManager = &m_manager;
        g_sGlobal.m_pLogManager = &m_log;
    }
    // The text of a line without its "hh:mm:ss  " stamp.
    std::string Line(int32_t iAge)
    {
        char acText[CLogManager::kEntrySize];
        if (!m_log.GetLog(acText, sizeof(acText), iAge))
            return "<none>";
        // The stamp is eight characters and two blanks, hence 10. substr would throw on a line
        // shorter than that.
        return std::string(acText).substr(10);
    }

    CAppTestEnvironment m_env;
    CWindowManager m_manager;
    CMessageCounter m_counter;
    CLogManager m_log;
};

TEST_F(LogManager, EachLineIsStampedAndAnnouncedByTheLog)
{
    LogPrintf("%s : %d", "Receive", 3);
    char acText[CLogManager::kEntrySize];
    ASSERT_TRUE(m_log.GetLog(acText, sizeof(acText)));
    EXPECT_TRUE(std::regex_match(acText, std::regex(R"(\d\d:\d\d:\d\d  Receive : 3)"))) << acText;
    // The line is already readable here, although its announcement has not gone out.
    EXPECT_TRUE(m_counter.m_vMessages.empty());
    m_env.Deliver();
    EXPECT_EQ(m_counter.m_vMessages, (std::vector<int32_t>{CLogManager::kMessageLogAdded}));
    EXPECT_EQ(m_counter.m_pSender, static_cast<CWindowManagerListener*>(&m_log));
}

TEST_F(LogManager, RingKeepsTheFiftyNewestLines)
{
    char acText[CLogManager::kEntrySize];
    EXPECT_FALSE(m_log.GetLog(acText, sizeof(acText)));
    for (int32_t i = 1; i <= 51; ++i)
        m_log.AddLog(("line " + std::to_string(i)).c_str());
    EXPECT_EQ(Line(0), "line 51");
    EXPECT_EQ(Line(1), "line 50");
    EXPECT_EQ(Line(49), "line 2");
    // Ages outside the ring are clamped instead of reading beside it.
    EXPECT_EQ(Line(50), "line 2");
    EXPECT_EQ(Line(-7), "line 51");
    m_log.ClearLog();
    EXPECT_EQ(Line(0), "<none>");
}

TEST_F(LogManager, AgesBeyondWhatWasWrittenHaveNoLine)
{
    m_log.AddLog("only");
    EXPECT_EQ(Line(0), "only");
    // Age 1 lies within the ring, so it is not clamped to the newest line; its slot was never
    // written and the read fails.
    EXPECT_EQ(Line(1), "<none>");
    EXPECT_EQ(Line(49), "<none>");
}

TEST_F(LogManager, LongLinesAreCutAndSmallBuffersStillTerminated)
{
    m_log.AddLog(std::string(300, 'x').c_str());
    // Larger than an entry, so that the cut to 127 characters is the log's doing and not that of
    // the buffer.
    char acText[CLogManager::kEntrySize + 10];
    ASSERT_TRUE(m_log.GetLog(acText, sizeof(acText)));
    EXPECT_EQ(std::strlen(acText), 127u);
    char acSmall[6];
    // With the buffer full of '#', a length of 5 proves that GetLog wrote the terminator into the
    // sixth byte.
    std::memset(acSmall, '#', sizeof(acSmall));
    ASSERT_TRUE(m_log.GetLog(acSmall, sizeof(acSmall)));
    EXPECT_EQ(std::strlen(acSmall), 5u);
    EXPECT_FALSE(m_log.GetLog(acSmall, 0));
    EXPECT_FALSE(m_log.GetLog(nullptr, 10));
}

TEST_F(LogManager, LinesFromAnotherThreadAreAllKeptAndAnnouncedOnTheMainThread)
{
    // Has to stay within the ring's fifty entries, or the oldest lines would be gone before the
    // check.
    constexpr int32_t kLines = 40;
    std::thread midi([] {
        for (int32_t i = 0; i < kLines; ++i)
            LogPrintf("midi %d", i);
    });
    // Reads while the other thread may be writing. The answers are ignored, since either thread
    // may get there first.
    for (int32_t i = 0; i < kLines / 4; ++i)
    {
        char acText[CLogManager::kEntrySize];
        m_log.GetLog(acText, sizeof(acText));
    }
    // Joined before the checks, so that all forty lines are stored and their announcements queued.
    midi.join();
    EXPECT_EQ(Line(0), "midi 39");
    EXPECT_EQ(Line(kLines - 1), "midi 0");
    m_env.Deliver();
    EXPECT_EQ(m_counter.m_vMessages.size(), static_cast<size_t>(kLines));
}

}  // namespace
