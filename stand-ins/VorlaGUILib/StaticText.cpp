// Text windows: read from a TextWin element, drawn over their background image; the bitmap window
// that shows one image of a sequence per state.
#include "StaticText.h"

#include "Descriptions.h"
#include "GuiInternals.h"

VCStaticText::VCStaticText(CGraphicManagerAbs& gm)
    : m_gm(&gm),
      m_justification(eJustifyCenter),
      m_truncation(eTruncateEnd),
      m_textColor(255, 255, 255),
      m_renderedText(nullptr),
      m_redraw(true),
      m_showOnHover(false)
{
    m_visible = true;
}

VCStaticText::~VCStaticText() {}

// Only what the element contains and can be read is taken over; everything else keeps its present
// value.
void VCStaticText::ReadFromXML(const voXML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    VURect<short> rect;
    if (voGui::ReadRect(voDesc::ChildText(element, "PositionRect"), rect))
        SetDrawableRect(rect);
    if (const voXML::CXMLElement* font = element->FindChild("Font")) {
        VCFontInfo info = m_font;
        const std::string name = voDesc::ChildText(font, "FontName");
        if (!name.empty())
            info.m_name = name;
        long size = 0;
        // Sizes from 1 to 499 are accepted. With 0, 500 or unreadable text, the former size stays.
        if (voGui::ReadInt(voDesc::ChildText(font, "Size"), size) && size > 0 && size < 500)
            info.m_size = static_cast<double>(size);
        // The element only switches bold on. Without it the weight stays as it was.
        if (font->FindChild("Bold") != nullptr)
            info.m_weight = 700;
        SetFontInfo(info);
        VCRGBAColor color;
        if (voGui::ReadColor(voDesc::ChildText(font, "ForeColor"), color))
            m_textColor = color;
        const std::string justification = voDesc::ChildText(font, "Justification");
        if (justification == "Left")
            SetJustification(eJustifyLeft);
        else if (justification == "Right")
            SetJustification(eJustifyRight);
        else if (justification == "Center")
            SetJustification(eJustifyCenter);
    }
    if (const voXML::CXMLElement* erase = element->FindChild("EraseBitmap"))
        m_background.ReadFromXML(erase);
    m_redraw = true;
}

voXML::CXMLElement* VCStaticText::WriteToXML(voXML::CXMLElement* parent) const
{
    if (parent == nullptr)
        return parent;
    voXML::CXMLElement* window = voDesc::AddText(parent, "TextWin");
    // Written as left, top, width and height, not as four edges: left 10, top 20, right 110,
    // bottom 50 becomes "10 20 100 30".
    voDesc::AddText(window, "PositionRect",
                    std::to_string(m_rect.left) + " " + std::to_string(m_rect.top) + " " +
                        std::to_string(m_rect.Width()) + " " + std::to_string(m_rect.Height()));
    voXML::CXMLElement* font = voDesc::AddText(window, "Font");
    voDesc::AddText(font, "FontName", m_font.m_name);
    // The fraction is cut off, so a size of 11.5 is written as 11.
    voDesc::AddText(font, "Size", std::to_string(static_cast<long>(m_font.m_size)));
    char color[16];
    // Two hex digits per channel with alpha last: red 255, green 128, blue 0, alpha 255 gives
    // "#FF8000FF".
    std::snprintf(color, sizeof color, "#%02X%02X%02X%02X", m_textColor.red, m_textColor.green, m_textColor.blue,
                  m_textColor.alpha);
    voDesc::AddText(font, "ForeColor", color);
    voDesc::AddText(font, "Justification",
                    m_justification == eJustifyLeft ? "Left" : m_justification == eJustifyRight ? "Right" : "Center");
    // 700 is the weight that ReadFromXML sets for this element, so bold survives writing and
    // reading back.
    if (m_font.m_weight >= 700)
        voDesc::AddText(font, "Bold");
    if (m_background.IsValid())
        voDesc::AddText(window, "EraseBitmap", std::to_string(m_background.GetResID()));
    return window;
}

void VCStaticText::DrawText(CGraphicManagerAbs& gm)
{
    // A hidden window returns with m_redraw untouched, so a pending redraw is not lost.
    if (IsHidden())
        return;
    // The background goes first, because it covers the old text before the new text is drawn over
    // it.
    if (m_background.IsValid())
        gm.DrawImage(m_background, m_rect.TopLeft());
    gm.DrawString(m_text, m_rect, m_font, m_textColor, m_justification);
    m_redraw = false;
    ClearRefresh();
}

void VCStaticText::SetDrawableRect(const VURect<short>& rect)
{
    CDrawable::SetDrawableRect(rect);
    // m_rect is what the drawing uses, so it must change along with the base class's rectangle.
    m_rect = rect;
    m_redraw = true;
}

void VCStaticText::SetText(const std::string& text)
{
    // Setting the same text again does not cause a redraw.
    if (text == m_text)
        return;
    m_text = text;
    m_redraw = true;
}

namespace voGui {

void VCBitmapWin::DrawText(CGraphicManagerAbs& gm)
{
    std::vector<CVOImage>& images = *m_images.GetImageVec();
    if (IsHidden() || images.empty())
        return;
    // The state is limited to the images present. With 4 images, state -1 shows image 0 and state
    // 7 shows image 3. The empty list was ruled out above, so size() - 1 cannot wrap around.
    const size_t index = m_state <= 0 ? 0 : std::min(static_cast<size_t>(m_state), images.size() - 1);
    gm.DrawImage(images[index], m_rect.TopLeft());
    m_redraw = false;
    ClearRefresh();
}

} // namespace voGui
