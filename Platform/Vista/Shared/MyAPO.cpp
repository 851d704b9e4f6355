// Construction, initialisation and destruction of the client, and the registry layout of the
// system effect: which keys a kind and an endpoint number select.
#include "MyAPO.h"

#include <mmdeviceapi.h>
#include <wrl/client.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Where the effect of each kind keeps its settings. Kinds 1 and 3 keep their live settings in the
// general key whatever the endpoint number, and have no user presets.
struct KindLayout
{
    uint32_t kind;
    const char* generalKey;
    const char* defaultPresetsKey;
    const char* channelBase;
    const char* endpointKeyFormat;     // endpoint number above 0; null: always the general key
    const char* userPresetsKey;        // endpoint number 0
    const char* userPresetsKeyFormat;  // endpoint number above 0
};

constexpr KindLayout kKindLayouts[] = {
    {kKindRender, "SOFTWARE\\Vorla Audio\\OxilAudio\\General", "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\Default",
     "VAOXAPO", "SOFTWARE\\Vorla Audio\\OxilAudio\\Endpoint%u", "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\User",
     "SOFTWARE\\Vorla Audio\\OxilAudio\\Endpoint%u\\Presets"},
    {kKindCapture, "SOFTWARE\\Vorla Audio\\OxilAudio\\Capture", "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\Default",
     "VAOXAPOCAPTURE", nullptr, nullptr, nullptr},
    {kKindVolumeRender, "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\General",
     "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Presets\\Default", "VAOVSDAPO",
     "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Endpoint%u", "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Presets\\User",
     "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Endpoint%u\\Presets"},
    {kKindVolumeCapture, "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Capture",
     "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Presets\\Default", "VAOVSDAPOCAPTURE", nullptr, nullptr, nullptr},
    {kKindVoiceCapture, "SOFTWARE\\Vorla Audio\\OxilVoice\\General",
     "SOFTWARE\\Vorla Audio\\OxilVoice\\Presets\\Default", "VAOVAPOCAPTURE",
     "SOFTWARE\\Vorla Audio\\OxilVoice\\Endpoint%u", "SOFTWARE\\Vorla Audio\\OxilVoice\\Presets\\User",
     "SOFTWARE\\Vorla Audio\\OxilVoice\\Endpoint%u\\Presets"},
};

// None for the custom kind and unknown kinds.
const KindLayout* FindLayout(uint32_t kind)
{
    for (const KindLayout& layout : kKindLayouts) {
        if (layout.kind == kind)
            return &layout;
    }
    return nullptr;
}

// Number 0 takes the fixed path, a higher number the format filled with it.
bool FormatNumberedPath(const char* fixed, const char* format, uint32_t number, char (&path)[kKeyPathCapacity])
{
    if (fixed == nullptr || format == nullptr)
        return false;
    if (number == 0)
        std::snprintf(path, sizeof(path), "%s", fixed);
    else
        std::snprintf(path, sizeof(path), format, number);
    return true;
}

// False when the system knows no device of that identifier.
bool DeviceExists(IMMDeviceEnumerator* enumerator, const std::string& id)
{
    wchar_t wide[kKeyPathCapacity];
    if (MultiByteToWideChar(CP_THREAD_ACP, 0, id.c_str(), -1, wide, static_cast<int>(kKeyPathCapacity)) == 0)
        return false;
    Microsoft::WRL::ComPtr<IMMDevice> device;
    return SUCCEEDED(enumerator->GetDevice(wide, &device));
}

// The endpoint's place in the dense "EndpointID%u" list: its own, a stale identifier's, or the
// first free one.
uint32_t NumberDeviceEndpoint(HKEY generalKey, const std::string& endpoint)
{
    Microsoft::WRL::ComPtr<IMMDeviceEnumerator> enumerator;
    // Without an enumerator no stored identifier counts as stale.
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, IID_PPV_ARGS(&enumerator))))
        enumerator.Reset();
    for (uint32_t number = 0;; ++number) {
        char name[32];
        std::snprintf(name, sizeof(name), "EndpointID%u", number);
        const std::string stored = ReadRegStringValue(generalKey, name);
        if (stored.empty()) {
            WriteRegStringValue(generalKey, name, endpoint.c_str());
            return number;
        }
        if (enumerator && !DeviceExists(enumerator.Get(), stored)) {
            RegDeleteValueA(generalKey, name);
            WriteRegStringValue(generalKey, name, endpoint.c_str());
            return number;
        }
        if (_stricmp(stored.c_str(), endpoint.c_str()) == 0)
            return number;
    }
}

}  // namespace

bool GetEndpointKeyPath(uint32_t kind, uint32_t number, char (&path)[kKeyPathCapacity])
{
    const KindLayout* layout = FindLayout(kind);
    return layout != nullptr && FormatNumberedPath(layout->endpointKeyFormat != nullptr ? layout->generalKey : nullptr,
                                                   layout->endpointKeyFormat, number, path);
}

bool GetUserPresetsKeyPath(uint32_t kind, uint32_t number, char (&path)[kKeyPathCapacity])
{
    const KindLayout* layout = FindLayout(kind);
    return layout != nullptr && FormatNumberedPath(layout->userPresetsKey, layout->userPresetsKeyFormat, number, path);
}

std::string ReadRegStringValue(HKEY key, const char* name)
{
    if (key == nullptr)
        return std::string();
    char text[kKeyPathCapacity + 1] = {};
    DWORD size = kKeyPathCapacity;
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
        return std::string();
    // The extra byte ends a value that has no terminator of its own.
    return std::string(text);
}

bool WriteRegStringValue(HKEY key, const char* name, const char* text)
{
    if (key == nullptr || text == nullptr)
        return false;
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

void ResolveEndpointNumber(HKEY generalKey, const char* text, char (&channelName)[kKeyPathCapacity], uint32_t& number)
{
    const std::string whole = text != nullptr ? text : "";
    const size_t separator = whole.find(';');
    const std::string base = whole.substr(0, separator);
    const std::string endpoint = separator != std::string::npos ? whole.substr(separator + 1) : std::string();

    number = 0;
    if (endpoint.find('{') != std::string::npos) {
        // Without the general key nothing is written and the endpoint takes number 0.
        if (generalKey != nullptr)
            number = NumberDeviceEndpoint(generalKey, endpoint);
    } else if (!endpoint.empty() && std::isdigit(static_cast<unsigned char>(endpoint[0]))) {
        number = static_cast<uint32_t>(std::strtoul(endpoint.c_str(), nullptr, 10));
    }
    if (number == 0)
        std::snprintf(channelName, sizeof(channelName), "%s", base.c_str());
    else
        std::snprintf(channelName, sizeof(channelName), "%s;%u", base.c_str(), number);
}

CMyAPO::CMyAPO(uint32_t kind) : m_kind(kind), m_watch(std::make_shared<WatchState>())
{
    if (const KindLayout* layout = FindLayout(kind)) {
        m_generalKeyPath = layout->generalKey;
        m_defaultPresetsKeyPath = layout->defaultPresetsKey;
        // Opened, never created: the effect's installation makes it.
        m_general.Open(m_generalKeyPath.c_str(), false);
    }
}

CMyAPO::~CMyAPO()
{
    // The notification window's messages use the client's members: none may be under way on the
    // window's thread while they go.
    Detach();
    Stop();
    m_defaultPresets.Clear();
    ClearPresetCache();
    m_general.Close();
    m_live.Close();
    m_channel.Close();
    // The hidden window's class goes with the window base.
}

bool CMyAPO::Initialize(const char* name, uint32_t flags, const char* customChannelName)
{
    const std::string whole = name != nullptr ? name : "";
    m_customChannelName = customChannelName != nullptr ? customChannelName : "";
    const size_t separator = whole.find(';');
    m_kindName = whole.substr(0, separator);
    m_endpointText = separator != std::string::npos ? whole.substr(separator + 1) : std::string();
    m_flags = flags;

    const KindLayout* layout = FindLayout(m_kind);
    std::string base;
    if (m_kind == kKindCustom)
        base = m_customChannelName;
    else if (layout != nullptr)
        base = layout->channelBase;
    char channelName[kKeyPathCapacity] = "";
    uint32_t number = 0;
    ResolveEndpointNumber(m_general.Key(), (base + ";" + m_endpointText).c_str(), channelName, number);
    m_channelName = channelName;

    m_endpointKeyPath.clear();
    m_userPresetsKeyPath.clear();
    m_modeKeyFormat.clear();
    char path[kKeyPathCapacity];
    if (GetEndpointKeyPath(m_kind, number, path)) {
        m_endpointKeyPath = path;
        if (GetUserPresetsKeyPath(m_kind, number, path)) {
            m_userPresetsKeyPath = path;
            m_modeKeyFormat = m_userPresetsKeyPath + "\\Mode %d,%d,%u";
        }
    } else if (layout != nullptr) {
        // The capture kinds keep their live settings in the general key.
        m_endpointKeyPath = m_generalKeyPath;
    }

    m_live.Close();
    if (!m_endpointKeyPath.empty())
        m_live.Open(m_endpointKeyPath.c_str(), true);
    ReadActiveModes();
    return OpenChannel();
}
