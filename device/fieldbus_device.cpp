/*
 * Maps the instrument's registers onto single Modbus transactions. OpenPort comes first, then
 * Search, which stores the slave address that the other reads and writes use. Nothing is cached,
 * so each call goes to the line again.
 */
#include "device/fieldbus_device.h"

#include <cstring>

namespace {

constexpr WORD IDENTITY_MARKER = 0x3010;
constexpr int IDENTITY_BYTES = 24;
constexpr int FIRMWARE_OFFSET = 4;

WORD WordAt(const BYTE* pBlock, int nWord) {
    // Low byte first: the bytes 10 30 (hex) give 0x3010.
    return static_cast<WORD>(pBlock[2 * nWord] | (pBlock[2 * nWord + 1] << 8));
}

}  // namespace

CFieldbusDevice::CFieldbusDevice() : m_probeData{}, m_bySlave(0xFF) {}

CFieldbusDevice::~CFieldbusDevice() = default;

int CFieldbusDevice::OpenPort(int nPort) {
    m_master.SetPortNumber(LOWORD(static_cast<DWORD>(nPort)));
    return m_master.Open();
}

int CFieldbusDevice::Search() {
    // The first address to answer wins. A silent one costs all the master's retries before the
    // next is tried, and if none answers m_bySlave keeps its old value.
    for (BYTE bySlave : SEARCH_ADDRESSES) {
        if (m_master.ReadHoldingRegisters(bySlave, 10, REG_PROBE, m_probeData) == LINK_OK) {
            m_bySlave = bySlave;
            return 1;
        }
    }
    return 0;
}

bool CFieldbusDevice::ReadIdentity(BYTE* pBlock) {
    if (m_master.ReadHoldingRegisters(m_bySlave, IDENTITY_BYTES / 2, REG_IDENTITY, pBlock) != LINK_OK) return false;
    return WordAt(pBlock, 0) == IDENTITY_MARKER;
}

WORD CFieldbusDevice::ReadFieldbusKind() {
    BYTE abyBlock[IDENTITY_BYTES];
    if (!ReadIdentity(abyBlock)) return 0;
    return WordAt(abyBlock, 1);
}

int CFieldbusDevice::ReadFirmware(char* pszDest) {
    BYTE abyBlock[IDENTITY_BYTES];
    if (!ReadIdentity(abyBlock)) return 0;
    // Bounds the strlen below: bytes 4 to 22 leave at most 19 characters, which with the zero make
    // 20.
    abyBlock[IDENTITY_BYTES - 1] = 0;
    const char* pszText = reinterpret_cast<const char*>(abyBlock + FIRMWARE_OFFSET);
    std::memcpy(pszDest, pszText, std::strlen(pszText) + 1);
    return 1;
}

int CFieldbusDevice::ReadParameter(WORD wRegister, WORD* pwValue) {
    BYTE abyData[2];
    if (m_master.ReadHoldingRegisters(m_bySlave, 1, wRegister, abyData) != LINK_OK) return 0;
    *pwValue = static_cast<WORD>(abyData[0] | (abyData[1] << 8));
    return 1;
}

int CFieldbusDevice::WriteParameter(WORD wRegister, int nValue) {
    // Only the low 16 bits are sent, low byte first: 500 (0x01F4) goes out as F4 01.
    const BYTE abyData[2] = {LOBYTE(static_cast<DWORD>(nValue)), HIBYTE(static_cast<DWORD>(nValue))};
    return m_master.WriteMultipleRegisters(m_bySlave, 1, wRegister, abyData) == LINK_OK ? 1 : 0;
}
