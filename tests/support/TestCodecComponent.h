// The codec vendor's component for tests (stand-ins/test-com/codec, codec-component.dll beside the
// test program): registered in the test's own prefix under the class id the plug-in creates, it
// records each call, which the test reads through the loaded DLL's exports.
//
//   TestCodecInstall codec;              // from here on the plug-in finds the component
//   ... code under test ...
//   codec.Calls()                        // {{2, 2, L"{0.0.0.00000000}.{...}"}}
//   codec.SetAnswer(E_FAIL);             // the next calls answer that
//
// The CMake target of the test needs add_dependencies(<test> codec_component).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ProgramFolder.h"

struct TestCodecCall
{
    int kind;
    int sizeClass;
    std::wstring endpointId;

    bool operator==(const TestCodecCall& other) const
    {
        return kind == other.kind && sizeClass == other.sizeClass && endpointId == other.endpointId;
    }
};

class TestCodecInstall
{
public:
    static constexpr const char* kClassKey = "Software\\Classes\\CLSID\\{f2464a7e-5b09-4199-826f-7d6a16af2e59}";
    static constexpr const char* kAnswerKey = "SOFTWARE\\OxilAudio Test\\Codec";

    TestCodecInstall()
    {
        const std::string server = std::string(kClassKey) + "\\InprocServer32";
        const std::string dll = BesideTestProgram("codec-component.dll");
        RegSetKeyValueA(HKEY_LOCAL_MACHINE, server.c_str(), nullptr, REG_SZ, dll.c_str(),
                        static_cast<DWORD>(dll.size() + 1));
        RegSetKeyValueA(HKEY_LOCAL_MACHINE, server.c_str(), "ThreadingModel", REG_SZ, "Both", 5);
        Clear();
    }
    ~TestCodecInstall()
    {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kClassKey);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAnswerKey);
    }
    TestCodecInstall(const TestCodecInstall&) = delete;
    TestCodecInstall& operator=(const TestCodecInstall&) = delete;

    // The HRESULT of the next speaker-size calls.
    void SetAnswer(HRESULT answer) const
    {
        const DWORD value = static_cast<DWORD>(answer);
        RegSetKeyValueA(HKEY_LOCAL_MACHINE, kAnswerKey, "Answer", REG_DWORD, &value, sizeof(value));
    }

    std::vector<TestCodecCall> Calls() const
    {
        std::vector<TestCodecCall> calls;
        auto count = reinterpret_cast<LONG (*)()>(Export("TestCodec_CallCount"));
        auto get = reinterpret_cast<BOOL (*)(LONG, int*, int*, wchar_t*, int)>(Export("TestCodec_GetCall"));
        if (count == nullptr || get == nullptr)
            return calls;
        for (LONG i = 0; i < count(); ++i) {
            TestCodecCall call{};
            wchar_t endpoint[300] = L"";
            if (get(i, &call.kind, &call.sizeClass, endpoint, 300))
                calls.push_back({call.kind, call.sizeClass, endpoint});
        }
        return calls;
    }
    void Clear() const
    {
        if (auto clear = reinterpret_cast<void (*)()>(Export("TestCodec_Clear")))
            clear();
    }
    // Components not yet released; 0 before the DLL was loaded.
    LONG LiveObjects() const
    {
        auto live = reinterpret_cast<LONG (*)()>(Export("TestCodec_LiveObjects"));
        return live != nullptr ? live() : 0;
    }

private:
    static void* Export(const char* name)
    {
        const HMODULE module = GetModuleHandleA("codec-component.dll");
        return module != nullptr ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
    }
};
