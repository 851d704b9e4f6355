// The client behind every control-API handle: one system effect (one effect kind) on one audio
// endpoint. It keeps the effect's settings where the effect reads them, in registry keys under
// HKEY_LOCAL_MACHINE numbered by the endpoint's entry in the effect's list of endpoint
// identifiers; pushes live changes over the shared-memory channel; and tells the other clients of
// its kind through two machine-wide change events, which a hidden window and two watcher threads
// turn into callbacks on the registering thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "GenericWindow.h"
#include "Handles.h"
#include "InterProcessComm.h"
#include "OxilAudioPresetSet.h"
#include "OxilAudioRegistryPreset.h"
#include "RegistryParamSnapshot.h"
#include "VorlaOxilAudioGeneric.h"

// Registry paths and the channel name hold at most 259 characters.
constexpr size_t kKeyPathCapacity = MAX_PATH;

// The endpoint key and the user-presets key of kinds 0, 2 and 4 for an endpoint number; other
// kinds leave the buffer untouched and answer false.
bool GetEndpointKeyPath(uint32_t kind, uint32_t number, char (&path)[kKeyPathCapacity]);
bool GetUserPresetsKeyPath(uint32_t kind, uint32_t number, char (&path)[kKeyPathCapacity]);
// At most 260 bytes of the value, up to its first terminator, whatever its type; empty when missing.
std::string ReadRegStringValue(HKEY key, const char* name);
// REG_SZ with its terminator.
bool WriteRegStringValue(HKEY key, const char* name, const char* text);
// The whole file; false for a null or empty path, a file that cannot be opened for binary reading,
// an empty file or a read that does not complete.
bool ReadFileToBuffer(const char* path, std::vector<uint8_t>& bytes);
// text: a channel base name, ';' and an endpoint text. An endpoint identifier ('{' in it) gets
// its place in the "EndpointID%u" list of the general key (a stale identifier's place is taken
// over); a number is taken as it stands; anything else is 0. The channel name is the base name,
// followed by ";%u" for a number other than 0.
void ResolveEndpointNumber(HKEY generalKey, const char* text, char (&channelName)[kKeyPathCapacity],
                           uint32_t& number);

class CMyAPO : public CVorlaOxilAudioGeneric, public CGenericWindow
{
public:
    // Posted by the watchers to the hidden window.
    static constexpr UINT kPresetChangeMessage = 0x4BE;
    static constexpr UINT kParameterChangeMessage = 0x4BF;
    static constexpr DWORD kWatcherEndTimeoutMs = 2000;
    static constexpr uint32_t kExclusiveFlag = 1;
    // A chunk larger than one message can carry is stored but not sent.
    static constexpr uint32_t kMaxSentChunk = 4080;
    static constexpr uint32_t kMaxListEntriesPerMessage = 255;
    static constexpr uint32_t kBypassParameter = 1;
    // The effect's parameter identifiers that the live settings put into force: render, then capture.
    struct IdentifierRange
    {
        uint32_t first;
        uint32_t last;
    };
    static constexpr IdentifierRange kLiveIdentifierRanges[] = {{0, 434}, {1000, 1254}};

    explicit CMyAPO(uint32_t kind);
    ~CMyAPO() override;

    bool Initialize(const char* name, uint32_t flags, const char* customChannelName) override;
    bool Uninitialize() override;
    bool SetParameter(uint32_t id, double value) override;
    bool GetParameter(uint32_t id, double* value) override;
    bool GetParametersArray(const uint32_t* ids, double* values, uint32_t count) override;
    bool SetParametersArray(const uint32_t* ids, const double* values, uint32_t count) override;
    bool SetChunk(uint32_t id, const void* bytes, uint32_t size) override;
    bool GetChunk(uint32_t id, void* bytes, uint32_t* size) override;
    bool RegisterChangeNotification(uint32_t unused, VorlaFXParameterCallback callback, void* context) override;
    bool IsConnectionActive() override;
    bool CreatePluginWindow(HWND parent, const RECT* rect, uint32_t value, uintptr_t first,
                            uintptr_t second) override;
    bool SetProperty(uint32_t id, const void* bytes, uint32_t size) override;
    bool GetProperty(uint32_t id, void* bytes, uint32_t capacity, uint32_t* size) override;
    bool SetBypassMode(bool on) override;
    bool Preset_RegisterChangeNotification(VorlaFXPresetCallback callback, void* context) override;
    // A live write that the effect did not take leaves it out of step with the live settings. The
    // first call after a wait (1 s, doubled after each try that fails, at most 8 s) that finds the
    // channel connected sends the chunks it missed and every live value, identifier 1 last.
    bool ResyncLiveSettings() override;

    // Output and sound modes and mode presets. A negative mode means the active one; in
    // Preset_SetActive -1 asks for the active output and the sound mode last chosen on it, and -2
    // stores "none".
    bool Preset_SetActive(int outputMode, int soundMode) override;
    bool Preset_GetActive(int* outputMode, int* soundMode) override;
    bool Preset_SetParameter(uint32_t id, double value, int outputMode, int soundMode) override;
    bool Preset_GetParameter(uint32_t id, double* value, int outputMode, int soundMode) override;
    bool Preset_RevertToDefault(int outputMode, int soundMode) override;
    bool Preset_SetType(int outputMode, int soundMode, uint32_t mask) override;
    bool Preset_GetType(int outputMode, int soundMode, uint32_t* mask) override;
    bool Preset_SetProperty(uint32_t id, const void* bytes, uint32_t size, int outputMode, int soundMode) override;
    bool Preset_GetProperty(uint32_t id, void* bytes, uint32_t capacity, uint32_t* size, int outputMode,
                            int soundMode) override;

    // The default preset set: names, counts, default values and the registration of images.
    bool Preset_GetDefaultParameter(uint32_t id, double* value, int outputMode, int soundMode) override;
    bool Preset_GetDefaultType(int outputMode, int soundMode, uint32_t* mask) override;
    bool Preset_GetName(void* unused, char* buffer, int32_t size, int outputMode, int soundMode,
                        uint32_t mask) override;
    bool Preset_GetNameW(wchar_t* buffer, int32_t size, int outputMode, int soundMode, uint32_t mask) override;
    bool Preset_GetOutputName(char* buffer, int32_t size, int outputMode) override;
    bool Preset_GetCount(int* outputCount, int* soundCount) override;
    bool Preset_RegisterMem(const void* image, uint32_t size, const char* name) override;
    bool Preset_RegisterFile(const char* path, const char* name) override;

    // The hidden window's messages call the callbacks on the thread that owns it.
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The live writes: registry first, so that the effect finds the value when it next reads its
    // key, then the channel. They answer whether the effect took every message.
    bool SendParameter(uint32_t id, double value);
    bool SendParameters(const uint32_t* ids, const double* values, uint32_t count, bool notify);
    // Creates the change events when missing, then opens the channel unless it is connected.
    bool OpenChannel();
    // Ends the notifications and empties the mode-preset cache; safe to run twice.
    void Stop();
    // The window the watchers post to; null once the hidden window is gone.
    HWND WatchedWindow() const { return m_watch->window.load(); }
    // "ActiveOutputMode" and "ActiveSoundMode" of the endpoint key; a missing value leaves its mode.
    void ReadActiveModes();
    // One of the two: a REG_DWORD of -2 or 0 and above, else mode 0; a missing value leaves the
    // mode as it is.
    void ReadActiveMode(const char* name, int32_t& mode);
    void ClearPresetCache();
    // The mode preset of a pair from the cache, else opened (created with create) with the pair's
    // base preset as its default; none for negative modes and kinds without mode keys.
    COxilAudioRegistryPreset* GetModePreset(int outputMode, int soundMode, bool create);
    // Puts the active pair's mode preset, refined by its switched-on sub-presets, into force.
    bool ApplyActivePreset(const COxilAudioPreset* basePreset, COxilAudioRegistryPreset* modePreset);
    // Sends only the identifiers 0-434 and 1000-1254 whose live values differ, then stores chunk 0.
    bool CopyPresetToLive(const COxilAudioRegistryPreset& modePreset, const COxilAudioPreset& overridePreset);
    // Writes the preset's parameters (but those the override holds) and non-empty chunks into the
    // target; into the live settings only the changed parameters, sent to the effect.
    bool StorePreset(const COxilAudioPreset* preset, COxilAudioRegistryPreset* target,
                     const COxilAudioPreset* overridePreset);
    // Fills the default preset set from the "DefaultPreset..." values when it offers nothing.
    void LoadDefaultPresets();
    const COxilAudioPreset* FindDefaultPreset(int outputMode, int soundMode, uint32_t mask);
    COxilAudioRegistryPreset& LiveSettings() { return m_live; }
    int NotifyPresetChange();
    int NotifyParameterChange();

    uint32_t Kind() const { return m_kind; }
    const std::string& ChannelName() const { return m_channelName; }
    const std::string& EndpointKeyPath() const { return m_endpointKeyPath; }
    const std::string& UserPresetsKeyPath() const { return m_userPresetsKeyPath; }
    const std::string& ModeKeyFormat() const { return m_modeKeyFormat; }
    int ActiveOutputMode() const { return m_activeOutputMode; }
    int ActiveSoundMode() const { return m_activeSoundMode; }

private:
    // What a watcher thread reads, shared with it, so that a watcher left to end by itself never
    // reads a client that is gone.
    struct WatchState
    {
        std::atomic<uint32_t> stop{0};
        std::atomic<HWND> window{nullptr};
    };
    struct Watcher;

    static void SignalEvent(const UniqueHandle& event);
    static bool WriteProperty(COxilAudioRegistryPreset& key, uint32_t id, const void* bytes, uint32_t size);
    static bool ReadProperty(const COxilAudioRegistryPreset& key, uint32_t id, void* bytes, uint32_t capacity,
                             uint32_t* size);
    // GetParameter on values read before.
    bool GetLiveParameter(const CRegistryParamSnapshot& live, uint32_t id, double& value) const;
    void ResolveModes(int& outputMode, int& soundMode) const;
    bool IsActivePair(int outputMode, int soundMode) const;
    // The sound mode of a preset that is the default of its output: remembered for the output,
    // and active at once when the output is.
    void AdoptDefaultSoundMode(int outputMode, int soundMode);
    // The values of the pair's switched-on sub-presets, merged by their priorities.
    COxilAudioPreset SwitchedOnSubPresets(int outputMode, int soundMode);
    // Cached mode presets take the base presets of the set loaded now.
    void RelinkModePresets();
    static uint64_t ModePresetKey(int outputMode, int soundMode);
    // False while another client uses the channel exclusively.
    bool MayWriteLive();
    // A live write that did not reach the effect: the settings are sent again later.
    void NoteUndelivered();
    bool EnsureNotificationWindow();
    UniqueHandle StartWatcher(const UniqueHandle& event, LPTHREAD_START_ROUTINE procedure);
    // Runs on a watcher thread of its own.
    static DWORD WINAPI PresetChangeWatcher(void* watcher);
    // Runs on a watcher thread of its own.
    static DWORD WINAPI ParameterChangeWatcher(void* watcher);
    // Run on a watcher thread: wait for the event and post the message until told to stop;
    // answer the last wait result. The two loops share one body.
    static DWORD PresetChangeWatcherLoop(Watcher& watcher);
    static DWORD ParameterChangeWatcherLoop(Watcher& watcher);
    static DWORD ChangeWatcherLoop(Watcher& watcher, UINT message);
    // Runs on a watcher thread: initialises COM for it and runs the loop.
    static DWORD RunWatcher(void* watcher, DWORD (*loop)(Watcher&));

    CInterProcessComm m_channel;
    COxilAudioRegistryPreset m_live;     // the endpoint key, without default preset
    COxilAudioRegistryPreset m_general;  // the effect's general key, for endpoint numbering
    std::string m_kindName;
    std::string m_endpointText;
    std::string m_customChannelName;
    std::string m_channelName;
    uint32_t m_kind;
    uint32_t m_flags = 0;
    std::shared_ptr<WatchState> m_watch;  // holds the stop flag
    std::string m_generalKeyPath;
    std::string m_endpointKeyPath;
    std::string m_defaultPresetsKeyPath;
    std::string m_modeKeyFormat;  // the user-presets key path and "\\Mode %d,%d,%u"
    std::string m_userPresetsKeyPath;
    double m_savedBypass = 0.0;
    uint32_t m_bypass = 0;
    COxilAudioPresetSet m_defaultPresets;
    int32_t m_activeOutputMode = 0;
    int32_t m_activeSoundMode = 0;
    UniqueHandle m_presetEvent;
    UniqueHandle m_presetThread;
    VorlaFXPresetCallback m_presetCallback = nullptr;
    void* m_presetContext = nullptr;
    UniqueHandle m_parameterEvent;
    UniqueHandle m_parameterThread;
    VorlaFXParameterCallback m_parameterCallback = nullptr;
    void* m_parameterContext = nullptr;
    bool m_outOfStep = false;    // the effect may hold other values than the live settings
    DWORD m_resyncDue = 0;       // GetTickCount from which the settings may be sent again
    DWORD m_resyncWaitMs = 0;
    std::set<uint32_t> m_unsentChunks;
    // Key: the output mode above the sound mode, whole, so that no two pairs share a mode key.
    std::unordered_map<uint64_t, std::unique_ptr<COxilAudioRegistryPreset>> m_modePresets;
};
