/*
 * Feeds hand-built Modbus RTU frames to the simulated instrument in memory, with no serial line,
 * and compares its replies byte by byte. Small helpers build a request and append its CRC, and one
 * passes it to the instrument, which gives back a reply or nothing at all. The tests go from the
 * CRC itself through normal reads and writes to refused requests and deliberately faulty replies.
 * Addresses and counts travel high byte first, as Modbus has them, but register contents travel
 * low byte first, and most expected values depend on that difference.
 */
#include "sim/instrument.h"

#include <gtest/gtest.h>

#include <ostream>

#include "sim/crc.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes the frame by value, so a caller can pass a braced list and get back the finished frame
// with its two CRC bytes.
Bytes Framed(Bytes f) {
    sim::AppendCrc(f);
    return f;
}

std::optional<sim::Reply> Ask(sim::Instrument& instrument, const Bytes& frame) {
    return instrument.Answer(frame.data(), frame.size());
}

// A read request is eight bytes with its CRC. Register 0x3010 and count 12 become 30 10 00 0C.
Bytes Read(std::uint8_t slave, std::uint16_t first, std::uint16_t count) {
    return Framed({slave, 0x03, static_cast<std::uint8_t>(first >> 8), static_cast<std::uint8_t>(first),
                   static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count)});
}

// The fixed 0, 1, 2 are a register count of one, high byte first, and a byte count of two. The
// value follows as lo, hi, the instrument's own order.
Bytes WriteOne(std::uint8_t slave, std::uint16_t reg, std::uint8_t lo, std::uint8_t hi) {
    return Framed({slave, 0x10, static_cast<std::uint8_t>(reg >> 8), static_cast<std::uint8_t>(reg), 0, 1, 2, lo, hi});
}

TEST(SimCrc, MatchesTheStandardCheckValue) {
    // The request carries its CRC as its last two bytes, low byte first, so this also pins the
    // order on the wire, which the numeric check below cannot show.
    const std::uint8_t request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A};
    EXPECT_TRUE(sim::HasValidCrc(request, 8));
    EXPECT_EQ(sim::Crc16(reinterpret_cast<const std::uint8_t*>("123456789"), 9), 0x4B37);
}

TEST(Instrument, IdentityBlockTravelsLowByteFirst) {
    sim::Instrument instrument({.address = 255, .kind = 2, .firmware = "DN 1.5"});
    auto reply = Ask(instrument, Read(255, 0x3010, 12));
    ASSERT_TRUE(reply);
    const Bytes& r = reply->bytes;
    // Three header bytes, 12 registers of two bytes each and two CRC bytes: 3 + 24 + 2 = 29.
    ASSERT_EQ(r.size(), 29u);
    EXPECT_TRUE(sim::HasValidCrc(r.data(), r.size()));
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 3), (Bytes{0xFF, 0x03, 24}));
    // The first word is 0x3010 and the second is the kind, 2, both with the low byte in front.
    EXPECT_EQ(Bytes(r.begin() + 3, r.begin() + 7), (Bytes{0x10, 0x30, 0x02, 0x00}));
    // Text keeps its reading order and is not swapped in pairs. It starts at byte 7, after the
    // header and two words, and a zero follows its six characters.
    EXPECT_EQ(std::string(r.begin() + 7, r.begin() + 13), "DN 1.5");
    EXPECT_EQ(r[13], 0);
}

// The same register number means different things by where a read starts: word 1 of a block read
// from 0x3010 is the kind, while a read starting at 0x3011 gives the node.
TEST(Instrument, ParametersAreSingleRegistersAndKeepWhatIsWritten) {
    sim::Instrument instrument({.address = 63, .node = 5, .baud = 1, .table = 2});
    auto read = Ask(instrument, Read(63, 0x3011, 1));
    ASSERT_TRUE(read);
    // The CRC is written out here rather than computed, so a mistake shared by the helper and the
    // instrument would still show.
    EXPECT_EQ(read->bytes, (Bytes{0x3F, 0x03, 0x02, 0x05, 0x00, 0x92, 0xD1}));

    auto written = Ask(instrument, WriteOne(63, 0x3013, 0x02, 0x01));
    ASSERT_TRUE(written);
    // The reply to a write repeats address, function, first register and count, but not the data.
    EXPECT_EQ(written->bytes, Framed({0x3F, 0x10, 0x30, 0x13, 0x00, 0x01}));
    // The bytes 02 01 were sent, low byte first, so the stored value is 0x0102.
    EXPECT_EQ(instrument.Parameter(sim::kRegExchangeTable), 0x0102);
    EXPECT_EQ(instrument.Parameter(sim::kRegNodeAddress), 5) << "word 1 of the identity block is not the node";

    auto all = Ask(instrument, Read(63, 0x3011, 3));
    ASSERT_TRUE(all);
    // Cutting three header bytes and two CRC bytes leaves node 5, baud 1 and the table just
    // written, which comes back as 02 01.
    EXPECT_EQ(Bytes(all->bytes.begin() + 3, all->bytes.end() - 2), (Bytes{5, 0, 1, 0, 2, 1}));
}

TEST(Instrument, IgnoresOtherAddressesAndDamagedFrames) {
    sim::Instrument instrument({.address = 127});
    EXPECT_FALSE(Ask(instrument, Read(255, 0x3000, 10)));
    Bytes damaged = Read(127, 0x3000, 10);
    // Flips one bit in the low byte of the register, turning 0x3000 into 0x3001. The frame keeps
    // its length and address, so only the CRC gives the damage away.
    damaged[3] ^= 1;
    EXPECT_FALSE(Ask(instrument, damaged));
    EXPECT_FALSE(Ask(instrument, Bytes{0x7F, 0x03}));
    // Frames for another address, damaged ones and ones cut short are not counted as requests
    // either.
    EXPECT_EQ(instrument.RequestsSeen(), 0);
    auto probe = Ask(instrument, Read(127, 0x3000, 10));
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->bytes.size(), 25u);
}

// A refusal sets the top bit of the function code, so 0x03 comes back as 0x83, followed by a code:
// 1 for an unknown function, 2 for a bad register range, 3 for a bad count or length. Three
// registers from 0x3012 would end at 0x3014, past the last parameter, and 13 from 0x3010 is one
// more than the block holds.
TEST(Instrument, RequestsOutsideTheModelGetExceptionReplies) {
    sim::Instrument instrument;
    struct {
        Bytes request;
        std::uint8_t function;
        std::uint8_t code;
    } cases[] = {
        {Read(255, 0x2000, 1), 0x83, 0x02},
        {Read(255, 0x3012, 3), 0x83, 0x02},
        {Read(255, 0x3010, 13), 0x83, 0x02},
        {Read(255, 0x3011, 0), 0x83, 0x03},
        {WriteOne(255, 0x3010, 1, 0), 0x90, 0x02},
        {Framed({0xFF, 0x06, 0x30, 0x11, 0x00, 0x05}), 0x86, 0x01},
        {Framed({0xFF, 0x10, 0x30, 0x11, 0x00, 0x01, 0x04, 1, 2}), 0x90, 0x03},
    };
    for (const auto& c : cases) {
        auto reply = Ask(instrument, c.request);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->bytes, Framed({0xFF, c.function, c.code}));
    }
    EXPECT_EQ(instrument.Parameter(sim::kRegNodeAddress), 3) << "a refused write stores nothing";
}

// One fault and the reply it must produce to a read of one register, normally seven bytes. When
// answered is false the fields after it are not looked at.
struct FaultCase {
    sim::Fault fault;
    bool answered;
    std::size_t size;
    bool valid_crc;
    std::uint8_t address;
    bool late;
};

// GoogleTest finds this by argument lookup and prints the fault's name in a failure message
// instead of the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << sim::FaultName(c.fault); }


class InstrumentFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(InstrumentFault, ChangesTheReplyAsNamed) {
    const FaultCase& c = GetParam();
    sim::Instrument instrument({.address = 63}, {.mode = c.fault});
    auto reply = Ask(instrument, Read(63, 0x3011, 1));
    ASSERT_EQ(reply.has_value(), c.answered);
    // The fields below would be read from an empty optional; whether silence was right has been
    // settled by the assertion above.
    if (!reply) return;
    EXPECT_EQ(reply->bytes.size(), c.size);
    if (c.size >= 4) {
        // Noise adds eight bytes behind an intact seven-byte reply, so only the first seven are
        // checked. Replies under four bytes are too short to hold a CRC after address and
        // function, and skip this check.
        EXPECT_EQ(sim::HasValidCrc(reply->bytes.data(), c.fault == sim::Fault::Noise ? 7 : reply->bytes.size()), c.valid_crc);
    }
    // For the wrong address, 62 instead of 63, the CRC is still valid, so only the address byte
    // tells a master that the reply is not its own.
    EXPECT_EQ(reply->bytes[0], c.address);
    EXPECT_EQ(reply->late, c.late);
}

INSTANTIATE_TEST_SUITE_P(Modes, InstrumentFault,
                         ::testing::Values(FaultCase{sim::Fault::None, true, 7, true, 63, false},
                                           FaultCase{sim::Fault::Silent, false, 0, false, 0, false},
                                           FaultCase{sim::Fault::BadCrc, true, 7, false, 63, false},
                                           FaultCase{sim::Fault::WrongAddress, true, 7, true, 62, false},
                                           FaultCase{sim::Fault::Exception, true, 5, true, 63, false},
                                           FaultCase{sim::Fault::Short, true, 3, false, 63, false},
                                           FaultCase{sim::Fault::Noise, true, 15, true, 63, false},
                                           FaultCase{sim::Fault::Late, true, 7, true, 63, true}),
                         [](const auto& info) {
                             std::string name(sim::FaultName(info.param.fault));
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so a hyphen has to be replaced.
                             for (char& ch : name) if (ch == '-') ch = '_';
                             return name;
                         });

// A fault can be limited to one register and to a number of replies. The read of 0x3011 is
// answered and uses up none of the two; two reads of 0x3012 are lost, and the third gets through
// with the count down to 0.
TEST(Instrument, FaultCountAndRegisterLimitWhenItMisbehaves) {
    sim::Instrument instrument({.address = 63}, {.mode = sim::Fault::Silent, .count = 2, .reg = 0x3012});
    EXPECT_TRUE(Ask(instrument, Read(63, 0x3011, 1))) << "other registers are answered";
    EXPECT_FALSE(Ask(instrument, Read(63, 0x3012, 1)));
    EXPECT_FALSE(Ask(instrument, Read(63, 0x3012, 1)));
    EXPECT_TRUE(Ask(instrument, Read(63, 0x3012, 1))) << "only the first two are lost";
    EXPECT_EQ(instrument.GetFault().count, 0);
    // Replaces the whole fault: with no count and no register given, all five reads below get a
    // bad CRC.
    instrument.SetFault({.mode = sim::Fault::BadCrc});
    for (int i = 0; i < 5; ++i) {
        auto r = Ask(instrument, Read(63, 0x3013, 1));
        ASSERT_TRUE(r);
        EXPECT_FALSE(sim::HasValidCrc(r->bytes.data(), r->bytes.size()));
    }
}

TEST(Instrument, FirmwareIsCutAtTwentyBytesAndKeepsEmbeddedZeros) {
    sim::Instrument instrument;
    // The length 9 is given because construction from the bare literal would stop at the zero
    // after V1.2.
    instrument.SetFirmware(std::string("V1.2\0JUNK", 9));
    auto r = Ask(instrument, Read(255, 0x3010, 12));
    ASSERT_TRUE(r);
    EXPECT_EQ(std::string(r->bytes.begin() + 7, r->bytes.begin() + 16), std::string("V1.2\0JUNK", 9));
    instrument.SetFirmware("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    r = Ask(instrument, Read(255, 0x3010, 12));
    // Of 26 letters the first 20, A to T, are kept; they fill bytes 7 to 26, right up to the CRC.
    EXPECT_EQ(std::string(r->bytes.begin() + 7, r->bytes.begin() + 27), "ABCDEFGHIJKLMNOPQRST");
}

}  // namespace
