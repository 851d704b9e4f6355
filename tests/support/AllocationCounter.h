// Counts the heap allocations that the code of chosen modules asks for: while a counter lives, the
// modules' import entries of the C runtime's and the system's allocators point at counting
// wrappers, which call the real ones. One counter at a time, on any thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstring>
#include <vector>

// Rewrites import table slots on construction and puts the saved pointers back on destruction, so
// the modules must stay loaded for the counter's whole life. Patch finds the slots, Redirect saves
// and replaces each one, and the static wrappers add to a shared count before they forward the
// call. The count and the real functions' addresses are static because a wrapper receives no
// object pointer, which is why two counters must not overlap. Calls that bypass a listed module's
// import table, such as those through GetProcAddress, are not counted.
class CAllocationCounter
{
public:
    explicit CAllocationCounter(const std::vector<HMODULE>& modules)
    {
        // Successive counters share the count, so it is reset here, before the first slot is
        // redirected; a later reset could drop calls from other threads.
        Counted() = 0;
        for (HMODULE module : modules)
            Patch(module);
    }
    ~CAllocationCounter()
    {
        for (const Patched& entry : m_patched)
            Write(entry.slot, entry.original);
    }
    CAllocationCounter(const CAllocationCounter&) = delete;
    CAllocationCounter& operator=(const CAllocationCounter&) = delete;

    // A call is counted before it is forwarded, so a failed allocation counts too, and freeing
    // never lowers the number.
    long Count() const { return Counted().load(); }
    // Entries that were redirected; 0 means nothing would be counted.
    size_t PatchedEntries() const { return m_patched.size(); }

private:
    struct Patched
    {
        void** slot;
        void* original;
    };

    static std::atomic<long>& Counted()
    {
        static std::atomic<long> counted{0};
        return counted;
    }
    typedef void*(__cdecl* MallocFunction)(size_t);
    typedef void*(__cdecl* CallocFunction)(size_t, size_t);
    typedef void*(__cdecl* ReallocFunction)(void*, size_t);
    typedef LPVOID(WINAPI* HeapAllocFunction)(HANDLE, DWORD, SIZE_T);
    typedef LPVOID(WINAPI* HeapReAllocFunction)(HANDLE, DWORD, LPVOID, SIZE_T);

    // Each distinct pointer type gets its own static variable, so the signature alone picks the
    // saved function. A new wrapper whose signature is already in use would overwrite that entry.
    template <class Pointer>
    static Pointer& Original()
    {
        static Pointer original = nullptr;
        return original;
    }

    static void* __cdecl CountedMalloc(size_t size)
    {
        ++Counted();
        return Original<MallocFunction>()(size);
    }
    static void* __cdecl CountedCalloc(size_t count, size_t size)
    {
        ++Counted();
        return Original<CallocFunction>()(count, size);
    }
    static void* __cdecl CountedRealloc(void* block, size_t size)
    {
        ++Counted();
        return Original<ReallocFunction>()(block, size);
    }
    static LPVOID WINAPI CountedHeapAlloc(HANDLE heap, DWORD flags, SIZE_T size)
    {
        ++Counted();
        return Original<HeapAllocFunction>()(heap, flags, size);
    }
    static LPVOID WINAPI CountedHeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T size)
    {
        ++Counted();
        return Original<HeapReAllocFunction>()(heap, flags, block, size);
    }

    static void Write(void** slot, void* value)
    {
        DWORD old = 0;
        // The page that holds the slot may be read-only, so it is made writable for the store and
        // then gets its earlier protection back.
        VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &old);
        *slot = value;
        VirtualProtect(slot, sizeof(void*), old, &old);
    }

    template <class Pointer>
    void Redirect(void** slot, Pointer wrapper)
    {
        // Saved before the slot changes: another thread may call through the slot as soon as it
        // points at the wrapper, which needs the real address.
        Original<Pointer>() = reinterpret_cast<Pointer>(*slot);
        m_patched.push_back({slot, *slot});
        Write(slot, reinterpret_cast<void*>(wrapper));
    }

    // Walks the module's import table by name.
    void Patch(HMODULE module)
    {
        auto* base = reinterpret_cast<BYTE*>(module);
        auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (directory.VirtualAddress == 0)
            return;
        for (auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
             import->Name != 0; ++import) {
            // Without the table of names the entries cannot be told apart.
            if (import->OriginalFirstThunk == 0)
                continue;
            // Two parallel arrays: the loader fills the slots with addresses while the names stay
            // readable, so both pointers must advance together.
            auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
            for (; names->u1.AddressOfData != 0; ++names, ++slots) {
                // An import by ordinal carries no name to compare.
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                const char* name =
                    reinterpret_cast<const char*>(reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
                void** slot = reinterpret_cast<void**>(&slots->u1.Function);
                if (std::strcmp(name, "malloc") == 0)
                    Redirect(slot, &CountedMalloc);
                else if (std::strcmp(name, "calloc") == 0)
                    Redirect(slot, &CountedCalloc);
                else if (std::strcmp(name, "realloc") == 0)
                    Redirect(slot, &CountedRealloc);
                else if (std::strcmp(name, "HeapAlloc") == 0)
                    Redirect(slot, &CountedHeapAlloc);
                else if (std::strcmp(name, "HeapReAlloc") == 0)
                    Redirect(slot, &CountedHeapReAlloc);
            }
        }
    }

    std::vector<Patched> m_patched;
};
