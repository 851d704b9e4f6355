// Texts of other programs in the narrow form that the preset readers take: the wide text of the
// clipboard and the UTF-16 or UTF-8 files that registry editors and other tools save. On Windows
// the narrow form is the system's ANSI code page; elsewhere, where no code page is chosen, every
// character beyond ASCII becomes '?'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// UTF-16 text (little-endian, as Windows keeps it) up to its first NUL character or its end.
std::string NarrowFromUtf16(const uint8_t* data, size_t size);

// The bytes of a file as narrow text when they begin with the byte-order mark of UTF-16
// (little-endian, FF FE) or of UTF-8 (EF BB BF), the mark left out; false for any other bytes.
bool NarrowFromMarkedText(const uint8_t* data, size_t size, std::string& text);
