// Lends a writable character buffer for a standard narrow string and copies the text back.
#pragma once

#include <string>
#include <vector>

class CStringBufferAdaptor
{
public:
    explicit CStringBufferAdaptor(std::string* target);

    // A buffer of length + 1 characters holding the target's first length characters (zero-padded)
    // and a zero at position length; a negative length takes the target's current length.
    char* GetBuffer(int length);
    // As GetBuffer; a negative length gives an empty buffer.
    char* GetBufferSetLength(int length);
    // Assigns the buffer's text up to its first zero to the target (empties it without a buffer).
    const std::string& ReleaseBuffer();
    // Empties the target and frees the buffer.
    void Clear();

private:
    std::string* m_target;       // not owned
    std::vector<char> m_buffer;  // empty while there is no buffer
};
