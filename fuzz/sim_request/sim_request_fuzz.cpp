// Arbitrary frames for the simulated instrument, under every fault mode and
// address. A reply must be a whole Modbus frame: at least five bytes, a
// good CRC unless the fault damages it on purpose.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sim/crc.h"
#include "sim/instrument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    constexpr sim::Fault kFaults[] = {sim::Fault::None,      sim::Fault::Silent, sim::Fault::BadCrc,
                                      sim::Fault::WrongAddress, sim::Fault::Exception, sim::Fault::Short,
                                      sim::Fault::Noise,     sim::Fault::Late};
    const sim::Fault fault = kFaults[data[0] % 8];
    sim::InstrumentState state;
    state.address = static_cast<std::uint8_t>(data[1] == 0 ? 255 : data[1]);
    sim::Instrument instrument(state, {fault, -1, -1});
    data += 2;
    size -= 2;

    // The same frame twice: writes change the state the second answer reads.
    for (int round = 0; round < 2; ++round) {
        std::optional<sim::Reply> reply = instrument.Answer(data, size);
        if (!reply) continue;
        const auto& bytes = reply->bytes;
        if (fault == sim::Fault::None || fault == sim::Fault::WrongAddress || fault == sim::Fault::Exception ||
            fault == sim::Fault::Late) {
            if (bytes.size() < 5 || bytes.size() > 256) std::abort();
            if (!sim::HasValidCrc(bytes.data(), bytes.size())) std::abort();
        }
    }
    return 0;
}
