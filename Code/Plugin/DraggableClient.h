// Makes every empty spot of the skinned window act as its caption, so that the window can be
// dragged by its background while clicks on controls still reach them.
#pragma once

#include "CustomHitTest.h"

class CStandardGUI_X;
class COxilAudioMorvaneAlg;

class CDraggableClient : public CCustomHitTest
{
public:
    CDraggableClient();
    ~CDraggableClient() override;                                     // 0
    // A point on a control keeps the default answer; elsewhere the caption (the top caption
    // height of the caption rectangle's bottom, or the whole window when that is 0) answers
    // HTCAPTION in a top-level window and HTTRANSPARENT in a child, so its parent is asked.
    LRESULT HitTest(int x, int y, LRESULT defaultResult) override;    // 1

    void SetOwners(CStandardGUI_X* gui, COxilAudioMorvaneAlg* algorithm);

    CStandardGUI_X* m_gui;               // not owned
    COxilAudioMorvaneAlg* m_algorithm;   // not owned
};
