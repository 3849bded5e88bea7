// The contract of every page the main dialog hosts: a child dialog that
// knows the instrument's firmware generation, fills itself from the
// instrument, writes itself back and rebuilds its generation's lists.
#pragma once

#include "platform/afx/afx.h"

class CFieldbusDevice;

class CFieldbusPage : public CDialog {
public:
    // The main dialog passes no parent; the tab host gives the real one
    // when it creates the window.
    explicit CFieldbusPage(UINT nIDTemplate, CWnd* pParent = nullptr);

    // Both return 1 on success; callers treat every other value as failure.
    // The device is the caller's, lent for the one call.
    virtual int WriteToDevice(CFieldbusDevice* pDevice) = 0;
    virtual int ReadFromDevice(CFieldbusDevice* pDevice) = 0;
    // Only GEN_CURRENT selects the newer lists; any other value the older.
    virtual void SetGeneration(int nGeneration) = 0;

protected:
    // Outlives the page's windows, so a page created again keeps the lists
    // of the last generation set.
    int m_generation;
};
