// Arbitrary reply bytes for arbitrary reads and writes of the master: the
// first bytes choose the transaction, the rest are cut into up to three
// replies, one per attempt. Nothing may be written outside the frame
// buffers or the destination, and a success must carry a reply whose CRC,
// slave address, function code and byte count or echo are right. The line trace is on, into nothing, as it
// reads every reply too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "device/line_trace.h"
#include "device/modbus_master.h"
#include "tests/support/fake_comm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CLineTrace trace;
    static const bool traced = trace.Start("/dev/null");
    if (!traced || size < 5) return 0;
    const bool write = data[0] & 1;
    const BYTE slave = data[1];
    // As many registers as one frame holds (a 255-byte reply, a 255-byte
    // request); the program itself asks for at most 12.
    const WORD count = static_cast<WORD>(1 + data[2] % (write ? 123 : 125));
    const WORD first = static_cast<WORD>(data[3] << 8 | data[4]);
    data += 5;
    size -= 5;

    fakecomm::Reset();
    std::size_t cut1 = size / 3, cut2 = 2 * size / 3;
    if (size > 0) {
        cut1 = data[0] % (size + 1);
        cut2 = cut1 + (size > cut1 ? data[size - 1] % (size - cut1 + 1) : 0);
    }
    fakecomm::TheLine().replies.emplace_back(data, data + cut1);
    fakecomm::TheLine().replies.emplace_back(data + cut1, data + cut2);
    fakecomm::TheLine().replies.emplace_back(data + cut2, data + size);

    CModbusMaster master;
    master.SetTrace(&trace);
    if (master.Open() != 1) std::abort();
    // The destination is exactly as large as the request says; the fuzzer's
    // address checking catches a byte beyond it.
    auto* registers = new BYTE[2 * count];
    std::memset(registers, 0, 2 * count);
    const int result = write ? master.WriteMultipleRegisters(slave, count, first, registers)
                             : master.ReadHoldingRegisters(slave, count, first, registers);
    if (result != LINK_OK && result != LINK_CRC_MISMATCH && result != LINK_TRANSFER_FAILED && result != LINK_OTHER_SLAVE)
        std::abort();
    if (result == LINK_OK) {
        const WORD length = write ? 8 : static_cast<WORD>(2 * count + 5);
        if (master.m_pRxBuffer[0] != slave) std::abort();
        const WORD crc = CModbusMaster::Crc16(static_cast<WORD>(length - 2), master.m_pRxBuffer);
        if (master.m_pRxBuffer[length - 2] != LOBYTE(crc) || master.m_pRxBuffer[length - 1] != HIBYTE(crc)) std::abort();
        if (master.m_pRxBuffer[1] != (write ? 0x10 : 0x03)) std::abort();
        if (write ? std::memcmp(master.m_pRxBuffer + 2, master.m_pTxBuffer + 2, 4) != 0 : master.m_pRxBuffer[2] != 2 * count)
            std::abort();
        if (master.m_lastCause != LinkCause::None) std::abort();
    }
    delete[] registers;
    return 0;
}
