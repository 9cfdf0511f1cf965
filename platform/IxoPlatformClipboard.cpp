/*
 * Hands out format ids from a locked name registry and keeps one block of bytes tagged with such
 * an id. Storing empties the clipboard first, and reads answer only when the asked id equals the
 * stored one. Registry and clipboard are function-local statics, built on first use.
 */
#include "platform/IxoPlatformClipboard.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace
{
// Nodes of a std::set never move, so a name's address is its id for the life of the process.
struct tagFormatRegistry
{
    std::mutex lock;
    std::set<std::string> names;
};

tagFormatRegistry& Registry()
{
    static tagFormatRegistry registry;
    return registry;
}
}  // namespace

IxoPlatformFormat IxoPlatformRegisterFormat(const std::string& name)
{
    if (name.empty())
        return 0;
    tagFormatRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // insert leaves an existing equal name in place and returns its node, so registering twice
    // gives one address.
    const auto it = registry.names.insert(name).first;
    return reinterpret_cast<IxoPlatformFormat>(&*it);
}

std::string IxoPlatformFormatName(IxoPlatformFormat format)
{
    tagFormatRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // Compares addresses and never dereferences the id, so an unknown id simply finds no match.
    for (const std::string& name : registry.names)
    {
        if (reinterpret_cast<IxoPlatformFormat>(&name) == format)
            return name;
    }
    return {};
}

CIxoPlatformClipboard& CIxoPlatformClipboard::Get()
{
    static CIxoPlatformClipboard clipboard;
    return clipboard;
}

bool CIxoPlatformClipboard::SetData(IxoPlatformFormat format, const void* data, size_t size)
{
    Empty();
    if (format == 0 || (data == nullptr && size != 0))
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_vData.assign(bytes, bytes + size);
    m_format = format;
    return true;
}

bool CIxoPlatformClipboard::IsFormatAvailable(IxoPlatformFormat format) const { return format != 0 && format == m_format; }

size_t CIxoPlatformClipboard::GetSize(IxoPlatformFormat format) const
{
    return IsFormatAvailable(format) ? m_vData.size() : 0;
}

size_t CIxoPlatformClipboard::GetData(IxoPlatformFormat format, void* buffer, size_t size) const
{
    if (!IsFormatAvailable(format) || buffer == nullptr)
        return 0;
    const size_t count = std::min(size, m_vData.size());
    // An empty vector may have a null data pointer, which memcpy must not get even for zero bytes.
    if (count != 0)
        std::memcpy(buffer, m_vData.data(), count);
    return count;
}

void CIxoPlatformClipboard::Empty()
{
    m_format = 0;
    m_vData.clear();
}
