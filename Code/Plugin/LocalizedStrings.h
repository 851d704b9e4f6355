// Strings of the library's string tables in the thread's language. The string loader of some
// systems follows the user's interface language whatever the thread says, so the choice is made
// here: the thread's language, else the language-neutral table.
#pragma once

#include <windows.h>

// Writes the string of that id into the buffer (at most capacity - 1 characters, terminated) and
// answers its length; 0, with an empty buffer, when no table holds a text for it.
int LoadLocalizedString(HINSTANCE module, UINT id, wchar_t* buffer, int capacity);

// The text of that id in the table of exactly that language, cut as above; 0, leaving the buffer
// alone, when that table has none.
int LoadStringOfLanguage(HINSTANCE module, UINT id, LANGID language, wchar_t* buffer, int capacity);
