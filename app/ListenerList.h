#pragma once
// An ordered list of listeners that may be changed while it is being walked: a listener removed
// during a walk is only marked (and skipped when its turn comes), and the marks are swept once the
// outermost walk has ended. Main thread only.
#include <algorithm>
#include <list>

template <class TListener>
class CListenerList
{
public:
    // Appends at the end.
    void Add(TListener* pListener) { m_lEntries.push_back({pListener, false}); }

    // Removes the first occurrence; false when the listener is not in the list.
    bool Remove(const TListener* pListener)
    {
        auto it = std::find_if(m_lEntries.begin(), m_lEntries.end(),
                               [pListener](const tagEntry& entry) { return entry.IsLive(pListener); });
        if (it == m_lEntries.end())
            return false;
        if (m_iWalkDepth > 0)
            it->bRemoved = true;
        else
            m_lEntries.erase(it);
        return true;
    }

    bool Contains(const TListener* pListener) const
    {
        return std::any_of(m_lEntries.begin(), m_lEntries.end(),
                           [pListener](const tagEntry& entry) { return entry.IsLive(pListener); });
    }

    void Clear()
    {
        if (m_iWalkDepth > 0)
        {
            for (tagEntry& entry : m_lEntries)
                entry.bRemoved = true;
            return;
        }
        m_lEntries.clear();
    }

    bool IsEmpty() const
    {
        return std::none_of(m_lEntries.begin(), m_lEntries.end(),
                            [](const tagEntry& entry) { return !entry.bRemoved; });
    }

    // Oldest registration first; a listener appended during this walk is reached too.
    template <class F>
    void ForEachOldestFirst(F call)
    {
        CWalk walk(*this);
        for (auto it = m_lEntries.begin(); it != m_lEntries.end(); ++it)
        {
            if (!it->bRemoved)
                call(it->pListener);
        }
    }

    // Newest registration first; a listener appended during this walk is not reached.
    template <class F>
    void ForEachNewestFirst(F call)
    {
        CWalk walk(*this);
        auto it = m_lEntries.end();
        while (it != m_lEntries.begin())
        {
            --it;
            if (!it->bRemoved)
                call(it->pListener);
        }
    }

    // Calls one listener under a walk, so that it may remove itself (or others) safely.
    template <class F>
    void CallOne(F call)
    {
        CWalk walk(*this);
        call();
    }

private:
    struct tagEntry
    {
        TListener* pListener;
        bool bRemoved;
        bool IsLive(const TListener* p) const { return !bRemoved && pListener == p; }
    };

    class CWalk
    {
    public:
        explicit CWalk(CListenerList& list) : m_list(list) { ++m_list.m_iWalkDepth; }
        ~CWalk()
        {
            if (--m_list.m_iWalkDepth == 0)
                m_list.m_lEntries.remove_if([](const tagEntry& entry) { return entry.bRemoved; });
        }
        CWalk(const CWalk&) = delete;
        CWalk& operator=(const CWalk&) = delete;

    private:
        CListenerList& m_list;
    };

    std::list<tagEntry> m_lEntries;
    int m_iWalkDepth = 0;
};
