/*
 * Collects message bytes one at a time up to a cap and hands out independent copies of them.
 */
#include "midi/SysExBuffer.h"

#include <algorithm>

bool CSysExBuffer::Append(std::uint8_t byte)
{
    if (m_bOverflowed)
        return false;
    if (m_vBytes.size() >= kMaxSize)
    {
        m_bOverflowed = true;
        m_vBytes.clear();
        // Clearing alone keeps the capacity; this asks for the memory to be given back.
        m_vBytes.shrink_to_fit();
        return false;
    }
    m_vBytes.push_back(byte);
    return true;
}

void CSysExBuffer::Clear()
{
    m_vBytes.clear();
    m_bOverflowed = false;
}

std::unique_ptr<std::uint8_t[]> CSysExBuffer::GetBufferPtr() const
{
    auto pCopy = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(m_vBytes.size(), 1));
    std::copy(m_vBytes.begin(), m_vBytes.end(), pCopy.get());
    return pCopy;
}
