// Ids of the exchange tests' dialog and its controls.
#pragma once

#define IDD_EXCHANGE 200
#define IDC_TEXT 101
#define IDC_CHECK 102
#define IDC_RADIO_ONE 110
#define IDC_RADIO_TWO 111
#define IDC_RADIO_LABEL 112
#define IDC_RADIO_THREE 113
#define IDC_RADIO_NEXT_GROUP 114
#define IDC_LIST 120
#define IDC_COMBO 121
#define IDC_SCROLL 130
#define IDC_TRACK 131
#define IDC_ADDRESS 132
#define IDC_MISSING 199
