/*
 * Keeps the rendered form of a wide string between draws: DrawText renders again only when
 * m_redraw is set or nothing is rendered yet. Each object gives its rendered text back to the
 * graphic manager through UnRegisterText, so copies start with none and redraw.
 */
#include "UnicodeText.h"

namespace {

const wchar_t kEllipsis[] = L"...";

} // namespace

CUnicodeText::CUnicodeText(CGraphicManagerAbs& gm) : VCStaticText(gm) {}

CUnicodeText::CUnicodeText(const CUnicodeText& other) : VCStaticText(other), m_unicodeText(other.m_unicodeText)
{
    m_renderedText = nullptr;
    m_redraw = true;
}

CUnicodeText& CUnicodeText::operator=(const CUnicodeText& other)
{
    if (this == &other)
        return *this;
    // Must come before the base assignment, after which this object's own rendered text might no
    // longer be reachable.
    if (m_gm != nullptr)
        m_gm->UnRegisterText(m_renderedText);
    VCStaticText::operator=(other);
    m_unicodeText = other.m_unicodeText;
    m_renderedText = nullptr;
    m_redraw = true;
    return *this;
}

CUnicodeText::~CUnicodeText()
{
    if (m_gm != nullptr)
        m_gm->UnRegisterText(m_renderedText);
}

void CUnicodeText::DrawText(CGraphicManagerAbs& gm)
{
    if (m_redraw || m_renderedText == nullptr) {
        if (m_renderedText != nullptr)
            gm.UnRegisterText(m_renderedText);
        if (!m_unicodeText.empty()) {
            // Truncation works on m_unicodeText itself, so widening the rectangle later does not
            // bring back the cut characters.
            gm.TruncateStringToPixelsSize(m_font, m_rect.right - m_rect.left, m_truncation, m_unicodeText, kEllipsis);
            gm.RenderText(m_renderedText, m_unicodeText, m_font, m_textColor, m_justification, m_rect.Width(),
                          m_rect.Height());
        }
        m_redraw = false;
    }
    gm.DrawImage(m_background, m_rect.TopLeft());
    if (m_renderedText != nullptr)
        gm.DrawRenderedText(m_renderedText, m_rect.TopLeft());
    ClearRefresh();
}
