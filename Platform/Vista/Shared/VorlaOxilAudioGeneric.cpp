/*
 * Exposes a flat function interface over a C++ client object. VorlaFX_Initialize creates a CMyAPO
 * and hands it out as the handle, the functions after it forward to the handle's methods, and
 * VorlaFX_Uninitialize deletes it. Apart from VorlaFX_ResyncLiveSettings, the forwarders trace the
 * call, make it, trace the answer and return the client's bool as an int. A null handle gives 0
 * without reaching a client. Output pointers are tested before the trace reads through them. The
 * base class methods at the top answer false, so an operation that the client lacks looks like a
 * failed one.
 */
#include "VorlaOxilAudioGeneric.h"

#include <cstring>
#include <new>

#include "DebugTrace.h"
#include "MyAPO.h"

// Every operation a client does not override does nothing and answers false.
bool CVorlaOxilAudioGeneric::Initialize(const char*, uint32_t, const char*) { return false; }
bool CVorlaOxilAudioGeneric::Uninitialize() { return false; }
bool CVorlaOxilAudioGeneric::SetParameter(uint32_t, double) { return false; }
bool CVorlaOxilAudioGeneric::GetParameter(uint32_t, double*) { return false; }
bool CVorlaOxilAudioGeneric::GetParametersArray(const uint32_t*, double*, uint32_t) { return false; }
bool CVorlaOxilAudioGeneric::SetParametersArray(const uint32_t*, const double*, uint32_t) { return false; }
bool CVorlaOxilAudioGeneric::SetChunk(uint32_t, const void*, uint32_t) { return false; }
bool CVorlaOxilAudioGeneric::GetChunk(uint32_t, void*, uint32_t*) { return false; }
bool CVorlaOxilAudioGeneric::RegisterChangeNotification(uint32_t, VorlaFXParameterCallback, void*) { return false; }
bool CVorlaOxilAudioGeneric::IsConnectionActive() { return false; }
bool CVorlaOxilAudioGeneric::CreatePluginWindow(HWND, const RECT*, uint32_t, uintptr_t, uintptr_t) { return false; }
bool CVorlaOxilAudioGeneric::DetachPluginWindow(HWND, int32_t) { return false; }
bool CVorlaOxilAudioGeneric::VendorSpecific(int32_t, int32_t, void*, int32_t) { return false; }
bool CVorlaOxilAudioGeneric::SetProperty(uint32_t, const void*, uint32_t) { return false; }
bool CVorlaOxilAudioGeneric::GetProperty(uint32_t, void*, uint32_t, uint32_t*) { return false; }
bool CVorlaOxilAudioGeneric::SetBypassMode(bool) { return false; }
bool CVorlaOxilAudioGeneric::Preset_SetActive(int, int) { return false; }
bool CVorlaOxilAudioGeneric::Preset_GetActive(int*, int*) { return false; }
bool CVorlaOxilAudioGeneric::Preset_SetParameter(uint32_t, double, int, int) { return false; }
bool CVorlaOxilAudioGeneric::Preset_GetParameter(uint32_t, double*, int, int) { return false; }
bool CVorlaOxilAudioGeneric::Preset_GetDefaultParameter(uint32_t, double*, int, int) { return false; }
bool CVorlaOxilAudioGeneric::Preset_RegisterMem(const void*, uint32_t, const char*) { return false; }
bool CVorlaOxilAudioGeneric::Preset_RegisterFile(const char*, const char*) { return false; }
bool CVorlaOxilAudioGeneric::Preset_RevertToDefault(int, int) { return false; }
bool CVorlaOxilAudioGeneric::Preset_RegisterChangeNotification(VorlaFXPresetCallback, void*) { return false; }
bool CVorlaOxilAudioGeneric::Preset_SetType(int, int, uint32_t) { return false; }
bool CVorlaOxilAudioGeneric::Preset_GetType(int, int, uint32_t*) { return false; }
bool CVorlaOxilAudioGeneric::Preset_GetDefaultType(int, int, uint32_t*) { return false; }
bool CVorlaOxilAudioGeneric::Preset_GetName(void*, char*, int32_t, int, int, uint32_t) { return false; }
bool CVorlaOxilAudioGeneric::Preset_SetProperty(uint32_t, const void*, uint32_t, int, int) { return false; }
bool CVorlaOxilAudioGeneric::Preset_GetProperty(uint32_t, void*, uint32_t, uint32_t*, int, int) { return false; }
bool CVorlaOxilAudioGeneric::Preset_GetCount(int*, int*) { return false; }
bool CVorlaOxilAudioGeneric::Preset_GetNameW(wchar_t*, int32_t, int, int, uint32_t) { return false; }
bool CVorlaOxilAudioGeneric::Preset_GetOutputName(char*, int32_t, int) { return false; }
bool CVorlaOxilAudioGeneric::ResyncLiveSettings() { return false; }

namespace {

// The name the traces give as their source file.
constexpr char kTraceSource[] = "VorlaOxilAudioGeneric";
// Call lines carry level 2 and answers level 4, so DebugTrace can treat the two apart.
constexpr int kCallLevel = 2;
constexpr int kResultLevel = 4;

// These are macros because __LINE__ and, in TRACE_PLAIN_RESULT, __func__ must expand inside the
// function that traces; in a helper function they would name the helper instead.
#define TRACE_CALL(...) DebugTrace(kTraceSource, __LINE__, kCallLevel, nullptr, __VA_ARGS__)
#define TRACE_RESULT(...) DebugTrace(kTraceSource, __LINE__, kResultLevel, nullptr, __VA_ARGS__)
// "VorlaFX_SetParameter(...)=1": the function's name and its answer.
#define TRACE_PLAIN_RESULT(result) TRACE_RESULT("%s(...)=%d", __func__, result)

// Handles and pointers are traced by their low 32 bits, as "0x%x" shows them.
template <class T>
unsigned Low32(T pointer)
{
    // The cast to uintptr_t accepts object and function pointers alike, and the second cast drops
    // the upper half in a 64-bit build: 0x7FF612345678 is traced as 0x12345678. The result serves
    // to match trace lines with each other, not to get the pointer back.
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer));
}

// Keeps null away from the "%s" of the traces, for which a null pointer is not a valid argument.
// Only the trace sees the substitute; the client still receives the null.
const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// One row of the table that FindKind searches: a name that callers may pass, and the kind that the
// CMyAPO is then built with.
struct KindName
{
    const char* name;
    uint32_t kind;
};

// FindKind compares whole names without regard to case, so the rows may stand in any order as long
// as no two names differ in case alone.
constexpr KindName kKindNames[] = {
    {"APORenderGFX", kKindRender},
    {"APOCaptureLFX", kKindCapture},
    {"APOVSDRenderGFX", kKindVolumeRender},
    {"APOVSDCaptureLFX", kKindVolumeCapture},
    {"APOOVCaptureLFX", kKindVoiceCapture},
    {"APOCustom", kKindCustom},
};

// The kind named by the text before the first ';'; no name is the render effect.
bool FindKind(const char* name, uint32_t& kind)
{
    // A null name and an empty one are valid input here, not errors, so
    // VorlaFX_Initialize(nullptr) still creates a client.
    if (name == nullptr || name[0] == '\0') {
        kind = kKindRender;
        return true;
    }
    // The text after the ';' plays no part in choosing the kind, but it is not lost:
    // VorlaFX_Initialize passes the whole name on to the client.
    const char* separator = std::strchr(name, ';');
    // For "APOCustom;x" the separator is at index 9, so length is 9 and the row "APOCustom"
    // matches. A name that begins with ';' has length 0 and matches no row.
    const size_t length = separator != nullptr ? static_cast<size_t>(separator - name) : std::strlen(name);
    for (const KindName& row : kKindNames) {
        // The lengths must agree as well: _strnicmp looks at the first length characters only, and
        // would by itself take "APO" for "APORenderGFX".
        if (std::strlen(row.name) == length && _strnicmp(row.name, name, length) == 0) {
            kind = row.kind;
            return true;
        }
    }
    // kind keeps the caller's value here, so the answer has to be tested; VorlaFX_Initialize
    // creates no client in this case.
    return false;
}

// The trace level of every kind comes from the render effect's general key.
void ReadTraceLevel()
{
    // Only VorlaFX_Initialize calls this function, so a changed "Debug" value is not picked up
    // here until the next client is asked for.
    UniqueKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vorla Audio\\OxilAudio\\General", 0,
                      KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_NOTIFY, key.put()) != ERROR_SUCCESS) {
        key.release();
        // Without the key the trace level stays as it was.
        return;
    }
    DWORD type = 0;
    DWORD level = 0;
    // Goes in as the room for the data and comes back as the length read. The checks on type and
    // size refuse text or a 4-byte REG_BINARY, for example, and the level then stays as it was.
    DWORD size = sizeof(level);
    if (RegQueryValueExA(key.get(), "Debug", nullptr, &type, reinterpret_cast<BYTE*>(&level), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof(level))
        SetDebugTraceLevel(static_cast<int>(level));
}

}  // namespace

// Returns a new client, or null when the name matches no kind or the object cannot be allocated.
// The caller owns the handle and gives it back through VorlaFX_Uninitialize.
VORLAFX VorlaFX_Initialize(const char* name)
{
    CMyAPO* client = nullptr;
    uint32_t kind = kKindRender;
    if (FindKind(name, kind))
        client = new (std::nothrow) CMyAPO(kind);
    // Has to come before the first trace, which would otherwise be judged by the level set
    // earlier. It also runs when no client was made, so the failed call is traced under the
    // current level too.
    ReadTraceLevel();
    // The number and the text after the name stand for the fixed second and third arguments of the
    // client's Initialize below. A handle shown as 0x0 means that no client was made.
    TRACE_CALL("VorlaFX_Initialize([vofx==0x%x] \"%s\", %u, \"%s\")", Low32(client), TextOrEmpty(name), 0u, "");
    // A client that did not reach its channel is handed out all the same: its writes try again.
    if (client != nullptr)
        client->Initialize(name, 0, nullptr);
    return client;
}

// Ends the client's life. The handle must not be used afterwards whatever the answer, because the
// object is deleted even when its Uninitialize answers false. A null handle is accepted and gives
// 0.
int VorlaFX_Uninitialize(VORLAFX handle)
{
    TRACE_CALL("VorlaFX_Uninitialize(0x%x)", Low32(handle));
    int result = 0;
    if (handle != nullptr) {
        result = handle->Uninitialize();
        delete handle;
    }
    TRACE_PLAIN_RESULT(result);
    return result;
}

// The plain forwarders below share this shape: the call is traced, then forwarded, or answered
// with 0 for a null handle, and the answer is traced and returned. The client's true becomes 1 and
// its false 0.
int VorlaFX_SetParameter(VORLAFX handle, uint32_t id, double value)
{
    // Comes before the handle is used, so the call is handed to the trace even if the client never
    // returns from it.
    TRACE_CALL("VorlaFX_SetParameter(0x%x, %u, %g)", Low32(handle), id, value);
    const int result = handle != nullptr ? handle->SetParameter(id, value) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

int VorlaFX_GetParameter(VORLAFX handle, uint32_t id, double* value)
{
    TRACE_CALL("VorlaFX_GetParameter(0x%x, %u, *)", Low32(handle), id);
    // This getter refuses a null output pointer itself. VorlaFX_Preset_GetParameter, by contrast,
    // passes it on and lets the client answer.
    if (handle == nullptr || value == nullptr) {
        TRACE_RESULT("%s", "VorlaFX_GetParameter(...)=0");
        return 0;
    }
    const int result = handle->GetParameter(id, value);
    TRACE_RESULT("VorlaFX_GetParameter(_, _, %g)=%d", *value, result);
    return result;
}

// One count covers both arrays. The pointers go to the client as given, and the trace shows the
// count but none of the identifiers or values.
int VorlaFX_SetParametersArray(VORLAFX handle, const uint32_t* ids, const double* values, uint32_t count)
{
    TRACE_CALL("VorlaFX_SetParametersArray(0x%x, *[...], *[...], %u)", Low32(handle), count);
    const int result = handle != nullptr ? handle->SetParametersArray(ids, values, count) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

// There is one answer for the whole array, and the values read do not appear in the trace;
// VorlaFX_GetParameter shows the value for a single identifier.
int VorlaFX_GetParametersArray(VORLAFX handle, const uint32_t* ids, double* values, uint32_t count)
{
    TRACE_CALL("VorlaFX_GetParametersArray(0x%x, *[...], *[...], %u)", Low32(handle), count);
    const int result = handle != nullptr ? handle->GetParametersArray(ids, values, count) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

// Of the chunk itself only the identifier and the size are traced, never the bytes.
int VorlaFX_SetChunk(VORLAFX handle, uint32_t id, const void* bytes, uint32_t size)
{
    TRACE_CALL("VorlaFX_SetChunk(0x%x, %u, *[], %u)", Low32(handle), id, size);
    const int result = handle != nullptr ? handle->SetChunk(id, bytes, size) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

int VorlaFX_GetChunk(VORLAFX handle, uint32_t id, void* bytes, uint32_t* size)
{
    TRACE_CALL("VorlaFX_GetChunk(0x%x, %u, *[], *)", Low32(handle), id);
    if (handle == nullptr) {
        TRACE_RESULT("%s", "VorlaFX_GetChunk(...)=0");
        return 0;
    }
    // A null size still goes to the client, which decides the answer. The test after the call only
    // chooses a trace text that does not read through the pointer.
    const int result = handle->GetChunk(id, bytes, size);
    if (size != nullptr)
        TRACE_RESULT("VorlaFX_GetChunk(_, _, _, %lu)=%d", static_cast<unsigned long>(*size), result);
    else
        TRACE_RESULT("VorlaFX_GetChunk(...)=%d, Input pointer (pnSize) is NULL", result);
    return result;
}

int VorlaFX_RegisterChangeNotification(VORLAFX handle, uint32_t unused, VorlaFXParameterCallback callback,
                                       void* context)
{
    TRACE_CALL("VorlaFX_RegisterChangeNotification(0x%x, %u, 0x%x, 0x%x)", Low32(handle), unused, Low32(callback),
               Low32(context));
    // Despite its name, unused is not dropped here: it reaches the client together with the
    // callback and the context.
    const int result = handle != nullptr ? handle->RegisterChangeNotification(unused, callback, context) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

// A 0 stands for a null handle as well as for a client that answers false; the handle in the
// call's trace line, 0x0 or not, tells the two apart.
int VorlaFX_IsConnectionActive(VORLAFX handle)
{
    TRACE_CALL("VorlaFX_IsConnectionActive(0x%x)", Low32(handle));
    const int result = handle != nullptr ? handle->IsConnectionActive() : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

int VorlaFX_CreatePluginWindow(VORLAFX handle, HWND parent, const RECT* rect, uint32_t value, uintptr_t first,
                               uintptr_t second)
{
    // This copy serves the trace alone, which needs four numbers even when rect is null. The
    // client gets the caller's pointer itself, null or not.
    const RECT shown = rect != nullptr ? *rect : RECT{0, 0, 0, 0};
    TRACE_CALL("VorlaFX_CreatePluginWindow(0x%x, 0x%x, {%d,%d,%d,%d}, %u, 0x%x, 0x%x)", Low32(handle),
               Low32(parent), static_cast<int>(shown.left), static_cast<int>(shown.top),
               static_cast<int>(shown.right), static_cast<int>(shown.bottom), value, static_cast<unsigned>(first),
               static_cast<unsigned>(second));
    // The trace cuts first and second to 32 bits, but the client receives them whole.
    const int result = handle != nullptr ? handle->CreatePluginWindow(parent, rect, value, first, second) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

int VorlaFX_DetachPluginWindow(VORLAFX handle, HWND window, int32_t value)
{
    TRACE_CALL("VorlaFX_DetachPluginWindow(0x%x, 0x%x, {%d}", Low32(handle), Low32(window), value);
    const int result = handle != nullptr ? handle->DetachPluginWindow(window, value) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

// This layer gives the three numbers and the pointer no meaning of its own; they pass to the
// client in the same order.
int VorlaFX_VendorSpecific(VORLAFX handle, int32_t first, int32_t second, void* data, int32_t third)
{
    TRACE_CALL("VorlaFX_VendorSpecific(0x%x, {%d, %d}, 0x%x, {%d}", Low32(handle), first, second, Low32(data), third);
    const int result = handle != nullptr ? handle->VendorSpecific(first, second, data, third) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

int VorlaFX_SetProperty(VORLAFX handle, uint32_t id, const void* bytes, uint32_t size)
{
    TRACE_CALL("VorlaFX_SetProperty(0x%x, %u, *, %u)", Low32(handle), id, size);
    const int result = handle != nullptr ? handle->SetProperty(id, bytes, size) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

int VorlaFX_GetProperty(VORLAFX handle, uint32_t id, void* bytes, uint32_t capacity, uint32_t* returnedSize)
{
    TRACE_CALL("VorlaFX_GetProperty(0x%x, %u, *, %u, *)", Low32(handle), id, capacity);
    if (handle == nullptr) {
        TRACE_RESULT("%s", "VorlaFX_GetProperty(...)=0");
        return 0;
    }
    // returnedSize is passed on even when it is null, as size is in VorlaFX_GetChunk; the test
    // that follows concerns the trace only.
    const int result = handle->GetProperty(id, bytes, capacity, returnedSize);
    if (returnedSize != nullptr)
        TRACE_RESULT("VorlaFX_GetProperty(_, _, _, _, %lu)=%d", static_cast<unsigned long>(*returnedSize), result);
    else
        TRACE_RESULT("VorlaFX_GetProperty(...)=%d, Input pointer (pnReturnSize) is NULL", result);
    return result;
}

int VorlaFX_SetBypassMode(VORLAFX handle, bool on)
{
    TRACE_CALL("VorlaFX_SetBypassMode(0x%x, %d)", Low32(handle), on ? 1 : 0);
    const int result = handle != nullptr ? handle->SetBypassMode(on) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

int VorlaFX_Preset_SetActive(VORLAFX handle, int outputMode, int soundMode)
{
    TRACE_CALL("VorlaFX_Preset_SetActive(0x%x, %d, %d)", Low32(handle), outputMode, soundMode);
    const int result = handle != nullptr ? handle->Preset_SetActive(outputMode, soundMode) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

int VorlaFX_Preset_GetActive(VORLAFX handle, int* outputMode, int* soundMode)
{
    TRACE_CALL("VorlaFX_Preset_GetActive(0x%x, *, *)", Low32(handle));
    if (handle == nullptr) {
        TRACE_RESULT("%s", "VorlaFX_Preset_GetActive(...)=0");
        return 0;
    }
    const int result = handle->Preset_GetActive(outputMode, soundMode);
    // Either output may be null on its own. With both given, two result lines are traced, one for
    // each mode; the plain line appears only when neither was given.
    if (outputMode != nullptr)
        TRACE_RESULT("VorlaFX_Preset_GetActive(_, %d, _)=%d", *outputMode, result);
    if (soundMode != nullptr)
        TRACE_RESULT("VorlaFX_Preset_GetActive(_, _, %d)=%d", *soundMode, result);
    if (outputMode == nullptr && soundMode == nullptr)
        TRACE_PLAIN_RESULT(result);
    return result;
}

// The caller cannot choose a preset here: both modes go to the client as -1.
// VorlaFX_Preset_GetParameter takes them from its caller, so reading back what was set here means
// passing -1 twice there.
int VorlaFX_Preset_SetParameter(VORLAFX handle, uint32_t id, double value)
{
    TRACE_CALL("VorlaFX_Preset_SetParameter(0x%x, %u, %g, %d, %d)", Low32(handle), id, value, -1, -1);
    const int result = handle != nullptr ? handle->Preset_SetParameter(id, value, -1, -1) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

int VorlaFX_Preset_GetParameter(VORLAFX handle, uint32_t id, double* value, int outputMode, int soundMode)
{
    TRACE_CALL("VorlaFX_Preset_GetParameter(0x%x, %u, *, %d, %d)", Low32(handle), id, outputMode, soundMode);
    if (handle == nullptr) {
        TRACE_RESULT("%s", "VorlaFX_Preset_GetParameter(...)=0");
        return 0;
    }
    // A null value is passed on here, and the client's answer is what the caller gets.
    const int result = handle->Preset_GetParameter(id, value, outputMode, soundMode);
    if (value != nullptr)
        TRACE_RESULT("VorlaFX_Preset_GetParameter(_, _, %g, _, _)=%d", *value, result);
    else
        TRACE_RESULT("VorlaFX_Preset_GetParameter(...)=%d, Input pointer (pdValue) is NULL", result);
    return result;
}

// Uses the same fixed pair of modes, -1 and -1, as VorlaFX_Preset_SetParameter, so both address
// the preset by the same arguments.
int VorlaFX_Preset_GetDefaultParameter(VORLAFX handle, uint32_t id, double* value)
{
    TRACE_CALL("VorlaFX_Preset_GetDefaultParameter(0x%x, %u, *, %d, %d)", Low32(handle), id, -1, -1);
    if (handle == nullptr) {
        TRACE_RESULT("%s", "VorlaFX_Preset_GetDefaultParameter(...)=0");
        return 0;
    }
    const int result = handle->Preset_GetDefaultParameter(id, value, -1, -1);
    if (value != nullptr)
        TRACE_RESULT("VorlaFX_Preset_GetDefaultParameter(_, _, %g, _, _)=%d", *value, result);
    else
        TRACE_RESULT("VorlaFX_Preset_GetDefaultParameter(...)=%d, Input pointer (pdValue) is NULL", result);
    return result;
}

int VorlaFX_Preset_SaveDefault(VORLAFX handle, const char* path)
{
    TRACE_CALL("VorlaFX_Preset_SaveDefault(0x%x, \"%s\")", Low32(handle), TextOrEmpty(path));
    // Makes the same client call as VorlaFX_Preset_RegisterFile, with a fixed name in place of the
    // caller's. This layer neither opens nor writes the file; it only passes the path on.
    const int result = handle != nullptr ? handle->Preset_RegisterFile(path, "") : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

int VorlaFX_Preset_SaveDefault2(VORLAFX handle, const void* image, uint32_t size)
{
    TRACE_CALL("VorlaFX_Preset_SaveDefault2(0x%x, *[], %u)", Low32(handle), size);
    // The counterpart of VorlaFX_Preset_SaveDefault for an image in memory: the same client call
    // as VorlaFX_Preset_RegisterMem, again with a fixed name.
    const int result = handle != nullptr ? handle->Preset_RegisterMem(image, size, "") : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

// Here unused reaches the trace only, since the client's method has no parameter for it.
int VorlaFX_Preset_RegisterFile(VORLAFX handle, const char* path, const char* name, uint32_t unused)
{
    TRACE_CALL("VorlaFX_Preset_RegisterFile(0x%x, \"%s\", \"%s\", %u)", Low32(handle), TextOrEmpty(path),
               TextOrEmpty(name), unused);
    const int result = handle != nullptr ? handle->Preset_RegisterFile(path, name) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

// As in VorlaFX_Preset_RegisterFile, unused ends in the trace. The client gets the caller's own
// image pointer, because no copy is made at this level.
int VorlaFX_Preset_RegisterMem(VORLAFX handle, const void* image, uint32_t size, const char* name, uint32_t unused)
{
    TRACE_CALL("VorlaFX_Preset_RegisterMem(0x%x, *[], %u, \"%s\", %u)", Low32(handle), size, TextOrEmpty(name),
               unused);
    const int result = handle != nullptr ? handle->Preset_RegisterMem(image, size, name) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

// Offers no choice of preset: both modes are fixed at -1, as in VorlaFX_Preset_SetParameter.
int VorlaFX_Preset_RevertToDefault(VORLAFX handle)
{
    TRACE_CALL("VorlaFX_Preset_RevertToDefault(0x%x, %d, %d)", Low32(handle), -1, -1);
    const int result = handle != nullptr ? handle->Preset_RevertToDefault(-1, -1) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

int VorlaFX_Preset_RegisterChangeNotification(VORLAFX handle, VorlaFXPresetCallback callback, void* context)
{
    TRACE_CALL("VorlaFX_Preset_RegisterChangeNotification(0x%x, 0x%x, 0x%x)", Low32(handle), Low32(callback),
               Low32(context));
    const int result = handle != nullptr ? handle->Preset_RegisterChangeNotification(callback, context) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

// The mask is traced in hexadecimal here, while the two functions that read a mask back trace it
// as a signed decimal: 0xFFFFFFFF shows up there as -1.
int VorlaFX_Preset_SetType(VORLAFX handle, int outputMode, int soundMode, uint32_t mask)
{
    TRACE_CALL("VorlaFX_Preset_SetType(0x%x, %d, %d, 0x%08x)", Low32(handle), outputMode, soundMode, mask);
    const int result = handle != nullptr ? handle->Preset_SetType(outputMode, soundMode, mask) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

int VorlaFX_Preset_GetType(VORLAFX handle, int outputMode, int soundMode, uint32_t* mask)
{
    TRACE_CALL("VorlaFX_Preset_GetType(0x%x, %d, %d, *)", Low32(handle), outputMode, soundMode);
    if (handle == nullptr) {
        TRACE_RESULT("%s", "VorlaFX_Preset_GetType(...)=0");
        return 0;
    }
    const int result = handle->Preset_GetType(outputMode, soundMode, mask);
    if (mask != nullptr)
        TRACE_RESULT("VorlaFX_Preset_GetType(_, _, _, %d)=%d", static_cast<int>(*mask), result);
    else
        TRACE_RESULT("VorlaFX_Preset_GetType(...)=%d, Input pointer (pnType) is NULL", result);
    return result;
}

int VorlaFX_Preset_GetDefaultType(VORLAFX handle, int outputMode, int soundMode, uint32_t* mask)
{
    TRACE_CALL("VorlaFX_Preset_GetDefaultType(0x%x, %d, %d, *)", Low32(handle), outputMode, soundMode);
    if (handle == nullptr) {
        TRACE_RESULT("%s", "VorlaFX_Preset_GetDefaultType(...)=0");
        return 0;
    }
    // A null mask goes to the client here too, and just the trace avoids reading it.
    const int result = handle->Preset_GetDefaultType(outputMode, soundMode, mask);
    if (mask != nullptr)
        TRACE_RESULT("VorlaFX_Preset_GetDefaultType(_, _, _, %d)=%d", static_cast<int>(*mask), result);
    else
        TRACE_RESULT("VorlaFX_Preset_GetDefaultType(...)=%d, Input pointer (pnType) is NULL", result);
    return result;
}

// There is no size parameter, so the buffer must have room for kPresetNameCapacity characters:
// that is the capacity the client is told, however large the caller's buffer is.
int VorlaFX_Preset_GetName(VORLAFX handle, char* buffer, int outputMode, int soundMode)
{
    TRACE_CALL("VorlaFX_Preset_GetName(0x%x, *, %d, %d, %d, 0x%08x)", Low32(handle), kPresetNameCapacity, outputMode,
               soundMode, 0u);
    if (handle == nullptr) {
        TRACE_RESULT("%s", "VorlaFX_Preset_GetName(...)=0");
        return 0;
    }
    // The client ignores the pointer in the first place; it gets the handle itself.
    const int result = handle->Preset_GetName(handle, buffer, kPresetNameCapacity, outputMode, soundMode, 0);
    // The buffer is shown only after a true answer, because "%s" needs terminated text and a
    // failed call need not have written any.
    TRACE_RESULT("VorlaFX_Preset_GetName(_, %s, _, _, _, _)=%d", result ? buffer : "", result);
    return result;
}

// Unlike VorlaFX_Preset_SetParameter, this function lets the caller name both modes, and they pass
// to the client unchanged.
int VorlaFX_Preset_SetProperty(VORLAFX handle, uint32_t id, const void* bytes, uint32_t size, int outputMode,
                               int soundMode)
{
    TRACE_CALL("VorlaFX_Preset_SetProperty(0x%x, %u, *, %u, %d, %d)", Low32(handle), id, size, outputMode, soundMode);
    const int result = handle != nullptr ? handle->Preset_SetProperty(id, bytes, size, outputMode, soundMode) : 0;
    TRACE_PLAIN_RESULT(result);
    return result;
}

int VorlaFX_Preset_GetProperty(VORLAFX handle, uint32_t id, void* bytes, uint32_t capacity, uint32_t* returnedSize,
                               int outputMode, int soundMode)
{
    TRACE_CALL("VorlaFX_Preset_GetProperty(0x%x, %u, *, %u, *, %d, %d)", Low32(handle), id, capacity, outputMode,
               soundMode);
    if (handle == nullptr) {
        TRACE_RESULT("%s", "VorlaFX_Preset_GetProperty(...)=0");
        return 0;
    }
    const int result = handle->Preset_GetProperty(id, bytes, capacity, returnedSize, outputMode, soundMode);
    if (returnedSize != nullptr)
        TRACE_RESULT("VorlaFX_Preset_GetProperty(_, _, _, _, %lu, _, _)=%d",
                     static_cast<unsigned long>(*returnedSize), result);
    else
        TRACE_RESULT("VorlaFX_Preset_GetProperty(...)=%d, Input pointer (pnReturnSize) is NULL", result);
    return result;
}

int VorlaFX_Preset_GetCount(VORLAFX handle, int* outputCount)
{
    // The trace marks two outputs because the client's method has two; a caller of this function
    // can ask for the first one only.
    TRACE_CALL("VorlaFX_Preset_GetCount(0x%x, *, *)", Low32(handle));
    if (handle == nullptr) {
        TRACE_RESULT("%s", "VorlaFX_Preset_GetCount(...)=0");
        return 0;
    }
    // The sound-mode count is not asked.
    const int result = handle->Preset_GetCount(outputCount, nullptr);
    if (outputCount != nullptr)
        TRACE_RESULT("VorlaFX_Preset_GetCount(_, %d, _)=%d", *outputCount, result);
    else
        TRACE_PLAIN_RESULT(result);
    return result;
}

int VorlaFX_Preset_GetNameW(VORLAFX handle, wchar_t* buffer, int32_t size, int outputMode, int soundMode,
                            uint32_t mask)
{
    TRACE_CALL("VorlaFX_Preset_GetNameW(0x%x, *, %d, %d, %d, %d)", Low32(handle), size, outputMode, soundMode,
               static_cast<int>(mask));
    if (handle == nullptr) {
        TRACE_RESULT("%s", "VorlaFX_Preset_GetNameW(...)=0");
        return 0;
    }
    // The size goes to the client as the caller gave it and plays no part in the conversion below,
    // which has a buffer of its own.
    const int result = handle->Preset_GetNameW(buffer, size, outputMode, soundMode, mask);
    if (buffer != nullptr) {
        // The trace line is narrow: the name goes in the thread's ANSI code page.
        char name[MAX_PATH] = "";
        // The -1 makes the conversion run up to and including the terminator. It answers 0 when,
        // for example, the converted name does not fit into the MAX_PATH bytes, and the trace then
        // shows no name while the caller's wide buffer keeps it. After a false answer the buffer
        // is not read at all.
        if (result && WideCharToMultiByte(CP_THREAD_ACP, 0, buffer, -1, name, sizeof(name), nullptr, nullptr) == 0)
            name[0] = '\0';
        // Keeps the text terminated for "%s" whichever way the lines above went.
        name[sizeof(name) - 1] = '\0';
        TRACE_RESULT("Preset_GetNameW(_, %s, _, _, _, _)=%d", name, result);
    } else {
        TRACE_PLAIN_RESULT(result);
    }
    return result;
}

int VorlaFX_Preset_GetOutputName(VORLAFX handle, char* buffer, int32_t size, int outputMode)
{
    TRACE_CALL("VorlaFX_Preset_GetOutputName(0x%x, *, %d, %d)", Low32(handle), size, outputMode);
    if (handle == nullptr) {
        TRACE_RESULT("%s", "VorlaFX_Preset_GetOutputName(...)=0");
        return 0;
    }
    const int result = handle->Preset_GetOutputName(buffer, size, outputMode);
    // The same rule as in VorlaFX_Preset_GetName: the text is read only after a true answer. Here
    // the buffer may also be null, which the plain result line covers.
    if (buffer != nullptr)
        TRACE_RESULT("VorlaFX_Preset_GetOutputName(_, %s, _, _)=%d", result ? buffer : "", result);
    else
        TRACE_PLAIN_RESULT(result);
    return result;
}

// The one forwarder without trace lines, so neither the call nor its answer shows up in the trace
// from here.
int VorlaFX_ResyncLiveSettings(VORLAFX handle)
{
    return handle != nullptr ? handle->ResyncLiveSettings() : 0;
}
