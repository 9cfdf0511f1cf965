/*
 * Runs the platform services on JUCE under X11, with one desk component that paints each visible
 * platform window and turns JUCE mouse and key events into Deliver calls on the platform. Pixels
 * flow the other way: BackendPresent copies a changed part of a window's store into that window's
 * JUCE image, then invalidates the desk, whose paint draws the images back to front. The
 * platform's loop empties the queue with BackendDispatchPending and sleeps in BackendWaitForWork,
 * from which an event, the wake timer or BackendWake brings it back. A window's backend data must
 * exist before it is presented or painted, and the frame is torn down before the desk it shows.
 */
#include "platform/juce/IxoJucePlatform.h"

#include "platform/juce/IxoJuceText.h"
#include "platform/juce/IxoJuceX11.h"
#include "platform/IxoPlatformText.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <csignal>
#include <set>
#include <unistd.h>

namespace juce
{
// The message loop's own step, as its modal loops use it: dispatches one batch of pending events;
// with false it first sleeps until something arrives.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}  // namespace juce

namespace
{
// What shows one window's backing store.
class CJuceWindowData : public CIxoPlatformBackendWindowData
{
public:
    // An opaque copy of the window's pixels, at least 1 by 1, brought up to date only by
    // BackendPresent and BackendWindowStoreResized.
    juce::Image image;
};

// The cast is unchecked, so this may be used only after BackendWindowCreated has attached the
// data.
CJuceWindowData& Data(const CIxoPlatformCoreWindow& window) { return *static_cast<CJuceWindowData*>(window.GetBackendData()); }

int32_t ToModifiers(const juce::ModifierKeys& mods)
{
    int32_t result = 0;
    if (mods.isShiftDown())
        result |= kIxoPlatformModShift;
    if (mods.isCtrlDown())
        result |= kIxoPlatformModCtrl;
    if (mods.isAltDown())
        result |= kIxoPlatformModAlt;
    // The Super state is asked from X at the time of the call, while the other three come from the
    // event's own modifiers.
    if (IxoJuceX11IsSuperHeld())
        result |= kIxoPlatformModSuper;
    return result;
}

// With several buttons down the first match wins: left, then right, then middle. 0 means none of
// the three.
int32_t ToButton(const juce::ModifierKeys& mods)
{
    if (mods.isLeftButtonDown())
        return kIxoPlatformButtonLeft;
    if (mods.isRightButtonDown())
        return kIxoPlatformButtonRight;
    if (mods.isMiddleButtonDown())
        return kIxoPlatformButtonMiddle;
    return 0;
}

struct tagNamedKeyRow
{
    int juceKey;
    EIxoPlatformNamedKey key;
};

// JUCE's code for the X keysym of keypad Enter: the keysym's low byte with the flag its keypad codes carry.
int KeypadEnterCode()
{
    constexpr int kKeysymLowByte = 0x8D;
    // The mask keeps the flag bits above the low byte: were numberPad0 0x100000B0, the result
    // would be 0x1000008D.
    return (juce::KeyPress::numberPad0 & ~0xFF) | kKeysymLowByte;
}

// Keys are told apart by their key codes only; a typed character is never compared with these.
EIxoPlatformNamedKey ToNamedKey(int keyCode)
{
    // Built at run time because JUCE defines its key codes as static members in its own source,
    // not as compile-time constants.
    const std::array<tagNamedKeyRow, 13> rows{{
        {juce::KeyPress::returnKey, EIxoPlatformNamedKey::Return},
        {juce::KeyPress::backspaceKey, EIxoPlatformNamedKey::Backspace},
        {juce::KeyPress::tabKey, EIxoPlatformNamedKey::Tab},
        {juce::KeyPress::escapeKey, EIxoPlatformNamedKey::Escape},
        {juce::KeyPress::deleteKey, EIxoPlatformNamedKey::ForwardDelete},
        {juce::KeyPress::leftKey, EIxoPlatformNamedKey::Left},
        {juce::KeyPress::rightKey, EIxoPlatformNamedKey::Right},
        {juce::KeyPress::upKey, EIxoPlatformNamedKey::Up},
        {juce::KeyPress::downKey, EIxoPlatformNamedKey::Down},
        {juce::KeyPress::homeKey, EIxoPlatformNamedKey::Home},
        {juce::KeyPress::endKey, EIxoPlatformNamedKey::End},
        {juce::KeyPress::pageUpKey, EIxoPlatformNamedKey::PageUp},
        {juce::KeyPress::pageDownKey, EIxoPlatformNamedKey::PageDown},
    }};
    if (keyCode == KeypadEnterCode())
        return EIxoPlatformNamedKey::KeypadEnter;
    for (const auto& row : rows)
    {
        if (row.juceKey == keyCode)
            return row.key;
    }
    // None tells keyPressed to deliver the typed character instead.
    return EIxoPlatformNamedKey::None;
}

// JUCE reports keypad Enter as Return. Its key state, updated from each X key event before the event
// is handed on, still tells the two keys apart by their X key codes.
int KeyCodeOf(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // Keypad Enter is reported only when it is down and the main Return is not; with both held,
    // the key counts as Return.
    if (code == juce::KeyPress::returnKey && juce::KeyPress::isKeyCurrentlyDown(KeypadEnterCode()) &&
        !juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::returnKey))
        return KeypadEnterCode();
    return code;
}

juce::MouseCursor::StandardCursorType ToCursor(int32_t themeId)
{
    using C = juce::MouseCursor;
    static constexpr std::array<C::StandardCursorType, kIxoPlatformNumCursors> table{
        C::NormalCursor,          // 0 arrow
        C::CopyingCursor,         // 1 copy arrow
        C::NormalCursor,          // 2 alias arrow
        C::NormalCursor,          // 3 contextual-menu arrow
        C::IBeamCursor,           // 4 I-beam
        C::CrosshairCursor,       // 5 cross
        C::CrosshairCursor,       // 6 plus
        C::WaitCursor,            // 7 watch
        C::DraggingHandCursor,    // 8 closed hand
        C::DraggingHandCursor,    // 9 open hand
        C::PointingHandCursor,    // 10 pointing hand
        C::PointingHandCursor,    // 11 counting up
        C::PointingHandCursor,    // 12 counting down
        C::PointingHandCursor,    // 13 counting up and down
        C::WaitCursor,            // 14 spinning
        C::LeftEdgeResizeCursor,  // 15 resize left
        C::RightEdgeResizeCursor, // 16 resize right
        C::LeftRightResizeCursor, // 17 resize left and right
    };
    // themeId indexes the table directly, so it must lie from 0 to kIxoPlatformNumCursors - 1.
    return table[static_cast<size_t>(themeId)];
}

juce::Rectangle<int> ToJuce(const tagIxoPlatformRect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

// SIGTERM reaches the loop through a pipe read on the message thread.
std::atomic<int> s_iSignalPipe{-1};

// Runs in signal context, so it does no more than an atomic load and a write, both allowed there.
// The quit request itself is made later by the pipe's reader.
void OnSignalTerm(int)
{
    const int fd = s_iSignalPipe.load();
    if (fd >= 0)
    {
        // The value is of no account: the reader looks only at whether bytes arrived.
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
}
}  // namespace

// ---------------------------------------------------------------------------------------------

class CIxoJucePlatform::CImpl
{
public:
    // The frame's client area: paints the child windows and takes every input event.
    class CDesk : public juce::Component
    {
    public:
        explicit CDesk(CIxoJucePlatform& owner) : m_owner(owner)
        {
            // paint fills the whole area first, so JUCE need not draw anything behind the desk.
            setOpaque(true);
            setWantsKeyboardFocus(true);
        }

        // Set by the first paint and not reset, so each new desk starts unpainted; IsFrameShowing
        // waits for it.
        bool painted = false;

        void paint(juce::Graphics& g) override
        {
            painted = true;
            g.fillAll(juce::Colour(kIxoPlatformColourDesk));
            g.setColour(juce::Colour(kIxoPlatformColourMenuBar));
            g.fillRect(0, 0, getWidth(), m_owner.GetMenuBarHeight());
            // Painting from back to front lets nearer windows cover those behind them.
            for (const CIxoPlatformCoreWindow* window : m_owner.GetWindowsBackToFront())
            {
                if (window->IsVisible())
                    PaintWindow(g, *window);
            }
        }

        // Also runs inside BackendCreateFrame, when setSize gives the desk its first size; m_pDesk
        // is set by then but m_pFrame is not yet made.
        void resized() override { m_owner.DeliverFrameResized(getWidth(), getHeight()); }

        void mouseDown(const juce::MouseEvent& e) override
        {
            // Remembered so that the matching Up names the same button as the Down. A press of
            // some other button gives 0, and then neither Down nor Up is delivered.
            m_iButton = ToButton(e.mods);
            if (m_iButton != 0)
                m_owner.DeliverMouse(EIxoPlatformMouseKind::Down, Point(e), m_iButton, ToModifiers(e.mods));
        }
        void mouseUp(const juce::MouseEvent& e) override
        {
            if (m_iButton != 0)
                m_owner.DeliverMouse(EIxoPlatformMouseKind::Up, Point(e), m_iButton, ToModifiers(e.mods));
            m_iButton = 0;
        }
        void mouseDrag(const juce::MouseEvent& e) override
        {
            m_owner.DeliverMouse(EIxoPlatformMouseKind::Drag, Point(e), 0, ToModifiers(e.mods));
        }
        void mouseMove(const juce::MouseEvent& e) override
        {
            m_owner.DeliverMouse(EIxoPlatformMouseKind::Move, Point(e), 0, ToModifiers(e.mods));
        }
        void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
        {
            // One event carries one axis, the one that moved further; a tie counts as vertical.
            const bool vertical = std::abs(wheel.deltaY) >= std::abs(wheel.deltaX);
            const float raw = vertical ? wheel.deltaY : wheel.deltaX;
            // A step of 0.25 gives 2.5, rounded to 3. A small step such as 0.03 gives 0.3, which
            // rounds to 0 and is then raised to 1 in its own direction, so slow scrolling is not
            // lost.
            int32_t delta = static_cast<int32_t>(std::lround(raw * 10.0f));
            if (delta == 0 && raw != 0.0f)
                delta = raw > 0.0f ? 1 : -1;
            m_owner.DeliverMouse(EIxoPlatformMouseKind::Wheel, Point(e), 0, ToModifiers(e.mods), vertical ? 0 : 1, delta);
        }

        bool keyPressed(const juce::KeyPress& key) override
        {
            const int code = KeyCodeOf(key);
            const EIxoPlatformNamedKey named = ToNamedKey(code);
            // Named keys carry character 0, so a receiver never sees both a name and a character.
            const int32_t character = named == EIxoPlatformNamedKey::None ? static_cast<int32_t>(key.getTextCharacter()) : 0;
            // Must be tested before the insert below: a code already held means the keyboard is
            // repeating.
            const bool repeat = m_held.count(code) != 0;
            m_held.insert(code);
            m_owner.DeliverKey(repeat ? EIxoPlatformKeyKind::Repeat : EIxoPlatformKeyKind::Down, named, character,
                               ToModifiers(key.getModifiers()));
            // Kept for the Up event, because keyStateChanged is told of no character.
            m_lastCharacter[code] = character;
            return true;
        }

        // JUCE does not say which key changed, so a release is found by asking for the state of
        // each held code. Presses are left to keyPressed, which has the character.
        bool keyStateChanged(bool isKeyDown) override
        {
            if (isKeyDown)
                return false;
            // Gathered first, because erasing from m_held while walking it would invalidate the
            // loop's iterator.
            std::vector<int> released;
            for (int code : m_held)
            {
                if (!juce::KeyPress::isKeyCurrentlyDown(code))
                    released.push_back(code);
            }
            for (int code : released)
            {
                m_held.erase(code);
                m_owner.DeliverKey(EIxoPlatformKeyKind::Up, ToNamedKey(code), m_lastCharacter[code],
                                   ToModifiers(juce::ModifierKeys::getCurrentModifiers()));
            }
            // Claims the change only when at least one held key went up.
            return !released.empty();
        }

    private:
        static tagIxoPlatformPoint Point(const juce::MouseEvent& e) { return {e.getPosition().x, e.getPosition().y}; }

        // Draws the title bar, boxes and title from the content rectangle, then the stored image.
        // All coordinates are the desk's own.
        void PaintWindow(juce::Graphics& g, const CIxoPlatformCoreWindow& window)
        {
            const tagIxoPlatformRect content = window.GetContentRect();
            const tagIxoPlatformRect bar = IxoPlatformTitleBarRect(content);
            g.setColour(juce::Colour(window.IsActive() ? kIxoPlatformColourTitleActive : kIxoPlatformColourTitleInactive));
            g.fillRect(ToJuce(bar));
            g.setColour(juce::Colour(kIxoPlatformColourBox));
            if (window.HasCloseBox())
                g.fillRect(ToJuce(IxoPlatformCloseBoxRect(content)));
            if (window.HasCollapseBox())
                g.fillRect(ToJuce(IxoPlatformCollapseBoxRect(content)));
            g.setColour(juce::Colour(kIxoPlatformColourTitleText));
            g.setFont(13.0f);
            std::string title = window.GetTitle();
            if (window.IsModified())
                title = "\xE2\x80\xA2 " + title;
            // Room for one box with a gap on each side of it. It is taken from both ends of the
            // bar, so the title stays centred even when only one box is shown.
            const int inset = kIxoPlatformBoxInset * 2 + kIxoPlatformBoxSize;
            g.drawText(juce::String::fromUTF8(title.c_str()), bar.left + inset, bar.top + 4, bar.Width() - 2 * inset,
                       bar.Height() - 6, juce::Justification::centred, true);
            // A collapsed window is only its title bar; its image is kept for when it opens again.
            if (!window.IsCollapsed())
                g.drawImageAt(Data(window).image, content.left, content.top);
        }

        CIxoJucePlatform& m_owner;
        int32_t m_iButton = 0;
        // JUCE key codes delivered as Down and not yet as Up.
        std::set<int> m_held;
        std::map<int, int32_t> m_lastCharacter;
    };

    class CFrame : public juce::DocumentWindow
    {
    public:
        CFrame(const std::string& title, CIxoJucePlatform& owner)
            : juce::DocumentWindow(juce::String::fromUTF8(title.c_str()), juce::Colour(kIxoPlatformColourDesk),
                                   juce::DocumentWindow::allButtons, true),
              m_owner(owner)
        {
        }
        // Only asks the platform to quit; the frame stays until BackendDestroyFrame.
        void closeButtonPressed() override { m_owner.DeliverQuitRequest(); }

    private:
        CIxoJucePlatform& m_owner;
    };

    // Wakes a sleeping loop when the next platform timer is due.
    class CWakeTimer : public juce::Timer
    {
    public:
        // One shot: being dispatched is itself what ends the sleep, so nothing is left to do but
        // stop repeating.
        void timerCallback() override { stopTimer(); }
    };

    explicit CImpl(CIxoJucePlatform& owner)
        : m_prepared((IxoJuceX11Prepare(), true)), m_owner(owner), m_start(std::chrono::steady_clock::now())
    {
        InstallSignal();
    }

    // This body runs before the members are destroyed, so the pipe callback is removed and X
    // closed while m_juce still keeps JUCE alive.
    ~CImpl()
    {
        RemoveSignal();
        IxoJuceX11Close();
    }

    void InstallSignal()
    {
        int fds[2] = {-1, -1};
        // Without a pipe no handler is installed, so SIGTERM keeps its former effect and m_aPipe
        // stays at -1.
        if (pipe(fds) != 0)
            return;
        m_aPipe = {fds[0], fds[1]};
        // Published before the handler is installed, so the handler finds the pipe from its first
        // signal.
        s_iSignalPipe = fds[1];
        struct sigaction action = {};
        action.sa_handler = OnSignalTerm;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &m_oldAction);
        juce::LinuxEventLoop::registerFdCallback(fds[0], [this](int fd) {
            // Up to 16 waiting bytes are taken at once, so a burst of signals can become a single
            // quit request.
            char buffer[16];
            if (read(fd, buffer, sizeof buffer) > 0)
                m_owner.DeliverQuitRequest();
        });
    }

    void RemoveSignal()
    {
        if (m_aPipe[0] < 0)
            return;
        // Undoes InstallSignal with the handler first: the old action is back and the descriptor
        // hidden before the pipe is closed, so a late signal does not write to a closed or reused
        // descriptor.
        sigaction(SIGTERM, &m_oldAction, nullptr);
        s_iSignalPipe = -1;
        juce::LinuxEventLoop::unregisterFdCallback(m_aPipe[0]);
        close(m_aPipe[0]);
        close(m_aPipe[1]);
        m_aPipe = {-1, -1};
    }

    // Must stay declared before m_juce. Members are initialised in declaration order, and the
    // comma expression in the constructor thus runs IxoJuceX11Prepare before JUCE starts; the
    // value itself is just true.
    bool m_prepared;
    juce::ScopedJuceInitialiser_GUI m_juce;
    CIxoJucePlatform& m_owner;
    // The zero point of NowMs.
    std::chrono::steady_clock::time_point m_start;
    // Declared after m_juce, as are the frame and timer, so these JUCE objects are destroyed
    // before JUCE shuts down. CImpl owns the desk; the frame only refers to it.
    std::unique_ptr<CDesk> m_pDesk;
    std::unique_ptr<CFrame> m_pFrame;
    CWakeTimer m_wakeTimer;
    // Shared with the posted wake message, which may still be queued when this object is gone.
    std::shared_ptr<std::atomic<bool>> m_pWakePending = std::make_shared<std::atomic<bool>>(false);
    // Read end, then write end; -1 while no handler is installed.
    std::array<int, 2> m_aPipe{-1, -1};
    struct sigaction m_oldAction = {};
};

// ---------------------------------------------------------------------------------------------

void IxoRegisterJucePlatform()
{
    IxoRegisterPlatformBackend(EIxoPlatformBackend::Juce,
                               []() -> std::unique_ptr<CIxoPlatform> { return std::make_unique<CIxoJucePlatform>(); });
}

// The real display brings real fonts: system-font text draws through this platform while it lives.
CIxoJucePlatform::CIxoJucePlatform() : m_pImpl(std::make_unique<CImpl>(*this))
{
    IxoRegisterJuceText();
}

CIxoJucePlatform::~CIxoJucePlatform()
{
    IxoSetPlatformTextRenderer(nullptr);
    // Called here rather than left to the base destructor, where this class's overrides and
    // m_pImpl would no longer be available.
    Shutdown();
    m_pImpl->m_wakeTimer.stopTimer();
}

uint64_t CIxoJucePlatform::NowMs() const
{
    // The steady clock does not jump when the system time is set, so timer due times stay in
    // order.
    const auto elapsed = std::chrono::steady_clock::now() - m_pImpl->m_start;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

tagIxoPlatformRect CIxoJucePlatform::GetMainDisplayBounds() const
{
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
        return {};
    const juce::Rectangle<int> area = display->totalArea;
    return IxoPlatformMakeRect(area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

tagIxoPlatformPoint CIxoJucePlatform::GetDeskScreenOrigin() const
{
    if (!m_pImpl->m_pDesk)
        return {};
    const juce::Point<int> origin = m_pImpl->m_pDesk->getScreenPosition();
    return {origin.x, origin.y};
}

bool CIxoJucePlatform::IsFrameShowing() const
{
    // Being on screen is not enough: the desk must have painted once. The desk can be used
    // unchecked because it is made before the frame and destroyed after it.
    return m_pImpl->m_pFrame && m_pImpl->m_pFrame->isShowing() && m_pImpl->m_pDesk->painted;
}

juce::Component* CIxoJucePlatform::GetDeskComponent() const { return m_pImpl->m_pDesk.get(); }

bool CIxoJucePlatform::BackendDispatchPending()
{
    // True asks for no sleep, so the loop ends as soon as the queue is empty.
    bool any = false;
    // Bounded, so that a stream of events cannot keep one pump from returning.
    for (int i = 0; i < 256 && juce::dispatchNextMessageOnSystemQueue(true); ++i)
        any = true;
    return any;
}

void CIxoJucePlatform::BackendWaitForWork(uint64_t msUntilTimer, const std::function<bool()>& stop)
{
    // Asked before sleeping, since a condition that is already met might bring no further event to
    // wake the loop.
    if (stop())
        return;
    // The maximum value means no timer is due. Otherwise the wait is held to 1 to 1000 ms: 0
    // becomes 1, and 5000 becomes 1000, which merely wakes the loop early.
    if (msUntilTimer != std::numeric_limits<uint64_t>::max())
        m_pImpl->m_wakeTimer.startTimer(static_cast<int>(std::clamp<uint64_t>(msUntilTimer, 1, 1000)));
    juce::dispatchNextMessageOnSystemQueue(false);
}

void CIxoJucePlatform::BackendWake()
{
    std::shared_ptr<std::atomic<bool>> pending = m_pImpl->m_pWakePending;
    // A wake is already queued, so another message would add nothing. The flag is cleared when
    // that message runs, and the next call then posts a new one.
    if (pending->exchange(true))
        return;
    juce::MessageManager::callAsync([pending] { pending->store(false); });
}

bool CIxoJucePlatform::BackendCreateFrame(const std::string& title, const tagIxoPlatformRect& bounds)
{
    m_pImpl->m_pDesk = std::make_unique<CImpl::CDesk>(*this);
    m_pImpl->m_pDesk->setSize(bounds.Width(), bounds.Height());
    m_pImpl->m_pFrame = std::make_unique<CImpl::CFrame>(title, *this);
    CImpl::CFrame& frame = *m_pImpl->m_pFrame;
    frame.setUsingNativeTitleBar(true);
    // The frame does not own the desk, and true makes it take its size from the desk, which is why
    // the desk is sized first.
    frame.setContentNonOwned(m_pImpl->m_pDesk.get(), true);
    frame.setResizable(true, false);
    frame.setTopLeftPosition(bounds.left, bounds.top);
    frame.setVisible(true);
    frame.toFront(true);
    // Comes after setVisible, because JUCE gives keyboard focus only to a component that is
    // showing.
    m_pImpl->m_pDesk->grabKeyboardFocus();
    return true;
}

void CIxoJucePlatform::BackendDestroyFrame()
{
    // The frame lets go of the desk, then is destroyed before it, so it never holds a pointer to a
    // dead component.
    if (m_pImpl->m_pFrame)
        m_pImpl->m_pFrame->clearContentComponent();
    m_pImpl->m_pFrame.reset();
    m_pImpl->m_pDesk.reset();
}

void CIxoJucePlatform::BackendInvalidate(const tagIxoPlatformRect& global)
{
    // Only marks the area; painting follows when JUCE next handles its messages. Without a desk,
    // or for an empty area, nothing happens.
    if (m_pImpl->m_pDesk && !global.IsEmpty())
        m_pImpl->m_pDesk->repaint(ToJuce(global));
}

void CIxoJucePlatform::BackendWindowCreated(CIxoPlatformCoreWindow& window)
{
    // Must come first, since BackendWindowStoreResized reaches the image through this data.
    window.SetBackendData(std::make_unique<CJuceWindowData>());
    BackendWindowStoreResized(window);
}

// Makes a white image of the new size and draws the old picture at its top left. Growing from 100
// to 120 wide keeps the 100 columns and leaves 20 white until the next present; shrinking cuts off
// the right or bottom.
void CIxoJucePlatform::BackendWindowStoreResized(CIxoPlatformCoreWindow& window)
{
    const tagIxoPlatformRect content = window.GetContentRect();
    CJuceWindowData& data = Data(window);
    // An empty content rectangle still gets a 1 by 1 image, because JUCE images need a positive
    // size. False skips clearing, as the next line fills every pixel.
    juce::Image image(juce::Image::ARGB, std::max(content.Width(), 1), std::max(content.Height(), 1), false);
    image.clear(image.getBounds(), juce::Colours::white);
    if (data.image.isValid())
    {
        juce::Graphics g(image);
        g.drawImageAt(data.image, 0, 0);
    }
    data.image = image;
}

void CIxoJucePlatform::BackendPresent(CIxoPlatformCoreWindow& window, const tagIxoPlatformRect& local)
{
    CJuceWindowData& data = Data(window);
    // Clipped to the image so the copy cannot run outside it: with an image 100 wide, columns 90
    // to 130 become 90 to 100.
    const tagIxoPlatformRect rect = IxoPlatformIntersectRect(local, {0, 0, data.image.getWidth(), data.image.getHeight()});
    if (rect.IsEmpty())
        return;
    const tagIxoPlatformPixels store = window.GetPixels();
    {
        // Opened for writing only, so the loops must fill the whole rectangle. The block closes it
        // before the repaint is asked for.
        juce::Image::BitmapData bitmap(data.image, rect.left, rect.top, rect.Width(), rect.Height(),
                                       juce::Image::BitmapData::writeOnly);
        for (int32_t y = 0; y < rect.Height(); ++y)
        {
            // The store is addressed in window coordinates, but the bitmap's lines count from the
            // top of the clipped rectangle.
            const uint32_t* src = store.Row(rect.top + y) + rect.left;
            auto* dst = reinterpret_cast<uint32_t*>(bitmap.getLinePointer(y));
            // Shown opaque: the store's alpha is not part of the picture.
            for (int32_t x = 0; x < rect.Width(); ++x)
                dst[x] = src[x] | 0xFF000000u;
        }
    }
    const tagIxoPlatformRect content = window.GetContentRect();
    // The image is updated even for a hidden or collapsed window, so it is current once shown;
    // only the repaint is skipped.
    if (window.IsVisible() && !window.IsCollapsed())
    {
        // Shifts from window to desk coordinates: a content left of 50 and a changed left of 10
        // give 60.
        BackendInvalidate({content.left + rect.left, content.top + rect.top, content.left + rect.right,
                           content.top + rect.bottom});
    }
}

void CIxoJucePlatform::BackendSetCursor(int32_t themeId)
{
    // Without a desk the request is dropped, not remembered for a later one.
    if (m_pImpl->m_pDesk)
        m_pImpl->m_pDesk->setMouseCursor(juce::MouseCursor(ToCursor(themeId)));
}
