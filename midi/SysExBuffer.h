#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The assembly buffer of incoming System Exclusive messages. It holds at most kMaxSize bytes: a
// longer message overflows and is dropped whole instead of growing memory without bound.
class CSysExBuffer
{
public:
    static constexpr std::size_t kMaxSize = 64 * 1024;

    bool IsAssembling() const { return m_bAssembling; }
    void SetAssembling(bool assembling) { m_bAssembling = assembling; }
    bool IsOverflowed() const { return m_bOverflowed; }

    // False once the message would exceed the cap; the buffer then stays empty until Clear.
    bool Append(std::uint8_t byte);
    void Clear();

    bool IsEmpty() const { return m_vBytes.empty() && !m_bOverflowed; }
    std::size_t GetSize() const { return m_vBytes.size(); }
    const std::uint8_t *GetData() const { return m_vBytes.data(); }
    // A copy of the bytes for the caller to keep.
    std::unique_ptr<std::uint8_t[]> GetBufferPtr() const;

private:
    bool m_bAssembling = false;
    bool m_bOverflowed = false;
    std::vector<std::uint8_t> m_vBytes;
};
