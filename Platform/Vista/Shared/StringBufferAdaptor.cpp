/*
 * Copies a string into a scratch buffer for code that wants a writable char pointer; edits reach
 * the string only through ReleaseBuffer, which keeps the buffer.
 */
#include "StringBufferAdaptor.h"

#include <algorithm>
#include <cstring>

CStringBufferAdaptor::CStringBufferAdaptor(std::string* target) : m_target(target) {}

char* CStringBufferAdaptor::GetBuffer(int length)
{
    const size_t n = length < 0 ? m_target->size() : static_cast<size_t>(length);
    // The extra byte holds the terminator: "abcdef" with n = 4 gives 5 bytes, abcd and a zero.
    m_buffer.assign(n + 1, '\0');
    const size_t copied = std::min(n, m_target->size());
    std::memcpy(m_buffer.data(), m_target->data(), copied);
    return m_buffer.data();
}

char* CStringBufferAdaptor::GetBufferSetLength(int length)
{
    return GetBuffer(std::max(length, 0));
}

const std::string& CStringBufferAdaptor::ReleaseBuffer()
{
    if (m_buffer.empty())
        m_target->clear();
    else
        m_target->assign(m_buffer.data());
    return *m_target;
}

void CStringBufferAdaptor::Clear()
{
    m_target->clear();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
}
