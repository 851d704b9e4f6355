// The control API's functions: which client operation each one calls with which arguments, what
// it answers, and the lines it traces; then VorlaFX_Initialize with the real client.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DebugOutputListener.h"
#include "DebugTrace.h"
#include "EffectKeysSupport.h"
#include "MyAPO.h"
#include "VorlaOxilAudioGeneric.h"

namespace {

using Lines = std::vector<std::string>;

// Formats a handle, data pointer or function pointer the way the trace lines show it, so that
// expected texts can be built from addresses known only at run time. Only the low 32 bits are
// kept. At most "0x", eight digits and the terminator are written, 11 characters in a buffer of
// 16.
template <class T>
std::string Hex(T pointer)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer)));
    return text;
}

// Every operation records how it was called and answers 1, writing recognisable out values.
class CRecordingClient : public CVorlaOxilAudioGeneric
{
public:
    // The optional flag lets a test see that the API function has deleted the client; without it
    // the destructor does nothing.
    explicit CRecordingClient(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~CRecordingClient() override
    {
        if (m_destroyed != nullptr)
            *m_destroyed = true;
    }

    // Holds only the latest operation, as each one overwrites it. A test that expects no call must
    // start from an empty string.
    std::string call;

    bool Uninitialize() override { return Record("Uninitialize()"); }
    bool SetParameter(uint32_t id, double value) override { return Record("SetParameter(%u,%g)", id, value); }
    bool GetParameter(uint32_t id, double* value) override
    {
        *value = 0.25;
        return Record("GetParameter(%u)", id);
    }
    // Only the first identifier is recorded and only the first value written, so this needs arrays
    // of at least one element.
    bool GetParametersArray(const uint32_t* ids, double* values, uint32_t count) override
    {
        values[0] = 0.25;
        return Record("GetParametersArray(%u,%u)", ids[0], count);
    }
    bool SetParametersArray(const uint32_t* ids, const double* values, uint32_t count) override
    {
        return Record("SetParametersArray(%u=%g,%u)", ids[0], values[0], count);
    }
    bool SetChunk(uint32_t id, const void* bytes, uint32_t size) override
    {
        // The first byte stands for the data and shows that the caller's pointer arrived: "bytes"
        // is recorded as b.
        return Record("SetChunk(%u,%c,%u)", id, *static_cast<const char*>(bytes), size);
    }
    bool GetChunk(uint32_t id, void*, uint32_t* size) override
    {
        // The size pointer may be null. The recorded text says whether it was, which proves that
        // the API function passes a null on instead of stopping there.
        if (size != nullptr)
            *size = 7;
        return Record("GetChunk(%u,%s)", id, size != nullptr ? "size" : "null");
    }
    bool RegisterChangeNotification(uint32_t value, VorlaFXParameterCallback callback, void* context) override
    {
        // The temporary strings live until the end of the full expression, so their characters are
        // still valid while the record is being formatted.
        return Record("RegisterChangeNotification(%u,%s,%s)", value, Hex(callback).c_str(), Hex(context).c_str());
    }
    bool IsConnectionActive() override { return Record("IsConnectionActive()"); }
    bool CreatePluginWindow(HWND parent, const RECT* rect, uint32_t value, uintptr_t first,
                            uintptr_t second) override
    {
        // The address of the rectangle is recorded, not its content. The content is checked
        // through the trace line, which prints the four numbers.
        return Record("CreatePluginWindow(%s,%s,%u,%u,%u)", Hex(parent).c_str(), Hex(rect).c_str(), value,
                      static_cast<unsigned>(first), static_cast<unsigned>(second));
    }
    bool DetachPluginWindow(HWND window, int32_t value) override
    {
        return Record("DetachPluginWindow(%s,%d)", Hex(window).c_str(), value);
    }
    bool VendorSpecific(int32_t first, int32_t second, void* data, int32_t third) override
    {
        return Record("VendorSpecific(%d,%d,%s,%d)", first, second, Hex(data).c_str(), third);
    }
    bool SetProperty(uint32_t id, const void*, uint32_t size) override { return Record("SetProperty(%u,%u)", id, size); }
    bool GetProperty(uint32_t id, void*, uint32_t capacity, uint32_t* size) override
    {
        if (size != nullptr)
            *size = 9;
        return Record("GetProperty(%u,%u)", id, capacity);
    }
    bool SetBypassMode(bool on) override { return Record("SetBypassMode(%d)", on ? 1 : 0); }
    bool Preset_SetActive(int output, int sound) override { return Record("Preset_SetActive(%d,%d)", output, sound); }
    bool Preset_GetActive(int* output, int* sound) override
    {
        if (output != nullptr)
            *output = 3;
        if (sound != nullptr)
            *sound = 4;
        return Record("Preset_GetActive(%s,%s)", output ? "out" : "null", sound ? "out" : "null");
    }
    bool Preset_SetParameter(uint32_t id, double value, int output, int sound) override
    {
        return Record("Preset_SetParameter(%u,%g,%d,%d)", id, value, output, sound);
    }
    bool Preset_GetParameter(uint32_t id, double* value, int output, int sound) override
    {
        if (value != nullptr)
            *value = 0.25;
        return Record("Preset_GetParameter(%u,%d,%d)", id, output, sound);
    }
    bool Preset_GetDefaultParameter(uint32_t id, double* value, int output, int sound) override
    {
        // Differs from the 0.25 that the other getters write, so a trace line tells which
        // operation delivered the value.
        if (value != nullptr)
            *value = 0.75;
        return Record("Preset_GetDefaultParameter(%u,%d,%d)", id, output, sound);
    }
    bool Preset_RegisterMem(const void*, uint32_t size, const char* name) override
    {
        // The name is put in quotes so that an empty one is visible in the record. The
        // save-default functions are expected to arrive here, or in the file variant, with exactly
        // such an empty name.
        return Record("Preset_RegisterMem(%u,\"%s\")", size, name);
    }
    bool Preset_RegisterFile(const char* path, const char* name) override
    {
        return Record("Preset_RegisterFile(%s,\"%s\")", path, name);
    }
    bool Preset_RevertToDefault(int output, int sound) override
    {
        return Record("Preset_RevertToDefault(%d,%d)", output, sound);
    }
    bool Preset_RegisterChangeNotification(VorlaFXPresetCallback callback, void* context) override
    {
        return Record("Preset_RegisterChangeNotification(%s,%s)", Hex(callback).c_str(), Hex(context).c_str());
    }
    bool Preset_SetType(int output, int sound, uint32_t mask) override
    {
        return Record("Preset_SetType(%d,%d,%u)", output, sound, mask);
    }
    bool Preset_GetType(int output, int sound, uint32_t* mask) override
    {
        if (mask != nullptr)
            *mask = 6;
        return Record("Preset_GetType(%d,%d)", output, sound);
    }
    bool Preset_GetDefaultType(int output, int sound, uint32_t* mask) override
    {
        // The default type is 5 where the current type is 6, so the two operations cannot be
        // mistaken for each other in the trace.
        if (mask != nullptr)
            *mask = 5;
        return Record("Preset_GetDefaultType(%d,%d)", output, sound);
    }
    bool Preset_GetName(void* unused, char* buffer, int32_t size, int output, int sound, uint32_t mask) override
    {
        std::snprintf(buffer, size, "Night");
        // The API function fills the first argument with the handle itself. The comparison turns
        // that into a fixed word, so the row needs no address.
        return Record("Preset_GetName(%s,%d,%d,%d,%u)", unused == this ? "self" : "other", size, output, sound, mask);
    }
    bool Preset_SetProperty(uint32_t id, const void*, uint32_t size, int output, int sound) override
    {
        return Record("Preset_SetProperty(%u,%u,%d,%d)", id, size, output, sound);
    }
    bool Preset_GetProperty(uint32_t id, void*, uint32_t capacity, uint32_t* size, int output, int sound) override
    {
        if (size != nullptr)
            *size = 9;
        return Record("Preset_GetProperty(%u,%u,%d,%d)", id, capacity, output, sound);
    }
    // The output count is written without a null check, so the caller must supply it. The sound
    // count is only looked at, to record whether it was asked for.
    bool Preset_GetCount(int* outputCount, int* soundCount) override
    {
        *outputCount = 5;
        return Record("Preset_GetCount(out,%s)", soundCount != nullptr ? "out" : "null");
    }
    bool Preset_GetNameW(wchar_t* buffer, int32_t size, int output, int sound, uint32_t mask) override
    {
        // wcsncpy adds no terminator when the text fills the buffer; the row's 32 places leave
        // plenty of room for "Wide".
        wcsncpy(buffer, L"Wide", size);
        return Record("Preset_GetNameW(%d,%d,%d,%u)", size, output, sound, mask);
    }
    bool Preset_GetOutputName(char* buffer, int32_t size, int output) override
    {
        std::snprintf(buffer, size, "Speakers");
        return Record("Preset_GetOutputName(%d,%d)", size, output);
    }

private:
    // Makes the compiler check the format against its arguments. The format is argument 2 and the
    // first value 3, because the implicit object pointer counts as argument 1. The function always
    // answers true, which the API turns into 1.
    bool Record(const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)))
    {
        // A longer text would be cut off at 255 characters, not written past the end.
        char text[256];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text, sizeof(text), format, arguments);
        va_end(arguments);
        call = text;
        return true;
    }

    bool* m_destroyed;
};

// The messages of trace lines of the control API's source; any other line stays whole, so that it
// shows in a failure.
Lines Messages(const Lines& lines)
{
    Lines messages;
    const std::string prefix = "{VorlaFX} VorlaOxilAudioGeneric(";
    for (const std::string& line : lines) {
        // The marker is 10 characters long, so the message starts at trace + 10. The length leaves
        // out everything before it, the marker and the final newline: size - trace - 11. For a
        // one-character message the line has trace + 12 characters, which gives 1.
        const size_t trace = line.find(") : trace ");
        // The order of the conditions matters: the last character is looked at only once the
        // marker is found, when the line cannot be empty.
        if (line.compare(0, prefix.size(), prefix) == 0 && trace != std::string::npos && line.back() == '\n')
            messages.push_back(line.substr(trace + 10, line.size() - trace - 11));
        else
            messages.push_back(line);
    }
    return messages;
}

// '@' stands for the handle.
std::string WithHandle(std::string text, VORLAFX handle)
{
    // Only the first mark is replaced, which is enough because a call line names the handle once.
    // Lines without the mark, such as the result lines, come back unchanged.
    const size_t at = text.find('@');
    if (at != std::string::npos)
        text.replace(at, 1, Hex(handle));
    return text;
}

// The two callbacks serve only as addresses to pass on and to print; the recording client never
// calls them.
void Callback(uint32_t, double, void*) {}
void PresetCallback(int, int, void*) {}

class ControlApiTest : public ::testing::Test
{
protected:
    // The trace level belongs to no test object and would outlast the test, so it is put back to
    // -1 each time.
    void TearDown() override { SetDebugTraceLevel(-1); }
};

TEST_F(ControlApiTest, EachFunctionForwardsToItsOperationAndTracesCallAndResult)
{
    const uint32_t ids[] = {20, 21};
    const double values[] = {0.5, 0.25};
    double outValues[2] = {};
    double value = 0;
    uint32_t size = 0;
    uint32_t mask = 0;
    int output = 0, sound = 0, count = 0;
    char bytes[64] = "bytes";
    char name[kPresetNameCapacity] = "";
    wchar_t wide[32] = L"";
    const RECT rect = {1, 2, 3, 4};
    // An invented handle value, like the context below it. Both are only passed on and printed as
    // numbers, so nothing has to exist behind them.
    const HWND window = reinterpret_cast<HWND>(0x1234);
    void* const context = reinterpret_cast<void*>(0xC0DE);

    // Each row calls one API function once, and the same call is then repeated with a null handle.
    // For that second run the call line also supplies the function's name, so it has to stay first
    // in the list.
    struct Row
    {
        std::function<int(VORLAFX)> call;
        std::string operation;  // as the client recorded it; empty: not called
        Lines lines;            // the call line first
    };
    // These addresses are fixed only at run time, so the expected texts are put together here.
    const std::string cb = Hex(&Callback), pcb = Hex(&PresetCallback), ctx = Hex(context), win = Hex(window);
    // Out values in the result lines, such as 0.25 or 7, can come only from the recording client,
    // so they prove that the value was read after the call. A null out pointer is usually named in
    // the result line; Preset_GetActive just leaves out that pointer's line. Arguments left out
    // show the defaults: -1, -1 for the modes, 200 and 0 for the size and mask of Preset_GetName.
    // The 9 given to the register functions appears in the trace but never reaches the client.
    const Row rows[] = {
        {[&](VORLAFX h) { return VorlaFX_SetParameter(h, 20, 0.5); }, "SetParameter(20,0.5)",
         {"VorlaFX_SetParameter(@, 20, 0.5)", "VorlaFX_SetParameter(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_GetParameter(h, 20, &value); }, "GetParameter(20)",
         {"VorlaFX_GetParameter(@, 20, *)", "VorlaFX_GetParameter(_, _, 0.25)=1"}},
        {[&](VORLAFX h) { return VorlaFX_SetParametersArray(h, ids, values, 2); }, "SetParametersArray(20=0.5,2)",
         {"VorlaFX_SetParametersArray(@, *[...], *[...], 2)", "VorlaFX_SetParametersArray(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_GetParametersArray(h, ids, outValues, 2); }, "GetParametersArray(20,2)",
         {"VorlaFX_GetParametersArray(@, *[...], *[...], 2)", "VorlaFX_GetParametersArray(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_SetChunk(h, 3, bytes, 5); }, "SetChunk(3,b,5)",
         {"VorlaFX_SetChunk(@, 3, *[], 5)", "VorlaFX_SetChunk(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_GetChunk(h, 3, bytes, &size); }, "GetChunk(3,size)",
         {"VorlaFX_GetChunk(@, 3, *[], *)", "VorlaFX_GetChunk(_, _, _, 7)=1"}},
        {[&](VORLAFX h) { return VorlaFX_GetChunk(h, 3, bytes, nullptr); }, "GetChunk(3,null)",
         {"VorlaFX_GetChunk(@, 3, *[], *)", "VorlaFX_GetChunk(...)=1, Input pointer (pnSize) is NULL"}},
        {[&](VORLAFX h) { return VorlaFX_RegisterChangeNotification(h, 7, &Callback, context); },
         "RegisterChangeNotification(7," + cb + "," + ctx + ")",
         {"VorlaFX_RegisterChangeNotification(@, 7, " + cb + ", " + ctx + ")",
          "VorlaFX_RegisterChangeNotification(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_IsConnectionActive(h); }, "IsConnectionActive()",
         {"VorlaFX_IsConnectionActive(@)", "VorlaFX_IsConnectionActive(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_CreatePluginWindow(h, window, &rect, 5, 6, 7); },
         "CreatePluginWindow(" + win + "," + Hex(&rect) + ",5,6,7)",
         {"VorlaFX_CreatePluginWindow(@, " + win + ", {1,2,3,4}, 5, 0x6, 0x7)", "VorlaFX_CreatePluginWindow(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_CreatePluginWindow(h, window, nullptr, 5, 6, 7); },
         "CreatePluginWindow(" + win + ",0x0,5,6,7)",
         {"VorlaFX_CreatePluginWindow(@, " + win + ", {0,0,0,0}, 5, 0x6, 0x7)", "VorlaFX_CreatePluginWindow(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_DetachPluginWindow(h, window, 3); }, "DetachPluginWindow(" + win + ",3)",
         {"VorlaFX_DetachPluginWindow(@, " + win + ", {3}", "VorlaFX_DetachPluginWindow(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_VendorSpecific(h, 1, 2, context, 3); }, "VendorSpecific(1,2," + ctx + ",3)",
         {"VorlaFX_VendorSpecific(@, {1, 2}, " + ctx + ", {3}", "VorlaFX_VendorSpecific(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_SetProperty(h, 4, bytes, 2); }, "SetProperty(4,2)",
         {"VorlaFX_SetProperty(@, 4, *, 2)", "VorlaFX_SetProperty(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_GetProperty(h, 4, bytes, 16, &size); }, "GetProperty(4,16)",
         {"VorlaFX_GetProperty(@, 4, *, 16, *)", "VorlaFX_GetProperty(_, _, _, _, 9)=1"}},
        {[&](VORLAFX h) { return VorlaFX_GetProperty(h, 4, bytes, 16, nullptr); }, "GetProperty(4,16)",
         {"VorlaFX_GetProperty(@, 4, *, 16, *)", "VorlaFX_GetProperty(...)=1, Input pointer (pnReturnSize) is NULL"}},
        {[&](VORLAFX h) { return VorlaFX_SetBypassMode(h, true); }, "SetBypassMode(1)",
         {"VorlaFX_SetBypassMode(@, 1)", "VorlaFX_SetBypassMode(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_SetActive(h, 1, 2); }, "Preset_SetActive(1,2)",
         {"VorlaFX_Preset_SetActive(@, 1, 2)", "VorlaFX_Preset_SetActive(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetActive(h, &output, &sound); }, "Preset_GetActive(out,out)",
         {"VorlaFX_Preset_GetActive(@, *, *)", "VorlaFX_Preset_GetActive(_, 3, _)=1",
          "VorlaFX_Preset_GetActive(_, _, 4)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetActive(h, nullptr, &sound); }, "Preset_GetActive(null,out)",
         {"VorlaFX_Preset_GetActive(@, *, *)", "VorlaFX_Preset_GetActive(_, _, 4)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_SetParameter(h, 20, 0.5); }, "Preset_SetParameter(20,0.5,-1,-1)",
         {"VorlaFX_Preset_SetParameter(@, 20, 0.5, -1, -1)", "VorlaFX_Preset_SetParameter(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetParameter(h, 20, &value, 1, 2); }, "Preset_GetParameter(20,1,2)",
         {"VorlaFX_Preset_GetParameter(@, 20, *, 1, 2)", "VorlaFX_Preset_GetParameter(_, _, 0.25, _, _)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetParameter(h, 20, nullptr, 1, 2); }, "Preset_GetParameter(20,1,2)",
         {"VorlaFX_Preset_GetParameter(@, 20, *, 1, 2)",
          "VorlaFX_Preset_GetParameter(...)=1, Input pointer (pdValue) is NULL"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetDefaultParameter(h, 20, &value); },
         "Preset_GetDefaultParameter(20,-1,-1)",
         {"VorlaFX_Preset_GetDefaultParameter(@, 20, *, -1, -1)",
          "VorlaFX_Preset_GetDefaultParameter(_, _, 0.75, _, _)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetDefaultParameter(h, 20, nullptr); },
         "Preset_GetDefaultParameter(20,-1,-1)",
         {"VorlaFX_Preset_GetDefaultParameter(@, 20, *, -1, -1)",
          "VorlaFX_Preset_GetDefaultParameter(...)=1, Input pointer (pdValue) is NULL"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_SaveDefault(h, "C:\\set.bin"); },
         "Preset_RegisterFile(C:\\set.bin,\"\")",
         {"VorlaFX_Preset_SaveDefault(@, \"C:\\set.bin\")", "VorlaFX_Preset_SaveDefault(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_SaveDefault2(h, bytes, 5); }, "Preset_RegisterMem(5,\"\")",
         {"VorlaFX_Preset_SaveDefault2(@, *[], 5)", "VorlaFX_Preset_SaveDefault2(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_RegisterFile(h, "C:\\set.bin", "Night", 9); },
         "Preset_RegisterFile(C:\\set.bin,\"Night\")",
         {"VorlaFX_Preset_RegisterFile(@, \"C:\\set.bin\", \"Night\", 9)", "VorlaFX_Preset_RegisterFile(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_RegisterMem(h, bytes, 5, "Night", 9); },
         "Preset_RegisterMem(5,\"Night\")",
         {"VorlaFX_Preset_RegisterMem(@, *[], 5, \"Night\", 9)", "VorlaFX_Preset_RegisterMem(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_RevertToDefault(h); }, "Preset_RevertToDefault(-1,-1)",
         {"VorlaFX_Preset_RevertToDefault(@, -1, -1)", "VorlaFX_Preset_RevertToDefault(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_RegisterChangeNotification(h, &PresetCallback, context); },
         "Preset_RegisterChangeNotification(" + pcb + "," + ctx + ")",
         {"VorlaFX_Preset_RegisterChangeNotification(@, " + pcb + ", " + ctx + ")",
          "VorlaFX_Preset_RegisterChangeNotification(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_SetType(h, 1, 2, 0x10); }, "Preset_SetType(1,2,16)",
         {"VorlaFX_Preset_SetType(@, 1, 2, 0x00000010)", "VorlaFX_Preset_SetType(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetType(h, 1, 2, &mask); }, "Preset_GetType(1,2)",
         {"VorlaFX_Preset_GetType(@, 1, 2, *)", "VorlaFX_Preset_GetType(_, _, _, 6)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetType(h, 1, 2, nullptr); }, "Preset_GetType(1,2)",
         {"VorlaFX_Preset_GetType(@, 1, 2, *)", "VorlaFX_Preset_GetType(...)=1, Input pointer (pnType) is NULL"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetDefaultType(h, 1, 2, &mask); }, "Preset_GetDefaultType(1,2)",
         {"VorlaFX_Preset_GetDefaultType(@, 1, 2, *)", "VorlaFX_Preset_GetDefaultType(_, _, _, 5)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetDefaultType(h, 1, 2, nullptr); }, "Preset_GetDefaultType(1,2)",
         {"VorlaFX_Preset_GetDefaultType(@, 1, 2, *)",
          "VorlaFX_Preset_GetDefaultType(...)=1, Input pointer (pnType) is NULL"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetName(h, name, 1, 2); }, "Preset_GetName(self,200,1,2,0)",
         {"VorlaFX_Preset_GetName(@, *, 200, 1, 2, 0x00000000)", "VorlaFX_Preset_GetName(_, Night, _, _, _, _)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_SetProperty(h, 4, bytes, 2, 1, 2); }, "Preset_SetProperty(4,2,1,2)",
         {"VorlaFX_Preset_SetProperty(@, 4, *, 2, 1, 2)", "VorlaFX_Preset_SetProperty(...)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetProperty(h, 4, bytes, 16, &size, 1, 2); },
         "Preset_GetProperty(4,16,1,2)",
         {"VorlaFX_Preset_GetProperty(@, 4, *, 16, *, 1, 2)", "VorlaFX_Preset_GetProperty(_, _, _, _, 9, _, _)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetProperty(h, 4, bytes, 16, nullptr, 1, 2); },
         "Preset_GetProperty(4,16,1,2)",
         {"VorlaFX_Preset_GetProperty(@, 4, *, 16, *, 1, 2)",
          "VorlaFX_Preset_GetProperty(...)=1, Input pointer (pnReturnSize) is NULL"}},
        // The sound-mode count is never asked.
        {[&](VORLAFX h) { return VorlaFX_Preset_GetCount(h, &count); }, "Preset_GetCount(out,null)",
         {"VorlaFX_Preset_GetCount(@, *, *)", "VorlaFX_Preset_GetCount(_, 5, _)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetNameW(h, wide, 32, 1, 2, 4); }, "Preset_GetNameW(32,1,2,4)",
         {"VorlaFX_Preset_GetNameW(@, *, 32, 1, 2, 4)", "Preset_GetNameW(_, Wide, _, _, _, _)=1"}},
        {[&](VORLAFX h) { return VorlaFX_Preset_GetOutputName(h, name, 32, 1); }, "Preset_GetOutputName(32,1)",
         {"VorlaFX_Preset_GetOutputName(@, *, 32, 1)", "VorlaFX_Preset_GetOutputName(_, Speakers, _, _)=1"}},
    };

    // Level 4 is needed because result lines are traced only from there on; at level 3 the call
    // line alone would appear.
    SetDebugTraceLevel(4);
    CRecordingClient client;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines.front());
        client.call.clear();
        // Starts from a value that no function is expected to answer, so a result that was never
        // assigned would be noticed.
        int result = -1;
        Lines lines = CaptureDebugOutput([&] { result = row.call(&client); });
        EXPECT_EQ(1, result);
        EXPECT_EQ(row.operation, client.call);
        Lines expected;
        for (const std::string& line : row.lines)
            expected.push_back(WithHandle(line, &client));
        // The whole list is compared, so a missing, additional or misplaced line fails as well as
        // a wrong text.
        EXPECT_EQ(expected, Messages(lines));

        // Without a handle: 0, nothing called, and "<function>(...)=0".
        lines = CaptureDebugOutput([&] { result = row.call(nullptr); });
        // The client expression for this run is null, so 0 has to come from the API function
        // itself.
        EXPECT_EQ(0, result);
        const std::string callLine = row.lines.front();
        // The name is everything before the first parenthesis: "VorlaFX_SetParameter(@, 20, 0.5)"
        // gives "VorlaFX_SetParameter".
        const std::string function = callLine.substr(0, callLine.find('('));
        EXPECT_EQ((Lines{WithHandle(callLine, nullptr), function + "(...)=0"}), Messages(lines));
    }
}

TEST_F(ControlApiTest, NullValuePointerSkipsTheClient)
{
    SetDebugTraceLevel(4);
    CRecordingClient client;
    int result = -1;
    const Lines lines = CaptureDebugOutput([&] { result = VorlaFX_GetParameter(&client, 20, nullptr); });
    EXPECT_EQ(0, result);
    // The empty record shows that the API function stops before the client, whose operation writes
    // through the pointer without a check. Preset_GetParameter behaves differently: it passes a
    // null pointer on.
    EXPECT_EQ("", client.call);
    EXPECT_EQ((Lines{WithHandle("VorlaFX_GetParameter(@, 20, *)", &client), "VorlaFX_GetParameter(...)=0"}),
              Messages(lines));
}

TEST_F(ControlApiTest, UninitializeAnswersTheClientAndDeletesIt)
{
    SetDebugTraceLevel(4);
    bool destroyed = false;
    // Created with a plain new and never deleted here, because VorlaFX_Uninitialize takes over the
    // object and destroys it.
    auto* client = new CRecordingClient(&destroyed);
    // The text is made while the object still exists; after the call the pointer must not be used
    // any more.
    const std::string handle = Hex(client);
    int result = -1;
    const Lines lines = CaptureDebugOutput([&] { result = VorlaFX_Uninitialize(client); });
    EXPECT_EQ(1, result);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ((Lines{"VorlaFX_Uninitialize(" + handle + ")", "VorlaFX_Uninitialize(...)=1"}), Messages(lines));
    // A null handle is answered with 0 and still leaves both lines, the call and its result.
    EXPECT_EQ((Lines{"VorlaFX_Uninitialize(0x0)", "VorlaFX_Uninitialize(...)=0"}),
              Messages(CaptureDebugOutput([] { VorlaFX_Uninitialize(nullptr); })));
}

TEST_F(ControlApiTest, CallsTraceAtLevelTwoAndResultsAtFour)
{
    CRecordingClient client;
    double value = 0;
    // Level 3 lies between the two thresholds: the call line appears and the result line does not.
    // At level 1, further down, both are silent.
    SetDebugTraceLevel(3);
    EXPECT_EQ((Lines{WithHandle("VorlaFX_GetParameter(@, 1, *)", &client)}),
              Messages(CaptureDebugOutput([&] { VorlaFX_GetParameter(&client, 1, &value); })));
    SetDebugTraceLevel(1);
    EXPECT_EQ(Lines{}, Messages(CaptureDebugOutput([&] { VorlaFX_GetParameter(&client, 1, &value); })));
}

// These tests run the real client, which works with registry keys, so they build on the fixture
// for the effect's keys rather than on the plain one.
class InitializeTest : public EffectKeysTest
{
protected:
    void TearDown() override
    {
        // The level is reset first; the base class then does its own teardown, which an override
        // has to call itself.
        SetDebugTraceLevel(-1);
        EffectKeysTest::TearDown();
    }
};

TEST_F(InitializeTest, KindByNameBeforeTheSemicolonWithoutRegardToCase)
{
    // The whole text before the first semicolon must match, apart from case. "APORenderGFXX" has a
    // letter too many, and "APORender;GFX" is cut down to "APORender", so neither gives a client.
    // A null or empty name means kind 0.
    struct Case
    {
        const char* name;
        int kind;  // -1: no client
    } cases[] = {
        {nullptr, 0},
        {"", 0},
        {"APORenderGFX", 0},
        {"apocapturelfx;{0.0.0.00000000}.{5a0f3e55-1d2c-4b7a-9e61-000000000002}", 1},
        {"APOVSDRENDERGFX;2", 2},
        {"APOVSDCaptureLFX", 3},
        {"ApoOvCaptureLfx;", 4},
        {"APOCustom", 10},
        {"APOUnknown;{0.0.0.00000000}", -1},
        {"APORenderGFXX", -1},
        {"APORender;GFX", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(no name)");
        VORLAFX handle = VorlaFX_Initialize(c.name);
        if (c.kind < 0) {
            EXPECT_EQ(nullptr, handle);
            // No client was made, so there is nothing to uninitialise.
            continue;
        }
        // The handle has only the interface type. The cast gives access to the kind and also
        // proves that the real client class was created.
        auto* client = dynamic_cast<CMyAPO*>(handle);
        ASSERT_NE(nullptr, client);
        EXPECT_EQ(static_cast<uint32_t>(c.kind), client->Kind());
        // Each handle has to be given back, since VorlaFX_Uninitialize is what destroys the
        // client.
        EXPECT_EQ(1, VorlaFX_Uninitialize(handle));
    }
}

TEST_F(InitializeTest, TraceLevelComesFromTheDebugValueEvenWithoutAClient)
{
    // Starting from -1 makes sure that the level seen below comes from the registry value and not
    // from an earlier test.
    SetDebugTraceLevel(-1);
    ASSERT_TRUE(WriteDwordValue(kGeneralKey, "Debug", 2));
    // A non-null start value, so that the null found afterwards must have been assigned by the
    // call.
    VORLAFX handle = reinterpret_cast<VORLAFX>(1);
    Lines lines = CaptureDebugOutput([&] { handle = VorlaFX_Initialize("APOUnknown;{x}"); });
    EXPECT_EQ(nullptr, handle);
    // The call is traced although no client results: the level must have been read before the line
    // is written, and the handle shows as 0x0. The 0 and the empty string are the arguments left
    // out.
    EXPECT_EQ((Lines{"VorlaFX_Initialize([vofx==0x0] \"APOUnknown;{x}\", 0, \"\")"}), Messages(lines));

    // A value of another type leaves the level as it is.
    ASSERT_TRUE(WriteStringValue(kGeneralKey, "Debug", "4"));
    lines = CaptureDebugOutput([&] {
        handle = VorlaFX_Initialize("APOUnknown");
        // A second function is called to reveal the level in force. Had the text "4" been taken as
        // level 4, a result line "VorlaFX_GetParameter(...)=0" would follow the call line; at the
        // kept level 2 it does not.
        VorlaFX_GetParameter(nullptr, 1, nullptr);
    });
    EXPECT_EQ((Lines{"VorlaFX_Initialize([vofx==0x0] \"APOUnknown\", 0, \"\")", "VorlaFX_GetParameter(0x0, 1, *)"}),
              Messages(lines));
}

TEST_F(InitializeTest, ClientIsHandedOutWithoutItsChannelAndAnswersNoForItsWindowSlots)
{
    ASSERT_TRUE(WriteDwordValue(kGeneralKey, "Debug", 2));
    VORLAFX handle = nullptr;
    const Lines lines = CaptureDebugOutput([&] { handle = VorlaFX_Initialize(nullptr); });
    ASSERT_NE(nullptr, handle);
    // A null name is traced as an empty string, and the line shows the new handle, so it can only
    // be written after the client was created.
    EXPECT_EQ((Lines{WithHandle("VorlaFX_Initialize([vofx==@] \"\", 0, \"\")", handle)}), Messages(lines));
    EXPECT_EQ(0, VorlaFX_IsConnectionActive(handle)) << "no effect is running";
    const RECT rect = {0, 0, 10, 10};
    // The real client answers 0 for these three whatever it is given, here null windows and null
    // data, unlike the recording client, which answers 1.
    EXPECT_EQ(0, VorlaFX_CreatePluginWindow(handle, nullptr, &rect, 0, 0, 0));
    EXPECT_EQ(0, VorlaFX_DetachPluginWindow(handle, nullptr, 0));
    EXPECT_EQ(0, VorlaFX_VendorSpecific(handle, 1, 2, nullptr, 3));
    uint32_t mask = 0;
    // A null mask pointer must be tolerated by the real client too, since the API function passes
    // it on.
    EXPECT_EQ(0, VorlaFX_Preset_GetType(handle, 0, 0, nullptr));
    EXPECT_EQ(0, VorlaFX_Preset_GetType(handle, 0, 0, &mask)) << "no mode preset";
    // The handle is still valid after all the refused calls and is given back with the answer 1.
    EXPECT_EQ(1, VorlaFX_Uninitialize(handle));
}

}  // namespace
