#include "PresetClipboard.h"

#include <cstring>
#include <string>
#include <vector>

#include "ClipboardFormats.h"
#include "NarrowText.h"

namespace {

// The registered formats, also in a process that has made no preset set yet (which registers
// them): the system gives every registration of a name the same number.
void EnsureFormatsRegistered()
{
    if (g_presetParametersClipboardFormat == 0 || g_presetsClipboardFormat == 0 || g_outputModesClipboardFormat == 0)
        RegisterPresetClipboardFormats();
}

// Opens the clipboard for the owner and closes it again on every path.
class CClipboardSession
{
public:
    explicit CClipboardSession(HWND owner) : m_open(OpenClipboard(owner) != FALSE) {}
    ~CClipboardSession()
    {
        if (m_open)
            CloseClipboard();
    }
    CClipboardSession(const CClipboardSession&) = delete;
    CClipboardSession& operator=(const CClipboardSession&) = delete;

    bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

// The bytes of a clipboard handle while it is locked.
class CLockedGlobal
{
public:
    explicit CLockedGlobal(HGLOBAL memory)
        : m_memory(memory), m_data(memory ? static_cast<const uint8_t*>(GlobalLock(memory)) : nullptr),
          m_size(m_data ? GlobalSize(memory) : 0)
    {
    }
    ~CLockedGlobal()
    {
        if (m_data)
            GlobalUnlock(m_memory);
    }
    CLockedGlobal(const CLockedGlobal&) = delete;
    CLockedGlobal& operator=(const CLockedGlobal&) = delete;

    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    HGLOBAL m_memory;
    const uint8_t* m_data;
    size_t m_size;
};

// Hands the data of the available format to read(format, data, size) while the clipboard is
// open; false without an available format, an open clipboard or data.
template <typename Read>
bool ReadAvailableData(HWND owner, Read read)
{
    const uint32_t format = GetAvailablePresetClipboardFormat();
    if (format == 0)
        return false;
    const CClipboardSession clipboard(owner);
    if (!clipboard.IsOpen())
        return false;
    const CLockedGlobal data(GetClipboardData(format));
    return data.Data() != nullptr && read(format, data.Data(), data.Size());
}

} // namespace

uint32_t PresetClipboardFormatFromIndex(uint32_t index)
{
    EnsureFormatsRegistered();
    switch (index) {
    case 1: return g_presetParametersClipboardFormat;
    case 2: return g_presetsClipboardFormat;
    case 3: return g_outputModesClipboardFormat;
    default: return index;
    }
}

bool IsPresetClipboardFormatAvailable(uint32_t index)
{
    return IsClipboardFormatAvailable(PresetClipboardFormatFromIndex(index)) != FALSE;
}

uint32_t GetAvailablePresetClipboardFormat()
{
    EnsureFormatsRegistered();
    const uint32_t preferred[] = {g_presetParametersClipboardFormat, g_presetsClipboardFormat,
                                  g_outputModesClipboardFormat, CF_UNICODETEXT};
    for (uint32_t format : preferred)
        if (format != 0 && IsClipboardFormatAvailable(format))
            return format;
    return 0;
}

bool CopyPresetSetToClipboard(const COxilAudioPresetSet& set, HWND owner, uint32_t index)
{
    const uint32_t format = PresetClipboardFormatFromIndex(index);
    std::vector<uint8_t> image;
    if (format == 0 || !set.WriteBinary(image))
        return false;
    const CClipboardSession clipboard(owner);
    if (!clipboard.IsOpen())
        return false;
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, image.size())) {
        if (void* target = GlobalLock(memory)) {
            std::memcpy(target, image.data(), image.size());
            GlobalUnlock(memory);
            // The clipboard owns the memory once it took it.
            if (SetClipboardData(format, memory) != nullptr)
                memory = nullptr;
        }
        if (memory)
            GlobalFree(memory);
    }
    return true;
}

bool PastePresetSetFromClipboard(COxilAudioPresetSet& set, HWND owner)
{
    return ReadAvailableData(owner, [&set](uint32_t, const uint8_t* data, size_t size) {
        return set.ReadBinary(data, size, true);
    });
}

bool PastePresetSetsFromClipboard(HWND owner, PresetSetList& sets)
{
    return ReadAvailableData(owner, [&sets](uint32_t format, const uint8_t* data, size_t size) {
        // Text of other programs is wide, and the parsers take narrow text, up to the first NUL
        // character; a set copied under the text format's number is not text.
        if (format == CF_UNICODETEXT) {
            const std::string text = NarrowFromUtf16(data, size);
            if (ParsePresetSets(nullptr, reinterpret_cast<const uint8_t*>(text.data()), text.size(), sets))
                return true;
        }
        return ParsePresetSets(nullptr, data, size, sets);
    });
}
