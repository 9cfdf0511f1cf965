/*
 * Checks how keyboard input travels: first to the listener that holds a window's key focus, then,
 * if that one does not consume it, to the key target of the CIxoKey singleton. Both kinds of
 * listener write lines of text into one shared log, so comparing the log checks order as well as
 * content. Keys are injected through the headless platform or handed straight to the singleton.
 * The last test does without the fixture, because the fixture holds a reference on the singleton
 * and would upset the count.
 */
#include "FrameworkTestSupport.h"

#include "framework/IxoKeyFocus.h"
#include "framework/IxoKeyFocusListener.h"
#include "framework/IxoKeyListener.h"

using namespace framework_test;

namespace
{
// Logs key-focus notices and keys as text.
class CFocusHolder : public CIxoKeyFocusListener
{
public:
	// The log is used without a null check, so a real one must be passed, and it must outlive this
	// object.
	explicit CFocusHolder(std::vector<std::string>* pLog, std::string name) : m_pLog(pLog), m_sName(std::move(name)) {}
	void OnIxoKeySetFocus(CIxoKeyFocus*) override { Add("set"); }
	void OnIxoKeyLostFocus(CIxoKeyFocus*) override { Add("lost"); }
	bool OnIxoKeyDown(CIxoKeyFocus*, int32_t c, int32_t k, int32_t m) override { return Key("down", c, k, m); }
	bool OnIxoKeyUp(CIxoKeyFocus*, int32_t c, int32_t k, int32_t m) override { return Key("up", c, k, m); }
	bool OnIxoKeyChar(CIxoKeyFocus*, int32_t c) override
	{
		Add("char " + std::to_string(c));
		return m_bConsume;
	}
	bool m_bConsume = true;

private:
	void Add(const std::string& text) { m_pLog->push_back(m_sName + " " + text); }
	bool Key(const char* pWhat, int32_t c, int32_t k, int32_t m)
	{
		// With c 13, k 13 and m 0 this builds down 13/13/0, and Add puts the name in front: f down
		// 13/13/0.
		Add(std::string(pWhat) + " " + std::to_string(c) + "/" + std::to_string(k) + "/" + std::to_string(m));
		return m_bConsume;
	}
	std::vector<std::string>* m_pLog;
	std::string m_sName;
};

// A key target that consumes the characters it is handed. Characters and focus notices are what it
// logs.
class CTarget : public CIxoKeyListener
{
public:
	explicit CTarget(std::vector<std::string>* pLog) : m_pLog(pLog) {}
	bool OnIxoKeyChar(CIxoKey*, int32_t code, int32_t) override
	{
		m_pLog->push_back("target " + std::to_string(code));
		return true;
	}
	void OnIxoKeyGetFocus(CIxoKey*) override { m_pLog->push_back("target got"); }
	void OnIxoKeyLostFocus(CIxoKey*) override { m_pLog->push_back("target lost"); }

private:
	std::vector<std::string>* m_pLog;
};

class CKeyTest : public CFrameworkTest
{
protected:
	CKeyTest()
	{
		m_pWindow = new CTestWindow(nullptr, nullptr);
		// EXPECT_TRUE and not ASSERT_TRUE, since the latter returns on failure in a way a
		// constructor does not allow. The window is not deleted here: the base fixture disposes
		// the platform windows still open.
		EXPECT_TRUE(m_pWindow->Create("K", 0, 0, 100, 100, 0, nullptr, nullptr, nullptr));
		m_pWindow->Show();
	}
	std::vector<std::string> m_log;
	CTestWindow* m_pWindow = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(CKeyTest, FocusHandsOverBetweenListeners)
{
	CFocusHolder a(&m_log, "a"), b(&m_log, "b");
	CIxoKeyFocus* pFocus = m_pWindow->GetKeyFocus();
	m_pWindow->SetFocus(&a);
	EXPECT_TRUE(m_pWindow->IsFocused(&a));
	EXPECT_EQ(m_log, (Log{"a set"}));

	// The holder asking again keeps its sink and hears nothing new.
	EXPECT_TRUE(pFocus->SetFocus(&a, m_pWindow));
	EXPECT_EQ(m_log, (Log{"a set"}));
	EXPECT_EQ(pFocus->GetDeletionQueueSize(), 0u);

	m_pWindow->SetFocus(&b);
	// The old holder hears of its loss before the new one is told it has the focus.
	EXPECT_EQ(m_log, (Log{"a set", "a lost", "b set"}));
	EXPECT_TRUE(m_pWindow->IsFocused(&b));
	EXPECT_FALSE(m_pWindow->IsFocused(&a));
	// The old sink waits for the timer.
	EXPECT_EQ(pFocus->GetDeletionQueueSize(), 1u);
	Platform()->AdvanceClock(1000);
	EXPECT_EQ(pFocus->GetDeletionQueueSize(), 0u);

	// A release by a listener that no longer holds the focus changes nothing. Null releases
	// whoever holds it, here b.
	m_pWindow->ReleaseFocus(&a);
	EXPECT_TRUE(m_pWindow->IsFocused(&b));
	m_pWindow->ReleaseFocus(nullptr);
	EXPECT_EQ(m_log, (Log{"a set", "a lost", "b set", "b lost"}));
	EXPECT_EQ(pFocus->GetListener(), nullptr);
	// Null is refused as a new holder. Clearing the focus goes through ReleaseFocus.
	EXPECT_FALSE(pFocus->SetFocus(nullptr, m_pWindow));
}

TEST_F(CKeyTest, KeysReachTheFocusHolderTranslated)
{
	struct tagCase
	{
		EIxoPlatformKeyKind kind;
		EIxoPlatformNamedKey key;
		int32_t character;
		int32_t mods;
		Log expected;
	};
	// The expected numbers are character, key code and modifiers. An ordinary character has key
	// code 0 and brings a char line as well: 'a' gives down 97/0/0, then char 97. The named keys
	// here give a down alone, as Left does with 28/37/0. Return and KeypadEnter share character 13
	// and differ in the key code, 0 against 13. A repeat arrives as another down, and a release
	// gives just an up.
	const tagCase cases[] = {
	    {EIxoPlatformKeyKind::Down, EIxoPlatformNamedKey::Return, 0, 0, {"f down 13/0/0"}},
	    {EIxoPlatformKeyKind::Down, EIxoPlatformNamedKey::KeypadEnter, 0, 0, {"f down 13/13/0"}},
	    {EIxoPlatformKeyKind::Down, EIxoPlatformNamedKey::None, 'a', 0, {"f down 97/0/0", "f char 97"}},
	    {EIxoPlatformKeyKind::Down, EIxoPlatformNamedKey::Escape, 0, 0, {"f down 27/27/0"}},
	    {EIxoPlatformKeyKind::Down, EIxoPlatformNamedKey::Left, 0, 0, {"f down 28/37/0"}},
	    {EIxoPlatformKeyKind::Down, EIxoPlatformNamedKey::Down, 0, 0, {"f down 31/40/0"}},
	    {EIxoPlatformKeyKind::Down, EIxoPlatformNamedKey::ForwardDelete, 0, 0, {"f down 127/46/0"}},
	    {EIxoPlatformKeyKind::Down, EIxoPlatformNamedKey::Backspace, 0, 0, {"f down 8/8/0"}},
	    {EIxoPlatformKeyKind::Down, EIxoPlatformNamedKey::None, '.', kIxoPlatformModShift, {"f down 46/0/1", "f char 46"}},
	    {EIxoPlatformKeyKind::Repeat, EIxoPlatformNamedKey::None, 'b', 0, {"f down 98/0/0", "f char 98"}},
	    {EIxoPlatformKeyKind::Up, EIxoPlatformNamedKey::None, 'b', kIxoPlatformModCtrl, {"f up 98/0/2"}},
	};
	CFocusHolder holder(&m_log, "f");
	m_pWindow->SetFocus(&holder);
	for (const tagCase& c : cases)
	{
		// Drops the set notice before the first case and the previous case's lines later on, so
		// each row is compared by itself.
		m_log.clear();
		Platform()->InjectKey(c.kind, c.key, c.character, c.mods);
		EXPECT_EQ(m_log, c.expected) << "character " << c.character << " key " << static_cast<int>(c.key);
	}
}

TEST_F(CKeyTest, KeysTheHolderLeavesGoToTheKeyTarget)
{
	CFocusHolder holder(&m_log, "f");
	CTarget target(&m_log);
	m_pWindow->SetFocus(&holder);
	CIxoKey::GetInstance()->SetFocus(&target, m_pWindow);
	// Taking the key target moves the window's focus off the hidden sink.
	EXPECT_EQ(m_log, (Log{"f set", "f lost", "target got"}));
	EXPECT_FALSE(m_pWindow->IsFocused(&holder));

	m_log.clear();
	Platform()->InjectKey(EIxoPlatformKeyKind::Down, EIxoPlatformNamedKey::Up, 0);
	// The target gets a single code. For an arrow key it is the key code, here 38, and for a
	// letter it is the character, as 120 for 'x' below.
	EXPECT_EQ(m_log, (Log{"target 38"}));

	// With the holder focused again, a key it does not consume goes on to the target.
	m_log.clear();
	// Focusing the holder again does not take the key target away: no target lost is logged below.
	m_pWindow->SetFocus(&holder);
	// The holder is still offered both the down and the char. After it declines both, the target
	// gets one call, not two.
	holder.m_bConsume = false;
	Platform()->InjectKey(EIxoPlatformKeyKind::Down, EIxoPlatformNamedKey::None, 'x');
	EXPECT_EQ(m_log, (Log{"f set", "f down 120/0/0", "f char 120", "target 120"}));
}

TEST_F(CKeyTest, KeyTargetChangesSilentlyAndLosesFocusOnce)
{
	CTarget first(&m_log), second(&m_log);
	CIxoKey* pKey = CIxoKey::GetInstance();
	pKey->SetFocus(&first, nullptr);
	pKey->SetFocus(&first, nullptr);
	pKey->SetFocus(&second, nullptr);
	// Three calls give two lines. Setting the same target again is silent, and the replaced target
	// is not told that it lost its place.
	EXPECT_EQ(m_log, (Log{"target got", "target got"}));
	EXPECT_EQ(pKey->GetFocus(), &second);
	EXPECT_TRUE(pKey->OnKeyChar('q', 0));
	pKey->OnKeyLostFocus();
	pKey->OnKeyLostFocus();
	// The first loss clears the target, so the second finds nobody to tell. From then on OnKeyChar
	// answers false.
	EXPECT_EQ(m_log, (Log{"target got", "target got", "target 113", "target lost"}));
	EXPECT_FALSE(pKey->OnKeyChar('q', 0));
	pKey->SetFocus(&first, nullptr);
	pKey->ReleaseFocus();
	EXPECT_EQ(pKey->GetFocus(), nullptr);
}

TEST(CKeySingletonTest, CountsReferences)
{
	// Needs a count of zero at the start, so earlier tests in the process must have paired their
	// calls, as CFrameworkTest does.
	EXPECT_FALSE(CIxoKey::Uninitialize());
	EXPECT_TRUE(CIxoKey::Initialize());
	EXPECT_TRUE(CIxoKey::Initialize());
	EXPECT_TRUE(CIxoKey::Uninitialize());
	// Two references were taken and one given back, so the instance stays. The next Uninitialize
	// brings the count to zero and removes it.
	EXPECT_NE(CIxoKey::GetInstance(), nullptr);
	EXPECT_TRUE(CIxoKey::Uninitialize());
	EXPECT_EQ(CIxoKey::GetInstance(), nullptr);
}
} // namespace
