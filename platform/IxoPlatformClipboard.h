#pragma once
// The in-process clipboard: one typed record at a time. Format ids come from a registry of names and
// are pointer-sized (the address of the name's storage, stable for the process).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using IxoPlatformFormat = uintptr_t;  // 0: none

// The same name always gives the same id; 0 for an empty name.
IxoPlatformFormat IxoPlatformRegisterFormat(const std::string& name);
// The registered name of an id; empty for an id the registry never gave out.
std::string IxoPlatformFormatName(IxoPlatformFormat format);

class CIxoPlatformClipboard
{
public:
    static CIxoPlatformClipboard& Get();

    // Replaces whatever the clipboard held. false (clipboard left empty) for format 0, or a null
    // pointer with a size.
    bool SetData(IxoPlatformFormat format, const void* data, size_t size);
    bool IsFormatAvailable(IxoPlatformFormat format) const;
    // 0 when the clipboard holds no data of that format.
    size_t GetSize(IxoPlatformFormat format) const;
    // Copies at most size bytes and never more than the record holds; the number of bytes copied.
    // 0 (nothing written) for another format or a null buffer.
    size_t GetData(IxoPlatformFormat format, void* buffer, size_t size) const;
    IxoPlatformFormat GetFormat() const { return m_format; }
    void Empty();

private:
    CIxoPlatformClipboard() = default;

    IxoPlatformFormat m_format = 0;
    std::vector<uint8_t> m_vData;
};
