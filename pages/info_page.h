// The page shown while no fieldbus card is known: a title, the maker's logo
// and the fieldbus kinds the tool supports. Nothing to read or write.
#pragma once

#include "controls/screen_pictures.h"
#include "controls/title_banner.h"
#include "pages/fieldbus_page.h"

class CInfoPage : public CFieldbusPage {
public:
    explicit CInfoPage(CWnd* pParent = nullptr);

    // 0 always; the device is not touched.
    int WriteToDevice(CFieldbusDevice* pDevice) override;
    int ReadFromDevice(CFieldbusDevice* pDevice) override;
    // Nothing here depends on the generation; the value is not even kept.
    void SetGeneration(int nGeneration) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

protected:
    CTitleBanner m_banner;
    CScreenPictures m_pictures;
};
