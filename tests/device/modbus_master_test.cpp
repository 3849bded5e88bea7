#include "device/modbus_master.h"

#include <gtest/gtest.h>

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
    }
    CModbusMaster master;
};

Bytes Damaged(Bytes frame) {
    frame.back() ^= 0x01;
    return frame;
}

TEST(ModbusCrc, MatchesTheStandardCheckValues) {
    const BYTE request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
    WORD crc = CModbusMaster::Crc16(6, request);
    EXPECT_EQ(LOBYTE(crc), 0x84);
    EXPECT_EQ(HIBYTE(crc), 0x0A);
    EXPECT_EQ(CModbusMaster::Crc16(0, request), 0xFFFF);
    const char* check = "123456789";
    EXPECT_EQ(CModbusMaster::Crc16(9, reinterpret_cast<const BYTE*>(check)), 0x4B37);
}

TEST(ModbusCrc, TablesAgreeWithTheBitwiseMethodOnRandomData) {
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
    EXPECT_EQ(TheLine().read_requests, (std::vector<DWORD>{25}));
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(data[19], 20);
}

TEST_F(ModbusMasterTest, WriteRequestMatchesTheWireExampleAndAcceptsItsReply) {
    TheLine().replies.push_back({0x3F, 0x10, 0x30, 0x11, 0x00, 0x01, 0x5A, 0x12});
    const BYTE data[] = {0x05, 0x00};
    EXPECT_EQ(master.WriteMultipleRegisters(0x3F, 1, 0x3011, data), LINK_OK);
    ASSERT_EQ(TheLine().writes.size(), 1u);
    EXPECT_EQ(TheLine().writes[0], (Bytes{0x3F, 0x10, 0x30, 0x11, 0x00, 0x01, 0x02, 0x05, 0x00, 0x8E, 0x23}));
    EXPECT_EQ(TheLine().read_requests, (std::vector<DWORD>{8}));
}

TEST_F(ModbusMasterTest, TwelveRegisterReadWaitsForTwentyNineBytes) {
    BYTE data[24];
    master.ReadHoldingRegisters(1, 12, 0x3010, data);
    EXPECT_EQ(TheLine().read_requests, (std::vector<DWORD>{29, 29, 29}));
}

struct AttemptCase {
    const char* name;
    std::vector<Bytes> replies;
    int code;
    size_t requests;
};

void PrintTo(const AttemptCase& c, std::ostream* os) { *os << c.name; }


class ReadAttempts : public ModbusMasterTest, public ::testing::WithParamInterface<AttemptCase> {};

const Bytes kGood = WithCrc({0x3F, 0x03, 0x02, 0x05, 0x00});
const Bytes kOtherSlave = WithCrc({0x3E, 0x03, 0x02, 0x05, 0x00});
const Bytes kException = WithCrc({0x3F, 0x83, 0x02});

TEST_P(ReadAttempts, GiveTheLastCodeAfterTheRightNumberOfIdenticalRequests) {
    for (const Bytes& r : GetParam().replies) TheLine().replies.push_back(r);
    BYTE data[2] = {0xEE, 0xEE};
    EXPECT_EQ(master.ReadHoldingRegisters(0x3F, 1, 0x3011, data), GetParam().code);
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
    ::testing::Values(AttemptCase{"good_first", {kGood}, LINK_OK, 1},
                      AttemptCase{"bad_crc_thrice", {Damaged(kGood), Damaged(kGood), Damaged(kGood)}, LINK_CRC_MISMATCH, 3},
                      AttemptCase{"other_slave_thrice", {kOtherSlave, kOtherSlave, kOtherSlave}, LINK_OTHER_SLAVE, 3},
                      AttemptCase{"exception_thrice", {kException, kException, kException}, LINK_TRANSFER_FAILED, 3},
                      AttemptCase{"silence", {}, LINK_TRANSFER_FAILED, 3},
                      AttemptCase{"crc_then_slave_then_silence", {Damaged(kGood), kOtherSlave}, LINK_TRANSFER_FAILED, 3},
                      AttemptCase{"silence_then_slave", {{}, {}, kOtherSlave}, LINK_OTHER_SLAVE, 3},
                      AttemptCase{"good_on_third", {Damaged(kGood), kException, kGood}, LINK_OK, 3},
                      AttemptCase{"wrong_byte_count_accepted", {WithCrc({0x3F, 0x03, 0x09, 0x05, 0x00})}, LINK_OK, 1},
                      AttemptCase{"trailing_bytes_cut_off", {[] {
                                      Bytes r = kGood;
                                      r.insert(r.end(), {0x99, 0x98});
                                      return r;
                                  }()},
                                  LINK_OK, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModbusMasterTest, WriteAcceptsAReplyWhoseEchoDiffers) {
    TheLine().replies.push_back(WithCrc({0x3F, 0x10, 0x12, 0x34, 0x00, 0x07}));
    const BYTE data[] = {1, 2};
    EXPECT_EQ(master.WriteMultipleRegisters(0x3F, 1, 0x3011, data), LINK_OK);
    EXPECT_EQ(TheLine().writes.size(), 1u);
}

TEST_F(ModbusMasterTest, NoPortMeansMinusOneWithoutLineTraffic) {
    CModbusMaster closed;
    BYTE data[24] = {};
    EXPECT_EQ(closed.ReadHoldingRegisters(0xFF, 12, 0x3010, data), LINK_NO_PORT);
    EXPECT_EQ(closed.WriteMultipleRegisters(0xFF, 1, 0x3011, data), LINK_NO_PORT);
    EXPECT_TRUE(TheLine().writes.empty());
}

TEST_F(ModbusMasterTest, RandomRepliesNeverOverrunTheFrameBuffersOrTheDestination) {
    std::mt19937 rng(42);
    for (int round = 0; round < 500; ++round) {
        WORD count = static_cast<WORD>(1 + rng() % 125);
        for (int attempt = 0; attempt < 3; ++attempt) {
            Bytes reply(rng() % 400);
            for (BYTE& b : reply) b = static_cast<BYTE>(rng());
            if (!reply.empty() && rng() % 2) reply[0] = 0x11;
            TheLine().replies.push_back(reply);
        }
        Bytes dest(2 * count + 2, 0xCD);
        master.ReadHoldingRegisters(0x11, count, 0x3000, dest.data() + 1);
        ASSERT_EQ(dest.front(), 0xCD);
        ASSERT_EQ(dest.back(), 0xCD);
        for (DWORD n : TheLine().read_requests) ASSERT_LE(n, 255u);
        TheLine().replies.clear();
        TheLine().received.clear();
        TheLine().read_requests.clear();
    }
}

}  // namespace
