// The contract of every page the main dialog hosts: a child dialog that
// knows the instrument's firmware generation, fills itself from the
// instrument, writes itself back and rebuilds its generation's lists.
//
// The fieldbus pages also keep, per setting, what they know the card holds
// (the value last read in range or out of it, or written and read back, or
// nothing) and whether the user set it (typed or spun the address, picked a
// list entry; the page's own SetPos and SetCurSel do not count) since the
// page last read it. Apply writes only what the user set and the card is not
// known to hold already.
#pragma once

#include <optional>
#include <vector>

#include "device/card_fields.h"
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
    // One setting on the page: its card field, its control (the address box
    // with its up-down, or a list) and what the page knows of it.
    struct PAGE_FIELD {
        const CARD_FIELD* pField;
        int nEditId;
        CSpinButtonCtrl* pSpin;
        CComboBox* pList;
        std::optional<WORD> known;
        bool bSet;
    };

    // The card's settings in write order, each with its control; knowledge
    // starts empty. Called once the controls are bound.
    void AttachFields(WORD wKind, CSpinButtonCtrl* pAddressSpin, int nAddressEditId,
                      std::initializer_list<CComboBox*> lists);
    // Reads every setting: a value in range is shown and known; one out of
    // range is known, refused with its field's text, and the control keeps
    // what it showed; a failed read leaves nothing known. A list that does
    // not decide the result shows no entry unless its value is accepted.
    // 1 when every field that decides the result was accepted.
    int ReadFields(CFieldbusDevice* pDevice);
    // Checks every setting the user set from what its control shows (the
    // box's text, the list's entry) and refuses the whole Apply, with the
    // field's text, when one shows no value; then writes, in order, each set
    // setting the card is not known to hold, and reads it back. 1 when every
    // setting the user set is known to hold what is shown; with none set,
    // the last read's result.
    int WriteFields(CFieldbusDevice* pDevice);
    // What the control shows, when it is a value the field accepts.
    std::optional<WORD> ShownValue(const PAGE_FIELD& field) const;
    // A list rebuilt by the program holds no choice of the user's.
    void ForgetListChoice(const CComboBox& list);

    // Marks the setting whose control the user changed.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Outlives the page's windows, so a page created again keeps the lists
    // of the last generation set.
    int m_generation;
    // The result of the last read of this window; a new window has had none.
    int m_nLastReadResult;
    std::vector<PAGE_FIELD> m_fields;
    // The page itself is changing a control: not the user's input.
    bool m_bShowing;

private:
    void Show(PAGE_FIELD& field, WORD wValue);
    void ShowNone(PAGE_FIELD& field);
};
