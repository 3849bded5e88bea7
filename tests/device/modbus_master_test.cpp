#include "device/modbus_master.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <random>

#include "tests/support/fake_comm.h"

namespace {

using fakecomm::Bytes;
using fakecomm::TheLine;
using fakecomm::WithCrc;

class ModbusMasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakecomm::Reset();
        ASSERT_EQ(master.Open(), 1);
        // The tests look at what the transfers do, from an open port.
        TheLine().calls.clear();
    }
    CModbusMaster master;
};

// Flips one bit of the last byte, the high CRC byte, and leaves the address and the low CRC byte
// right. The frame is taken by value, so the shared constants stay intact.
Bytes Damaged(Bytes frame) {
    frame.back() ^= 0x01;
    return frame;
}

TEST(ModbusCrc, MatchesTheStandardCheckValues) {
    const BYTE request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
    WORD crc = CModbusMaster::Crc16(6, request);
    // The CRC is 0x0A84 and its low byte goes first on the wire, as 84 0A.
    EXPECT_EQ(LOBYTE(crc), 0x84);
    EXPECT_EQ(HIBYTE(crc), 0x0A);
    // With no bytes to work on, the starting value comes back unchanged.
    EXPECT_EQ(CModbusMaster::Crc16(0, request), 0xFFFF);
    const char* check = "123456789";
    EXPECT_EQ(CModbusMaster::Crc16(9, reinterpret_cast<const BYTE*>(check)), 0x4B37);
}

TEST(ModbusCrc, TablesAgreeWithTheBitwiseMethodOnRandomData) {
    // The fixed seed makes a failure repeatable. Lengths run from 0 to 255, so the empty message
    // can come up too.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        Bytes data(rng() % 256);
        for (BYTE& b : data) b = static_cast<BYTE>(rng());
        Bytes framed = WithCrc(data);
        WORD crc = CModbusMaster::Crc16(static_cast<WORD>(data.size()), data.data());
        ASSERT_EQ(LOBYTE(crc), framed[data.size()]);
        ASSERT_EQ(HIBYTE(crc), framed[data.size() + 1]);
    }
}

TEST_F(ModbusMasterTest, ReadRequestMatchesTheWireExample) {
    TheLine().replies.push_back(WithCrc({0xFF, 0x03, 20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    BYTE data[20] = {};
    ASSERT_EQ(master.ReadHoldingRegisters(0xFF, 10, 0x3000, data), LINK_OK);
    ASSERT_EQ(TheLine().writes.size(), 1u);
    EXPECT_EQ(TheLine().writes[0], (Bytes{0xFF, 0x03, 0x30, 0x00, 0x00, 0x0A, 0xDF, 0x13}));
    // Ten registers need 3 header bytes, 20 data bytes and 2 CRC bytes, asked for in a single read
    // of 25.
    EXPECT_EQ(TheLine().read_requests, (std::vector<DWORD>{25}));
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(data[19], 20);
}

TEST_F(ModbusMasterTest, WriteRequestMatchesTheWireExampleAndAcceptsItsReply) {
    // The reply and the expected request carry their CRC bytes written out, so this test does not
    // lean on WithCrc. A write reply has 8 bytes however many registers were written.
    TheLine().replies.push_back({0x3F, 0x10, 0x30, 0x11, 0x00, 0x01, 0x5A, 0x12});
    const BYTE data[] = {0x05, 0x00};
    EXPECT_EQ(master.WriteMultipleRegisters(0x3F, 1, 0x3011, data), LINK_OK);
    ASSERT_EQ(TheLine().writes.size(), 1u);
    // The data bytes go out in the order given, 05 00; the master itself swaps nothing.
    EXPECT_EQ(TheLine().writes[0], (Bytes{0x3F, 0x10, 0x30, 0x11, 0x00, 0x01, 0x02, 0x05, 0x00, 0x8E, 0x23}));
    EXPECT_EQ(TheLine().read_requests, (std::vector<DWORD>{8}));
}

TEST_F(ModbusMasterTest, TwelveRegisterReadWaitsForTwentyNineBytes) {
    BYTE data[24];
    master.ReadHoldingRegisters(1, 12, 0x3010, data);
    // No reply is queued, so all three attempts run out, and each must ask for 5 + 2 * 12 = 29
    // bytes.
    EXPECT_EQ(TheLine().read_requests, (std::vector<DWORD>{29, 29, 29}));
}

struct AttemptCase {
    const char* name;
    std::vector<Bytes> replies;
    int code;
    size_t requests;
    LinkCause cause;
    BYTE exception = 0;
};

void PrintTo(const AttemptCase& c, std::ostream* os) { *os << c.name; }


class ReadAttempts : public ModbusMasterTest, public ::testing::WithParamInterface<AttemptCase> {};

const Bytes kGood = WithCrc({0x3F, 0x03, 0x02, 0x05, 0x00});
const Bytes kOtherSlave = WithCrc({0x3E, 0x03, 0x02, 0x05, 0x00});
const Bytes kException = WithCrc({0x3F, 0x83, 0x02});
const Bytes kBusy = WithCrc({0x3F, 0x83, 0x06});

TEST_P(ReadAttempts, GiveTheLastCodeAfterTheRightNumberOfIdenticalRequests) {
    for (const Bytes& r : GetParam().replies) TheLine().replies.push_back(r);
    BYTE data[2] = {0xEE, 0xEE};
    EXPECT_EQ(master.ReadHoldingRegisters(0x3F, 1, 0x3011, data), GetParam().code);
    EXPECT_EQ(master.m_lastCause, GetParam().cause);
    EXPECT_EQ(master.m_byLastException, GetParam().exception);
    ASSERT_EQ(TheLine().writes.size(), GetParam().requests);
    for (const Bytes& w : TheLine().writes) EXPECT_EQ(w, TheLine().writes[0]);
    if (GetParam().code == LINK_OK) {
        EXPECT_EQ(data[0], 0x05);
    } else {
        EXPECT_EQ(data[0], 0xEE) << "a failed transaction leaves the destination alone";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadAttempts,
    ::testing::Values(
        AttemptCase{"good_first", {kGood}, LINK_OK, 1, LinkCause::None},
        AttemptCase{"bad_crc_thrice", {Damaged(kGood), Damaged(kGood), Damaged(kGood)}, LINK_CRC_MISMATCH, 3, LinkCause::CrcError},
        AttemptCase{"other_slave_thrice", {kOtherSlave, kOtherSlave, kOtherSlave}, LINK_OTHER_SLAVE, 3, LinkCause::OtherSlave},
        AttemptCase{"exception_thrice", {kException, kException, kException}, LINK_TRANSFER_FAILED, 3, LinkCause::Exception, 2},
        AttemptCase{"busy_then_silence", {kBusy, kBusy}, LINK_TRANSFER_FAILED, 3, LinkCause::TimeOut},
        AttemptCase{"silence_then_busy", {{}, {}, kBusy}, LINK_TRANSFER_FAILED, 3, LinkCause::Exception, 6},
        AttemptCase{"exception_from_another_slave", {{}, {}, WithCrc({0x3E, 0x83, 0x06})}, LINK_TRANSFER_FAILED, 3, LinkCause::ShortReply},
        AttemptCase{"exception_with_bad_crc", {{}, {}, Damaged(kBusy)}, LINK_TRANSFER_FAILED, 3, LinkCause::ShortReply},
        AttemptCase{"silence", {}, LINK_TRANSFER_FAILED, 3, LinkCause::TimeOut},
        AttemptCase{"short_reply", {{}, {}, {0x3F, 0x03, 0x02}}, LINK_TRANSFER_FAILED, 3, LinkCause::ShortReply},
        AttemptCase{"crc_then_slave_then_silence", {Damaged(kGood), kOtherSlave}, LINK_TRANSFER_FAILED, 3, LinkCause::TimeOut},
        AttemptCase{"silence_then_slave", {{}, {}, kOtherSlave}, LINK_OTHER_SLAVE, 3, LinkCause::OtherSlave},
        AttemptCase{"good_on_third", {Damaged(kGood), kBusy, kGood}, LINK_OK, 3, LinkCause::None},
        // Sound replies to some other request: the checks of the header refuse them.
        AttemptCase{"wrong_byte_count", {{}, {}, WithCrc({0x3F, 0x03, 0x09, 0x05, 0x00})}, LINK_TRANSFER_FAILED, 3, LinkCause::WrongReply},
        AttemptCase{"function_4", {{}, {}, WithCrc({0x3F, 0x04, 0x02, 0x05, 0x00})}, LINK_TRANSFER_FAILED, 3, LinkCause::WrongReply},
        AttemptCase{"function_6", {{}, {}, WithCrc({0x3F, 0x06, 0x02, 0x05, 0x00})}, LINK_TRANSFER_FAILED, 3, LinkCause::WrongReply},
        AttemptCase{"function_16", {{}, {}, WithCrc({0x3F, 0x10, 0x02, 0x05, 0x00})}, LINK_TRANSFER_FAILED, 3, LinkCause::WrongReply},
        AttemptCase{"trailing_bytes_cut_off", {[] {
                        Bytes r = kGood;
                        r.insert(r.end(), {0x99, 0x98});
                        return r;
                    }()},
                    LINK_OK, 1, LinkCause::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModbusMasterTest, WriteMakesThreeIdenticalAttemptsThenGivesTheLastCode) {
    const BYTE data[] = {0x05, 0x00};
    EXPECT_EQ(master.WriteMultipleRegisters(0x3F, 1, 0x3011, data), LINK_TRANSFER_FAILED);
    ASSERT_EQ(TheLine().writes.size(), 3u);
    // Writes are repeated like reads, byte for byte, when no reply comes.
    for (const Bytes& w : TheLine().writes) EXPECT_EQ(w, TheLine().writes[0]);
}

// Each damage alone must fail the check; the CRC is looked at before the
// address, so a damaged reply from another slave is a CRC failure.
TEST_F(ModbusMasterTest, CheckReplyLooksAtBothCrcBytesThenTheAddress) {
    struct Case {
        const char* name;
        Bytes reply;
        int code;
    };
    Bytes lowDamaged = kGood;
    lowDamaged[lowDamaged.size() - 2] ^= 0x01;
    const Case cases[] = {{"low CRC byte", lowDamaged, LINK_CRC_MISMATCH},
                          {"high CRC byte", Damaged(kGood), LINK_CRC_MISMATCH},
                          {"other slave, damaged", Damaged(kOtherSlave), LINK_CRC_MISMATCH},
                          {"other slave", kOtherSlave, LINK_OTHER_SLAVE},
                          {"good", kGood, LINK_OK}};
    const Bytes request = WithCrc({0x3F, 0x03, 0x30, 0x11, 0x00, 0x01});
    std::copy(request.begin(), request.end(), master.m_pTxBuffer);
    for (const Case& c : cases) {
        std::copy(c.reply.begin(), c.reply.end(), master.m_pRxBuffer);
        EXPECT_EQ(master.CheckReply(static_cast<WORD>(c.reply.size())), c.code) << c.name;
    }
}

// A request no frame buffer can hold, or a reply length below the shortest
// frame, is refused with LINK_NO_PORT before a buffer or the line is touched.
TEST_F(ModbusMasterTest, RefusesWhatNoFrameCanHold) {
    BYTE data[256];
    std::fill(std::begin(data), std::end(data), 0xCD);
    std::fill(master.m_pTxBuffer, master.m_pTxBuffer + CModbusMaster::FRAME_BUFFER_SIZE, 0xAB);
    // A read reply takes 5 + 2 * n bytes, so 125 registers give 255 and 126 give 257. A write
    // request takes 9 + 2 * n, so 123 registers give 255 and 124 give 257.
    EXPECT_EQ(master.ReadHoldingRegisters(1, 126, 0x3000, data), LINK_NO_PORT);
    EXPECT_EQ(master.WriteMultipleRegisters(1, 124, 0x3000, data), LINK_NO_PORT);
    EXPECT_EQ(master.SendRequest(256), LINK_NO_PORT);
    // The shortest frame, an exception reply, has 5 bytes, so 4 is one too few; 256 is one above
    // the largest length.
    EXPECT_EQ(master.ReceiveReply(4), LINK_NO_PORT);
    EXPECT_EQ(master.ReceiveReply(256), LINK_NO_PORT);
    EXPECT_EQ(master.CheckReply(4), LINK_NO_PORT);
    EXPECT_EQ(master.CheckReply(0), LINK_NO_PORT);
    EXPECT_EQ(master.Write(-1, data), LINK_NO_PORT);
    EXPECT_EQ(master.Read(-1, data), LINK_NO_PORT);
    EXPECT_TRUE(TheLine().calls.empty());
    EXPECT_EQ(data[0], 0xCD);
    EXPECT_EQ(master.m_pTxBuffer[0], 0xAB);
    // A refusal is not a line error and must not be counted as one.
    EXPECT_EQ(master.m_nErrorCount, 0);

    // The reply begins with 0x11 and not with slave 1, so this read still fails. What counts is
    // that it gets as far as the line.
    TheLine().replies.push_back(WithCrc(Bytes(3 + 250, 0x11)));
    EXPECT_NE(master.ReadHoldingRegisters(1, 125, 0x3000, data), LINK_NO_PORT) << "the largest read fits";
    EXPECT_NE(master.WriteMultipleRegisters(1, 123, 0x3000, data), LINK_NO_PORT) << "the largest write fits";
}

// A read before the first request that waits two read time-outs for a
// byte: the wait for a quiet line (the frame silence waits milliseconds).
bool WaitedForAQuietLine() {
    const auto& calls = TheLine().calls;
    const auto firstWrite = std::find(calls.begin(), calls.end(), "write");
    const auto reads = static_cast<std::size_t>(std::count(calls.begin(), firstWrite, "read"));
    for (std::size_t i = 0; i < reads && i < TheLine().read_timeouts.size(); ++i)
        if (TheLine().read_timeouts[i].ReadTotalTimeoutConstant >= 200) return true;
    return false;
}

// Only a time-out or a short reply can leave a reply on its way; a reply
// that failed its CRC or came from another slave was whole. A new port owes
// nothing, and neither does another slave.
TEST_F(ModbusMasterTest, WaitsForAQuietLineOnlyWhereAReplyMayStillCome) {
    struct Case {
        const char* name;
        std::vector<Bytes> replies;
        bool reopen;
        BYTE nextSlave;
        bool waits;
    };
    const Bytes shortReply = {0x3F, 0x03, 0x02};
    const Case cases[] = {{"time-out", {}, false, 0x3F, true},
                          {"short reply", {shortReply, shortReply, shortReply}, false, 0x3F, true},
                          {"exception reply", {kException, kException, kException}, false, 0x3F, true},
                          {"damaged CRC", {Damaged(kGood), Damaged(kGood), Damaged(kGood)}, false, 0x3F, false},
                          {"other slave", {kOtherSlave, kOtherSlave, kOtherSlave}, false, 0x3F, false},
                          {"time-out, then Open", {}, true, 0x3F, false},
                          {"time-out, then another slave", {}, false, 0x3E, false}};
    for (const Case& c : cases) {
        fakecomm::Reset();
        CModbusMaster fresh;
        ASSERT_EQ(fresh.Open(), 1);
        for (const Bytes& r : c.replies) TheLine().replies.push_back(r);
        BYTE data[2];
        EXPECT_NE(fresh.ReadHoldingRegisters(0x3F, 1, 0x3011, data), LINK_OK) << c.name;
        if (c.reopen) {
            ASSERT_EQ(fresh.Open(), 1);
        }
        TheLine().calls.clear();
        TheLine().read_timeouts.clear();
        TheLine().replies.push_back(WithCrc({c.nextSlave, 0x03, 0x02, 0x05, 0x00}));
        EXPECT_EQ(fresh.ReadHoldingRegisters(c.nextSlave, 1, 0x3011, data), LINK_OK) << c.name;
        EXPECT_EQ(WaitedForAQuietLine(), c.waits) << c.name;
    }
}

// A write is acknowledged only by the echo of its own function, register
// and count: the reply to the write of another register is not its own.
TEST_F(ModbusMasterTest, WriteTakesOnlyItsOwnEchoAsAcknowledged) {
    struct Case {
        const char* name;
        Bytes reply;
        int code;
        LinkCause cause;
    };
    const Case cases[] = {
        {"own echo", WithCrc({0x3F, 0x10, 0x30, 0x13, 0x00, 0x01}), LINK_OK, LinkCause::None},
        {"another register", WithCrc({0x3F, 0x10, 0x30, 0x11, 0x00, 0x01}), LINK_TRANSFER_FAILED, LinkCause::WrongReply},
        {"another count", WithCrc({0x3F, 0x10, 0x30, 0x13, 0x00, 0x02}), LINK_TRANSFER_FAILED, LinkCause::WrongReply},
        {"function 6", WithCrc({0x3F, 0x06, 0x30, 0x13, 0x00, 0x01}), LINK_TRANSFER_FAILED, LinkCause::WrongReply},
        {"read reply", WithCrc({0x3F, 0x03, 0x02, 0x05, 0x00, 0x00}), LINK_TRANSFER_FAILED, LinkCause::WrongReply},
        {"illegal data value", WithCrc({0x3F, 0x90, 0x03}), LINK_TRANSFER_FAILED, LinkCause::Exception},
    };
    const BYTE data[] = {1, 0};
    for (const Case& c : cases) {
        fakecomm::Reset();
        CModbusMaster fresh;
        ASSERT_EQ(fresh.Open(), 1);
        TheLine().replies = {c.reply, c.reply, c.reply};
        EXPECT_EQ(fresh.WriteMultipleRegisters(0x3F, 1, 0x3013, data), c.code) << c.name;
        EXPECT_EQ(fresh.m_lastCause, c.cause) << c.name;
        EXPECT_EQ(TheLine().writes.size(), c.code == LINK_OK ? 1u : 3u) << c.name;
    }
}

TEST_F(ModbusMasterTest, NoPortMeansMinusOneWithoutLineTraffic) {
    CModbusMaster closed;
    BYTE data[24] = {};
    EXPECT_EQ(closed.ReadHoldingRegisters(0xFF, 12, 0x3010, data), LINK_NO_PORT);
    EXPECT_EQ(closed.WriteMultipleRegisters(0xFF, 1, 0x3011, data), LINK_NO_PORT);
    EXPECT_EQ(closed.m_lastCause, LinkCause::NoPort);
    EXPECT_TRUE(TheLine().writes.empty());
}

TEST_F(ModbusMasterTest, RandomRepliesNeverOverrunTheFrameBuffersOrTheDestination) {
    std::mt19937 rng(42);
    for (int round = 0; round < 500; ++round) {
        // Covers 1 to 125 registers, the whole range a read accepts.
        WORD count = static_cast<WORD>(1 + rng() % 125);
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Up to 399 bytes, well beyond the 255 a frame may have, and sometimes none at all.
            Bytes reply(rng() % 400);
            for (BYTE& b : reply) b = static_cast<BYTE>(rng());
            if (!reply.empty() && rng() % 2) reply[0] = 0x11;
            TheLine().replies.push_back(reply);
        }
        // One guard byte on each side of the destination; the read gets the space between them,
        // exactly 2 bytes per register.
        Bytes dest(2 * count + 2, 0xCD);
        // The code is ignored, since random bytes may fail in several ways; only the memory around
        // the data matters.
        master.ReadHoldingRegisters(0x11, count, 0x3000, dest.data() + 1);
        ASSERT_EQ(dest.front(), 0xCD);
        ASSERT_EQ(dest.back(), 0xCD);
        for (DWORD n : TheLine().read_requests) ASSERT_LE(n, 255u);
        // Unused replies and unread bytes would otherwise carry over into the next round.
        TheLine().replies.clear();
        TheLine().received.clear();
        TheLine().read_requests.clear();
    }
}

}  // namespace
