// Bounded reading of the narrow texts that the INF and registry-export readers take: a position
// that never passes the end of its text, and the scanf conversions their line patterns are made
// of, each with the meaning scanf gives it. Nothing here measures the rest of the text: a scanner
// costs only what it reads, so a reader that makes one at every mark of a long text still reads
// it in one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CTextScanner
{
public:
    // The text from begin up to end. The readers' texts end at their first NUL byte, so none
    // stands before end; one that did would be read as an ordinary character.
    CTextScanner(const char* begin, const char* end) : m_at(begin), m_end(begin ? end : begin) {}
    explicit CTextScanner(const std::string& text) : CTextScanner(text.data(), text.data() + text.size()) {}

    bool AtEnd() const { return m_at == m_end; }
    // The character at the position; '\0' at the end.
    char Peek() const { return AtEnd() ? '\0' : *m_at; }
    const char* Position() const { return m_at; }
    void Skip(size_t count);

    // A blank in a pattern: any run of white space, also none.
    void SkipSpace();
    // Characters that must stand exactly so; no white space is skipped before them.
    bool Literal(const char* text);
    // "%x", or "%Nx" with a width of N characters (0: no width): white space, a sign, an optional
    // "0x", hexadecimal digits. The value keeps the low 32 bits of the number written.
    bool Hex(uint32_t& value, size_t width = 0);
    // "%d": white space, a sign, decimal digits; the value keeps the low 32 bits.
    bool Decimal(int32_t& value);
    // "%N[^c]": one to N characters up to the stop character; no white space is skipped.
    bool CharsUntil(char stop, size_t width, std::string& text);

private:
    const char* m_at;
    const char* m_end;
};

// Data taken as a text: its bytes up to the first NUL byte, or all of them when there is none.
std::string TextUpToNul(const uint8_t* data, size_t size);
