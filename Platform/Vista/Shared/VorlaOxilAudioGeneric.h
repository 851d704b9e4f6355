// The control API: the only road from the rest of the library to the system effect. VorlaFX_Initialize
// makes a client for one effect kind and one audio endpoint and hands it out as an opaque handle;
// every other VorlaFX_ function forwards to one operation of CVorlaOxilAudioGeneric behind the
// handle and answers 1 or 0. Each call and its result are traced (levels 2 and 4). The functions are
// internal to the library: none is exported.
#pragma once

#include <windows.h>

#include <cstdint>

// Called with identifier 0 and value 0.0: something changed.
using VorlaFXParameterCallback = void (*)(uint32_t id, double value, void* context);
// Called with the active output mode and sound mode.
using VorlaFXPresetCallback = void (*)(int outputMode, int soundMode, void* context);

// The effect kinds that VorlaFX_Initialize chooses by name.
enum : uint32_t {
    kKindRender = 0,
    kKindCapture = 1,
    kKindVolumeRender = 2,
    kKindVolumeCapture = 3,
    kKindVoiceCapture = 4,
    kKindCustom = 10,
};

// The client behind a handle. Every operation but the destructor answers false unless a client
// overrides it. Output and sound modes below 0 mean the active ones.
class CVorlaOxilAudioGeneric
{
public:
    virtual ~CVorlaOxilAudioGeneric() = default;
    // flags bit 0: use the channel exclusively. customChannelName names the channel of kind 10.
    virtual bool Initialize(const char* name, uint32_t flags, const char* customChannelName);
    virtual bool Uninitialize();
    virtual bool SetParameter(uint32_t id, double value);
    virtual bool GetParameter(uint32_t id, double* value);
    virtual bool GetParametersArray(const uint32_t* ids, double* values, uint32_t count);
    virtual bool SetParametersArray(const uint32_t* ids, const double* values, uint32_t count);
    virtual bool SetChunk(uint32_t id, const void* bytes, uint32_t size);
    // size: in the capacity of bytes, out the chunk's size.
    virtual bool GetChunk(uint32_t id, void* bytes, uint32_t* size);
    virtual bool RegisterChangeNotification(uint32_t unused, VorlaFXParameterCallback callback, void* context);
    virtual bool IsConnectionActive();
    virtual bool CreatePluginWindow(HWND parent, const RECT* rect, uint32_t value, uintptr_t first,
                                    uintptr_t second);
    virtual bool DetachPluginWindow(HWND window, int32_t value);
    virtual bool VendorSpecific(int32_t first, int32_t second, void* data, int32_t third);
    virtual bool SetProperty(uint32_t id, const void* bytes, uint32_t size);
    virtual bool GetProperty(uint32_t id, void* bytes, uint32_t capacity, uint32_t* size);
    virtual bool SetBypassMode(bool on);
    virtual bool Preset_SetActive(int outputMode, int soundMode);
    virtual bool Preset_GetActive(int* outputMode, int* soundMode);
    virtual bool Preset_SetParameter(uint32_t id, double value, int outputMode, int soundMode);
    virtual bool Preset_GetParameter(uint32_t id, double* value, int outputMode, int soundMode);
    virtual bool Preset_GetDefaultParameter(uint32_t id, double* value, int outputMode, int soundMode);
    virtual bool Preset_RegisterMem(const void* image, uint32_t size, const char* name);
    virtual bool Preset_RegisterFile(const char* path, const char* name);
    virtual bool Preset_RevertToDefault(int outputMode, int soundMode);
    virtual bool Preset_RegisterChangeNotification(VorlaFXPresetCallback callback, void* context);
    virtual bool Preset_SetType(int outputMode, int soundMode, uint32_t mask);
    virtual bool Preset_GetType(int outputMode, int soundMode, uint32_t* mask);
    virtual bool Preset_GetDefaultType(int outputMode, int soundMode, uint32_t* mask);
    virtual bool Preset_GetName(void* unused, char* buffer, int32_t size, int outputMode, int soundMode,
                                uint32_t mask);
    virtual bool Preset_SetProperty(uint32_t id, const void* bytes, uint32_t size, int outputMode, int soundMode);
    virtual bool Preset_GetProperty(uint32_t id, void* bytes, uint32_t capacity, uint32_t* size, int outputMode,
                                    int soundMode);
    virtual bool Preset_GetCount(int* outputCount, int* soundCount);
    virtual bool Preset_GetNameW(wchar_t* buffer, int32_t size, int outputMode, int soundMode, uint32_t mask);
    virtual bool Preset_GetOutputName(char* buffer, int32_t size, int outputMode);
    // After a live write that the running effect did not take: sends it the live settings again
    // once the channel answers. True when the effect is known to hold them.
    virtual bool ResyncLiveSettings();

protected:
    CVorlaOxilAudioGeneric() = default;
};

// Null means "no client". The caller owns the client until VorlaFX_Uninitialize.
using VORLAFX = CVorlaOxilAudioGeneric*;

// name: the kind's name (compared without regard to case; none means the render effect), then ';'
// and the endpoint identifier or number. Null for a name of no kind. The answer does not depend on
// whether the client reached its channel: later writes try again.
VORLAFX VorlaFX_Initialize(const char* name);
int VorlaFX_Uninitialize(VORLAFX handle);
int VorlaFX_SetParameter(VORLAFX handle, uint32_t id, double value);
int VorlaFX_GetParameter(VORLAFX handle, uint32_t id, double* value);
int VorlaFX_SetParametersArray(VORLAFX handle, const uint32_t* ids, const double* values, uint32_t count);
int VorlaFX_GetParametersArray(VORLAFX handle, const uint32_t* ids, double* values, uint32_t count);
int VorlaFX_SetChunk(VORLAFX handle, uint32_t id, const void* bytes, uint32_t size);
int VorlaFX_GetChunk(VORLAFX handle, uint32_t id, void* bytes, uint32_t* size);
int VorlaFX_RegisterChangeNotification(VORLAFX handle, uint32_t unused, VorlaFXParameterCallback callback,
                                       void* context);
int VorlaFX_IsConnectionActive(VORLAFX handle);
int VorlaFX_CreatePluginWindow(VORLAFX handle, HWND parent, const RECT* rect, uint32_t value, uintptr_t first,
                               uintptr_t second);
int VorlaFX_DetachPluginWindow(VORLAFX handle, HWND window, int32_t value);
int VorlaFX_VendorSpecific(VORLAFX handle, int32_t first, int32_t second, void* data, int32_t third);
int VorlaFX_SetProperty(VORLAFX handle, uint32_t id, const void* bytes, uint32_t size);
int VorlaFX_GetProperty(VORLAFX handle, uint32_t id, void* bytes, uint32_t capacity, uint32_t* returnedSize);
int VorlaFX_SetBypassMode(VORLAFX handle, bool on);
int VorlaFX_Preset_SetActive(VORLAFX handle, int outputMode, int soundMode);
int VorlaFX_Preset_GetActive(VORLAFX handle, int* outputMode, int* soundMode);
// The active output and sound mode.
int VorlaFX_Preset_SetParameter(VORLAFX handle, uint32_t id, double value);
int VorlaFX_Preset_GetParameter(VORLAFX handle, uint32_t id, double* value, int outputMode, int soundMode);
// The active output and sound mode.
int VorlaFX_Preset_GetDefaultParameter(VORLAFX handle, uint32_t id, double* value);
int VorlaFX_Preset_SaveDefault(VORLAFX handle, const char* path);
int VorlaFX_Preset_SaveDefault2(VORLAFX handle, const void* image, uint32_t size);
// unused is only traced.
int VorlaFX_Preset_RegisterFile(VORLAFX handle, const char* path, const char* name, uint32_t unused);
int VorlaFX_Preset_RegisterMem(VORLAFX handle, const void* image, uint32_t size, const char* name, uint32_t unused);
// The active output and sound mode.
int VorlaFX_Preset_RevertToDefault(VORLAFX handle);
int VorlaFX_Preset_RegisterChangeNotification(VORLAFX handle, VorlaFXPresetCallback callback, void* context);
int VorlaFX_Preset_SetType(VORLAFX handle, int outputMode, int soundMode, uint32_t mask);
int VorlaFX_Preset_GetType(VORLAFX handle, int outputMode, int soundMode, uint32_t* mask);
int VorlaFX_Preset_GetDefaultType(VORLAFX handle, int outputMode, int soundMode, uint32_t* mask);
// buffer must hold kPresetNameCapacity characters; the name of the base preset.
constexpr int32_t kPresetNameCapacity = 200;
int VorlaFX_Preset_GetName(VORLAFX handle, char* buffer, int outputMode, int soundMode);
int VorlaFX_Preset_SetProperty(VORLAFX handle, uint32_t id, const void* bytes, uint32_t size, int outputMode,
                               int soundMode);
int VorlaFX_Preset_GetProperty(VORLAFX handle, uint32_t id, void* bytes, uint32_t capacity, uint32_t* returnedSize,
                               int outputMode, int soundMode);
// Only the output-mode count.
int VorlaFX_Preset_GetCount(VORLAFX handle, int* outputCount);
int VorlaFX_Preset_GetNameW(VORLAFX handle, wchar_t* buffer, int32_t size, int outputMode, int soundMode,
                            uint32_t mask);
int VorlaFX_Preset_GetOutputName(VORLAFX handle, char* buffer, int32_t size, int outputMode);
// Called at every idle step, so it traces nothing itself: the client traces the sends it makes.
int VorlaFX_ResyncLiveSettings(VORLAFX handle);
