// A static text that draws a wide string, cut to its width with an ellipsis: the localised labels.
// Its constructors, assignment, destructor and drawing are exported from the plug-in library.
#pragma once

#include <string>

#include "StaticText.h"

#if defined(_WIN32)
#define OXIL_EXPORT __declspec(dllexport)
#else
#define OXIL_EXPORT
#endif

class OXIL_EXPORT CUnicodeText : public VCStaticText
{
public:
    explicit CUnicodeText(CGraphicManagerAbs& gm);
    // A copy renders its own text: the rendered text belongs to the object that made it.
    CUnicodeText(const CUnicodeText& other);
    CUnicodeText& operator=(const CUnicodeText& other);
    ~CUnicodeText() override;                       // 0
    // Cuts the text itself to the width (so the stored text stays cut), renders it when it
    // changed, then draws the background image and the text at the rectangle's top left.
    void DrawText(CGraphicManagerAbs& gm) override;  // 3

    std::wstring m_unicodeText;  // set by assigning it
};
