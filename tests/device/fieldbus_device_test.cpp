#include "device/fieldbus_device.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <string_view>

#include "tests/support/fake_comm.h"

namespace {

using fakecomm::Bytes;
using fakecomm::TheLine;
using fakecomm::WithCrc;

class FieldbusDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakecomm::Reset();
        ASSERT_EQ(device.OpenPort(2), 1);
    }
    // The size 23 is the three header bytes plus the 20 data bytes they announce, all zero;
    // WithCrc then adds the checksum.
    static Bytes ProbeReply(BYTE slave) {
        Bytes r{slave, 0x03, 20};
        r.resize(23, 0);
        return WithCrc(r);
    }
    // Pads the data with zeros to 24 bytes, the 12 registers of the identity block, so a case
    // needs to give only the bytes it cares about.
    static Bytes IdentityReply(BYTE slave, Bytes data) {
        Bytes r{slave, 0x03, 24};
        data.resize(24, 0);
        r.insert(r.end(), data.begin(), data.end());
        return WithCrc(r);
    }
    CFieldbusDevice device;
};

// Takes the first byte of each request, the slave address. Retries are separate frames, so three
// attempts show as three equal entries.
std::vector<BYTE> AddressesTried() {
    std::vector<BYTE> slaves;
    for (const Bytes& w : TheLine().writes) slaves.push_back(w[0]);
    return slaves;
}

TEST_F(FieldbusDeviceTest, OpenPortUsesTheLowSixteenBits) {
    // 0x10003 has 3 in its low sixteen bits, hence COM3.
    ASSERT_EQ(device.OpenPort(0x10003), 1);
    EXPECT_EQ(TheLine().opened_names.back(), "COM3");
}

TEST_F(FieldbusDeviceTest, SearchFindsAddress255AfterOneExchange) {
    TheLine().replies.push_back(ProbeReply(0xFF));
    EXPECT_EQ(device.Search(), 1);
    EXPECT_EQ(device.m_bySlave, 0xFF);
    EXPECT_EQ(AddressesTried(), (std::vector<BYTE>{0xFF}));
}

TEST_F(FieldbusDeviceTest, SearchFinds127AfterThreeFailedAttemptsAtEachEarlierAddress) {
    // Nine empty replies use up three attempts each at 0xFF, 0x3F and 0x5F; the tenth request, the
    // first to 0x7F, gets the answer.
    for (int i = 0; i < 9; ++i) TheLine().replies.push_back({});
    TheLine().replies.push_back(ProbeReply(0x7F));
    EXPECT_EQ(device.Search(), 1);
    EXPECT_EQ(device.m_bySlave, 0x7F);
    EXPECT_EQ(AddressesTried(), (std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0x3F, 0x3F, 0x3F, 0x5F, 0x5F, 0x5F, 0x7F}));
}

TEST_F(FieldbusDeviceTest, FailedSearchTriesAllSevenAddressesAndKeepsTheSlave) {
    // 0x42 is not among the addresses searched, so a slave left over from a failed probe would
    // show.
    device.m_bySlave = 0x42;
    EXPECT_EQ(device.Search(), 0);
    EXPECT_EQ(device.m_bySlave, 0x42);
    std::vector<BYTE> expected;
    for (BYTE a : {0xFF, 0x3F, 0x5F, 0x7F, 0x9F, 0xBF, 0xDF}) expected.insert(expected.end(), 3, a);
    EXPECT_EQ(AddressesTried(), expected);
}

TEST_F(FieldbusDeviceTest, SearchWithoutPortFailsWithoutTraffic) {
    // Never opened, unlike the fixture's device.
    CFieldbusDevice closed;
    EXPECT_EQ(closed.Search(), 0);
    EXPECT_EQ(closed.m_bySlave, 0xFF);
    EXPECT_TRUE(TheLine().writes.empty());
}

struct IdentityCase {
    const char* name;
    Bytes data;
    WORD kind;
    const char* firmware;  // null: not valid, destination untouched
};

void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }


class Identity : public FieldbusDeviceTest, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(Identity, KindAndFirmwareFollowTheMarkerAndTextRules) {
    // Kind and firmware are read by separate requests, so the same block is queued twice.
    TheLine().replies.push_back(IdentityReply(0xFF, GetParam().data));
    TheLine().replies.push_back(IdentityReply(0xFF, GetParam().data));
    EXPECT_EQ(device.ReadFieldbusKind(), GetParam().kind);
    char text[21];
    // The filler shows how far ReadFirmware writes: for "DN" the terminator is text[2], and
    // text[3] must still be '#'.
    std::memset(text, '#', sizeof text);
    int ok = device.ReadFirmware(text);
    if (GetParam().firmware) {
        EXPECT_EQ(ok, 1);
        EXPECT_STREQ(text, GetParam().firmware);
        EXPECT_EQ(text[strlen(GetParam().firmware) + 1], '#') << "nothing copied past the terminator";
    } else {
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(text[0], '#');
    }
    EXPECT_EQ(TheLine().writes[0], WithCrc({0xFF, 0x03, 0x30, 0x10, 0x00, 0x0C}));
}

// A string_view keeps its length, so text with a zero byte inside is copied whole.
Bytes Block(Bytes head, std::string_view text) {
    head.insert(head.end(), text.begin(), text.end());
    return head;
}

// The marker is 10 30, low byte first; swapped, it gives kind 0 and no firmware. The kind is read
// the same way, so 01 01 is 0x0101. Twenty letters fill the block, but only 19 come back, leaving
// room for the terminator.
INSTANTIATE_TEST_SUITE_P(
    Cases, Identity,
    ::testing::Values(IdentityCase{"profibus", Block({0x10, 0x30, 0x01, 0x00}, "PB 2.1"), 1, "PB 2.1"},
                      IdentityCase{"devicenet", Block({0x10, 0x30, 0x02, 0x00}, "DN"), 2, "DN"},
                      IdentityCase{"marker_high_byte_first", Block({0x30, 0x10, 0x01, 0x00}, "PB"), 0, nullptr},
                      IdentityCase{"kind_three", Block({0x10, 0x30, 0x03, 0x00}, "X"), 3, "X"},
                      IdentityCase{"kind_is_sixteen_bits", Block({0x10, 0x30, 0x01, 0x01}, ""), 0x0101, ""},
                      IdentityCase{"text_fills_block", Block({0x10, 0x30, 0x01, 0x00}, "ABCDEFGHIJKLMNOPQRST"), 1,
                                   "ABCDEFGHIJKLMNOPQRS"},
                      IdentityCase{"text_ends_early", Block({0x10, 0x30, 0x01, 0x00}, std::string_view("V1.2\0JUNKJUNK", 13)), 1,
                                   "V1.2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A value counts once two reads in a row give it: the wire example twice.
TEST_F(FieldbusDeviceTest, ReadParameterMatchesTheWireExample) {
    device.m_bySlave = 0x3F;
    for (int i = 0; i < 2; ++i) TheLine().replies.push_back({0x3F, 0x03, 0x02, 0x05, 0x00, 0x92, 0xD1});
    WORD value = 0;
    EXPECT_EQ(device.ReadParameter(REG_NODE_ADDRESS, &value), 1);
    EXPECT_EQ(value, 5);
    const Bytes request{0x3F, 0x03, 0x30, 0x11, 0x00, 0x01, 0xDF, 0xD1};
    EXPECT_EQ(TheLine().writes, (std::vector<Bytes>{request, request}));
}

TEST_F(FieldbusDeviceTest, ReadParameterDecodesLowByteFirstAndLeavesValueOnFailure) {
    for (int i = 0; i < 2; ++i) TheLine().replies.push_back(WithCrc({0xFF, 0x03, 0x02, 0x02, 0x01}));
    WORD value = 0;
    ASSERT_EQ(device.ReadParameter(REG_EXCHANGE_TABLE, &value), 1);
    EXPECT_EQ(value, 0x0102);
    value = 0x4242;
    EXPECT_EQ(device.ReadParameter(REG_BAUD_RATE, &value), 0);
    EXPECT_EQ(value, 0x4242);
}

// What the line answers to the reads of one register, after the node
// address was read as 7 (so 7 may be a copy of that reply), and what the
// read then gives: a value only when two reads in a row agree and neither
// could be another request's reply; after a disagreement or such a reply
// the reads start again once the line is quiet.
TEST_F(FieldbusDeviceTest, AParameterValueCountsOnlyOnceConfirmed) {
    auto reply = [](WORD value) { return WithCrc({0xFF, 0x03, 0x02, LOBYTE(value), HIBYTE(value)}); };
    struct Case {
        const char* name;
        std::vector<WORD> answers;  // 0xFFFF: no answer
        int result;
        WORD value;
    } cases[] = {
        {"two alike", {3, 3}, 1, 3},
        {"a disagreement, then two alike after a quiet line", {9, 3, 3, 3}, 1, 3},
        {"the address's value, then two alike after a quiet line", {7, 3, 3}, 1, 3},
        {"the address's value is its own after a quiet line", {7, 7, 7}, 1, 7},
        {"never two alike", {1, 2, 3, 4, 5, 6}, 0, 0},
        {"no answer", {0xFFFF, 0xFFFF, 0xFFFF}, 0, 0},
    };
    for (const Case& c : cases) {
        fakecomm::Reset();
        CFieldbusDevice fresh;
        ASSERT_EQ(fresh.OpenPort(2), 1);
        TheLine().replies = {reply(7), reply(7)};
        WORD address = 0;
        ASSERT_EQ(fresh.ReadParameter(REG_NODE_ADDRESS, &address), 1);
        for (WORD answer : c.answers) TheLine().replies.push_back(answer == 0xFFFF ? Bytes{} : reply(answer));
        WORD value = 0;
        EXPECT_EQ(fresh.ReadParameter(REG_BAUD_RATE, &value), c.result) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST_F(FieldbusDeviceTest, WriteParameterSendsTheLowSixteenBitsLowByteFirst) {
    struct {
        int value;
        Bytes data;
    } cases[] = {{5, {0x05, 0x00}}, {0x0102, {0x02, 0x01}}, {0x7FFF0005, {0x05, 0x00}}, {-1, {0xFF, 0xFF}}};
    device.m_bySlave = 0x3F;
    for (const auto& c : cases) {
        TheLine().writes.clear();
        TheLine().replies.push_back(WithCrc({0x3F, 0x10, 0x30, 0x11, 0x00, 0x01}));
        EXPECT_EQ(device.WriteParameter(REG_NODE_ADDRESS, c.value), 1);
        ASSERT_EQ(TheLine().writes.size(), 1u);
        // Slave, function, register, count and byte count take 7 bytes, so the value sits at 7 and
        // 8; two checksum bytes make 11. From 0x7FFF0005 only 0x0005 is sent.
        EXPECT_EQ(Bytes(TheLine().writes[0].begin() + 7, TheLine().writes[0].begin() + 9), c.data);
    }
    EXPECT_EQ(TheLine().writes[0].size(), 11u);
    EXPECT_EQ(device.WriteParameter(REG_NODE_ADDRESS, 1), 0) << "no reply: the failure folds into 0";
}

}  // namespace

namespace {

TEST_F(FieldbusDeviceTest, IdentityRequestForSlave63MatchesTheWireExample) {
    device.m_bySlave = 0x3F;
    TheLine().replies.push_back(IdentityReply(0x3F, {0x10, 0x30, 0x02, 0x00}));
    EXPECT_EQ(device.ReadFieldbusKind(), FIELDBUS_DEVICENET);
    EXPECT_EQ(TheLine().writes[0], (Bytes{0x3F, 0x03, 0x30, 0x10, 0x00, 0x0C, 0x4F, 0xD4}));
    // The device asks for the exact reply length: 3 header bytes, 24 data bytes and 2 checksum
    // bytes.
    EXPECT_EQ(TheLine().read_requests, (std::vector<DWORD>{29}));
}

}  // namespace
