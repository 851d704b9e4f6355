// Text windows: a text drawn in a rectangle with a font, a colour and a justification over an
// optional background image, and the text window with a selection. Reading and drawing are the
// framework library's.
#pragma once

#include <cstdint>
#include <string>

#include "GuiBase.h"
#include "VorlaAPI.h"
#include "VorlaTypes.h"
#include "voXML.h"

// The platform headers name a function DrawText; the text window's slot keeps that name, so a file
// that includes the platform headers includes them before this one.
#ifdef DrawText
#undef DrawText
#endif

class VORLA_API VCStaticText : public CXMLable, public CDrawable
{
public:
    explicit VCStaticText(CGraphicManagerAbs& gm);
    VCStaticText(const VCStaticText&) = default;
    VCStaticText& operator=(const VCStaticText&) = default;

    ~VCStaticText() override;                                                    // 0
    // A TextWin element: PositionRect, Font (FontName, Size, ForeColor, Justification, Bold) and
    // EraseBitmap. Parts that do not read keep their values.
    void ReadFromXML(const voXML::CXMLElement* element) override;               // 1
    voXML::CXMLElement* WriteToXML(voXML::CXMLElement* parent) const override;  // 2
    // The background image at the rectangle's top left, then the text; clears the redraw flag.
    virtual void DrawText(CGraphicManagerAbs& gm);                               // 3

    // The drawable part: the rectangle follows the drawable rectangle.
    void SetDrawableRect(const VURect<short>& rect) override;

    ETextJustification GetJustification() const { return m_justification; }
    void SetJustification(ETextJustification justification)
    {
        m_justification = justification;
        m_redraw = true;
    }
    VCRGBAColor GetTextColor() const { return m_textColor; }
    VCFontInfo& GetFontInfo() { return m_font; }
    void SetFontInfo(const VCFontInfo& font)
    {
        m_font.m_size = font.m_size;
        m_font.m_name = font.m_name;
        m_font.m_weight = font.m_weight;
        m_font.m_style = font.m_style;
        m_redraw = true;
    }
    bool IsShowOnHover() const { return m_showOnHover; }

    // The library's: the text (UTF-8), and whether it read a whole TextWin.
    const std::string& GetText() const { return m_text; }
    void SetText(const std::string& text);
    bool IsReadable() const { return !m_rect.IsEmpty(); }

    CGraphicManagerAbs* m_gm;  // not owned
    ETextJustification m_justification;
    ETextTruncation m_truncation;
    VCRGBAColor m_textColor;
    VCFontInfo m_font;
    std::string m_text;
    VTRenderedText m_renderedText;  // the drawing context's, released by whoever renders it
    bool m_redraw;
    VURect<short> m_rect;
    CVOImage m_background;
    bool m_showOnHover;
};

// A text window with a selected part of its text.
class VCSelectionTextWin : public VCStaticText
{
public:
    explicit VCSelectionTextWin(CGraphicManagerAbs& gm) : VCStaticText(gm), m_selectionStart(0), m_selectionEnd(0) {}
    VCSelectionTextWin(const VCSelectionTextWin&) = default;
    VCSelectionTextWin& operator=(const VCSelectionTextWin&) = default;

    void SetSelectedText(long start, long end)
    {
        m_selectionStart = static_cast<int32_t>(start);
        m_selectionEnd = static_cast<int32_t>(end);
    }
    // A selection that starts at 0 does not count.
    bool IsSelection() const { return m_selectionStart != 0 && m_selectionEnd != 0; }

    int32_t m_selectionStart;
    int32_t m_selectionEnd;
};
