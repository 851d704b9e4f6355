// Dialog data exchange: copies a value between a variable and one child control of a dialog, in
// either direction. Each operation takes the dialog, the direction (save: from the control into
// the variable; otherwise from the variable into the control), the control's id and the variable.
// An operation answers false when the dialog has no such control or, saving, when the control's
// text does not read as the variable's type; the variable is then left as it was.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "GenericWindow.h"

// Sets the control's text unless it shows that text already (no redraw, no change notification).
void SetWindowTextIfChanged(HWND control, const char* text);

// To the control: the arguments printed with the format into a 64-byte text. From the control: at
// most 63 characters scanned with the format into the arguments, which are then pointers.
bool ExchangeTextWithFormat(CGenericWindow& dialog, bool save, int id, const char* format, ...);

bool ExchangeByte(CGenericWindow& dialog, bool save, int id, uint8_t& value);
bool ExchangeShort(CGenericWindow& dialog, bool save, int id, int16_t& value);
bool ExchangeInt(CGenericWindow& dialog, bool save, int id, int32_t& value);
bool ExchangeUInt(CGenericWindow& dialog, bool save, int id, uint32_t& value);
bool ExchangeLong(CGenericWindow& dialog, bool save, int id, long& value);
bool ExchangeULong(CGenericWindow& dialog, bool save, int id, unsigned long& value);
bool ExchangeInt64(CGenericWindow& dialog, bool save, int id, int64_t& value);
bool ExchangeUInt64(CGenericWindow& dialog, bool save, int id, uint64_t& value);

bool ExchangeString(CGenericWindow& dialog, bool save, int id, std::string& value);
// A text buffer of size bytes; the text shown is the buffer's up to its first zero or its end.
bool ExchangeTextBuffer(CGenericWindow& dialog, bool save, int id, char* buffer, int size);

// Check box state 0, 1 or 2; another value goes to the control as 0 and the variable becomes 0.
bool ExchangeCheck(CGenericWindow& dialog, bool save, int id, int32_t& value);
// The group of radio buttons that starts at the control: the position of the checked one, -1 for
// none.
bool ExchangeRadio(CGenericWindow& dialog, bool save, int id, int32_t& value);

bool ExchangeListBoxString(CGenericWindow& dialog, bool save, int id, std::string& value);
bool ExchangeListBoxStringExact(CGenericWindow& dialog, bool save, int id, std::string& value);
bool ExchangeComboBoxString(CGenericWindow& dialog, bool save, int id, std::string& value);
bool ExchangeComboBoxStringExact(CGenericWindow& dialog, bool save, int id, std::string& value);
bool ExchangeListBoxIndex(CGenericWindow& dialog, bool save, int id, int32_t& value);
bool ExchangeComboBoxIndex(CGenericWindow& dialog, bool save, int id, int32_t& value);

bool ExchangeScrollPos(CGenericWindow& dialog, bool save, int id, int32_t& value);
bool ExchangeTrackBarPos(CGenericWindow& dialog, bool save, int id, int32_t& value);
bool ExchangeIPAddress(CGenericWindow& dialog, bool save, int id, uint32_t& value);
