// Whole-file reads and writes for the preset savers and loaders: one file, read or written whole in
// binary mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Creates or truncates the file and writes the bytes in one write. False for a missing or empty
// path, no bytes, a file that cannot be opened or a write that does not complete; a file whose
// write failed is removed rather than left half-written.
bool WriteWholeFile(const char* path, const uint8_t* data, size_t size);
// False for a missing or empty path, a file that cannot be opened, an empty file, one whose size
// does not fit a signed 32-bit number, or a read that does not complete; the vector is then empty.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& data);
