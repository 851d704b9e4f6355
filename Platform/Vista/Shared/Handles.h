// Owners of Windows handles: each releases its resource once, on every path. Each kind of handle
// has its own invalid value (CreateEvent and CreateThread fail with null, CreateFile with
// INVALID_HANDLE_VALUE).
#pragma once

#include <windows.h>

#include <utility>

// The Traits parameter supplies the handle type, its invalid value and its closing call. Holding
// that invalid value means empty, and moves go through release(), so one object at a time owns a
// handle.
template <class Traits>
class UniqueResource
{
public:
    using Type = typename Traits::Type;

    UniqueResource() : m_value(Traits::Invalid()) {}
    explicit UniqueResource(Type value) : m_value(value) {}
    UniqueResource(UniqueResource&& other) noexcept : m_value(other.release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    ~UniqueResource() { reset(); }

    Type get() const { return m_value; }
    bool valid() const { return m_value != Traits::Invalid(); }
    explicit operator bool() const { return valid(); }

    // The argument is evaluated before the old value is closed, so reset(Create...()) briefly has
    // both open. Passing the value already held would close it and then keep it.
    void reset(Type value = Traits::Invalid())
    {
        if (valid())
            Traits::Close(m_value);
        m_value = value;
    }
    // The caller must close the result; the destructor then finds the invalid value and does
    // nothing.
    Type release()
    {
        Type value = m_value;
        m_value = Traits::Invalid();
        return value;
    }
    // For out-parameters: releases what is held and hands out the slot.
    Type* put()
    {
        // Emptying first keeps the callee's write from overwriting, and so leaking, a held handle.
        reset();
        return &m_value;
    }

private:
    Type m_value;
};

struct HandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { CloseHandle(h); }
};
// Null counts as held here, just as INVALID_HANDLE_VALUE does under HandleTraits, so the owner
// must match the creating call.
struct FileHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { CloseHandle(h); }
};
struct KeyTraits {
    using Type = HKEY;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { RegCloseKey(h); }
};
// Holds the base address from MapViewOfFile; a view stays usable after its mapping handle is
// closed.
struct MapViewTraits {
    using Type = void*;
    static Type Invalid() { return nullptr; }
    static void Close(Type p) { UnmapViewOfFile(p); }
};
struct LocalMemTraits {
    using Type = HLOCAL;
    static Type Invalid() { return nullptr; }
    static void Close(Type p) { LocalFree(p); }
};

using UniqueHandle = UniqueResource<HandleTraits>;          // events, mutexes, mappings, threads
using UniqueFileHandle = UniqueResource<FileHandleTraits>;  // CreateFile
using UniqueKey = UniqueResource<KeyTraits>;
using UniqueMapView = UniqueResource<MapViewTraits>;
using UniqueLocalMem = UniqueResource<LocalMemTraits>;

// Runs a function when the scope ends, unless dismissed.
template <class F>
class ScopeExit
{
public:
    explicit ScopeExit(F f) : m_f(std::move(f)), m_active(true) {}
    // Disarms the source, so the function runs once, from the new object.
    ScopeExit(ScopeExit&& other) noexcept : m_f(std::move(other.m_f)), m_active(other.m_active) { other.m_active = false; }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit()
    {
        // An exception leaving the function here would normally end the process, since destructors
        // are noexcept by default.
        if (m_active)
            m_f();
    }
    void Dismiss() { m_active = false; }

private:
    F m_f;
    bool m_active;
};

// Deduces F, so a lambda can be passed directly. Keep the result in a named variable: a discarded
// one runs the function at the end of that statement.
template <class F>
ScopeExit<F> MakeScopeExit(F f)
{
    return ScopeExit<F>(std::move(f));
}
