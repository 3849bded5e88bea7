// The contract of every page the main dialog hosts: a child dialog that
// knows the instrument's firmware generation, fills itself from the
// instrument, writes itself back and rebuilds its generation's lists.
#pragma once

#include <optional>
#include <span>

#include "device/setting_writes.h"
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
    // The value a control shows: none for a list without selection or an
    // address the up-down control refuses (empty or out of its range).
    static std::optional<WORD> ShownValue(const CSpinButtonCtrl& spin);
    static std::optional<WORD> ShownValue(const CComboBox& list);

    // Sends the settings the user changed since the last read, in the order
    // given, after checking them all: when a setting shows no value nothing
    // goes out, its refusal text (if any) is shown, and the result is 0.
    // With nothing changed nothing is sent and the result is the last
    // read's; otherwise 1 when every write was acknowledged.
    int WriteChangedSettings(CFieldbusDevice* pDevice, std::span<const FIELDBUS_SETTING> settings,
                             std::span<const LPCSTR> refusals);

    // Outlives the page's windows, so a page created again keeps the lists
    // of the last generation set.
    int m_generation;
    // The result of the last read of this window; a new window has had none.
    int m_nLastReadResult;
};
