// The error that the endpoint toolkit and the registry helpers raise, as the class library does,
// carrying the HRESULT that says what went wrong: an index outside an array is E_INVALIDARG, and a
// list that cannot grow for lack of memory E_OUTOFMEMORY.
#pragma once

#include <windows.h>

#include <exception>
#include <new>
#include <utility>

class CHResultError : public std::exception
{
public:
    explicit CHResultError(HRESULT error) : m_error(error) {}
    HRESULT Error() const { return m_error; }
    const char* what() const noexcept override { return "HRESULT error"; }

private:
    HRESULT m_error;
};

// Appends an item to a growable list; a list that cannot grow raises E_OUTOFMEMORY.
template <class List, class... Item>
void AppendToList(List& list, Item&&... item)
{
    try {
        list.emplace_back(std::forward<Item>(item)...);
    } catch (const std::bad_alloc&) {
        throw CHResultError(E_OUTOFMEMORY);
    }
}
