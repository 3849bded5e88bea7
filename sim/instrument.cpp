/*
 * Turns one Modbus RTU request frame into reply bytes from a register model in memory, then
 * damages the reply when a fault is armed. Answer filters by CRC and address, NormalReply chooses
 * a read, a write or an exception, and FaultApplies and Misbehave act on the finished reply. So a
 * write has already changed the registers when its reply is lost or spoiled. The mutex guards
 * state, fault plan, counter and formatter; the private helpers run with it held and must not lock
 * it again.
 */
#include "sim/instrument.h"

#include <algorithm>

#include "sim/crc.h"

namespace sim {
namespace {

constexpr std::size_t kFirmwareBytes = 20;
constexpr std::uint8_t kExceptionIllegalFunction = 0x01;
constexpr std::uint8_t kExceptionIllegalAddress = 0x02;
constexpr std::uint8_t kExceptionIllegalValue = 0x03;
constexpr std::uint8_t kExceptionServerFailure = 0x04;

// Exchanges the two bytes, 0x3010 to 0x1030. libmodbus sends the high byte first, so a swapped
// value goes out as 10 30, low byte first.
std::uint16_t Swap(std::uint16_t v) { return static_cast<std::uint16_t>((v >> 8) | (v << 8)); }
std::uint16_t HeaderWord(const std::vector<std::uint8_t>& f, std::size_t at) {
    return static_cast<std::uint16_t>((f[at] << 8) | f[at + 1]);
}

bool InParameters(std::uint16_t first, std::uint16_t count) {
    // The sum is done in int, so a large count cannot wrap round: 0x3012 with count 2 ends at
    // 0x3013 and passes, with count 3 it ends at 0x3014 and fails.
    return first >= kRegNodeAddress && first <= kRegExchangeTable && count >= 1 &&
           first + count - 1 <= kRegExchangeTable;
}

}  // namespace

Instrument::Instrument(InstrumentState state, FaultPlan fault) : state_(std::move(state)), fault_(fault) {}

std::optional<Reply> Instrument::Answer(const std::uint8_t* frame, std::size_t count) {
    if (count < 4 || !HasValidCrc(frame, count)) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    if (frame[0] != state_.address) return std::nullopt;
    ++requests_;
    std::vector<std::uint8_t> request(frame, frame + count);
    Reply reply{NormalReply(request), false};
    if (reply.bytes.empty()) return std::nullopt;
    std::uint16_t first = count >= 6 ? HeaderWord(request, 2) : 0;
    if (FaultApplies(first)) {
        if (fault_.mode == Fault::Silent) return std::nullopt;
        Misbehave(reply, request);
    }
    return reply;
}

std::vector<std::uint8_t> Instrument::NormalReply(const std::vector<std::uint8_t>& request) {
    const std::uint8_t function = request[1];
    if (function != 0x03 && function != 0x10) return ExceptionReply(request, kExceptionIllegalFunction);
    if (request.size() < 8) return ExceptionReply(request, kExceptionIllegalValue);
    const std::uint16_t first = HeaderWord(request, 2);
    const std::uint16_t count = HeaderWord(request, 4);

    if (function == 0x03) {
        if (request.size() != 8 || count == 0 || count > 125) return ExceptionReply(request, kExceptionIllegalValue);
        std::vector<std::uint16_t> window = ReadWindow(first, count);
        if (window.empty()) return ExceptionReply(request, kExceptionIllegalAddress);
        for (std::uint16_t& v : window) v = Swap(v);
        return formatter_.Reply(request, first, window);
    }

    // A read is 8 bytes: address, function, first register, count and CRC. A write adds a byte
    // count and two bytes for each register, so for 2 registers request[6] is 4 and the frame is
    // 13 bytes.
    if (request.size() < 9 || count == 0 || request[6] != 2 * count || request.size() != 9u + 2u * count)
        return ExceptionReply(request, kExceptionIllegalValue);
    if (!InParameters(first, count)) return ExceptionReply(request, kExceptionIllegalAddress);
    std::vector<std::uint16_t> window(count, 0);
    std::vector<std::uint8_t> reply = formatter_.Reply(request, first, window);
    // InParameters has bounded the range, so ParameterSlot cannot return null here; the two must
    // go on covering the same registers.
    for (std::uint16_t i = 0; i < count; ++i) *ParameterSlot(static_cast<std::uint16_t>(first + i)) = Swap(window[i]);
    return reply;
}

// The starting register picks the block, so one number can read in two ways: 0x3010 with count 2
// gives marker and kind, while 0x3011 with count 1 gives the node. A start or length that fits no
// block leaves the result empty, which NormalReply turns into exception 02.
std::vector<std::uint16_t> Instrument::ReadWindow(std::uint16_t first, std::uint16_t count) const {
    std::vector<std::uint16_t> words;
    if (first == kRegProbe && count <= 10) {
        words = {state_.address, state_.kind, state_.node, state_.baud, state_.table, 0, 0, 0, 0, 0};
    } else if (first == kRegIdentity && count <= 12) {
        words = {state_.marker, state_.kind};
        std::string text = state_.firmware.substr(0, kFirmwareBytes);
        text.resize(kFirmwareBytes, '\0');
        // The earlier character goes into the low byte, so the text comes out in order on the
        // wire: 'S' and 'I' make 0x4953, sent as 53 49.
        for (std::size_t i = 0; i < kFirmwareBytes; i += 2)
            words.push_back(static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[i]) |
                                                       (static_cast<std::uint8_t>(text[i + 1]) << 8)));
    } else if (InParameters(first, count)) {
        for (std::uint16_t i = 0; i < count; ++i) {
            std::uint16_t reg = static_cast<std::uint16_t>(first + i);
            words.push_back(reg == kRegNodeAddress ? state_.node : reg == kRegBaudRate ? state_.baud : state_.table);
        }
    }
    words.resize(std::min<std::size_t>(words.size(), count));
    return words;
}

std::vector<std::uint8_t> Instrument::ExceptionReply(const std::vector<std::uint8_t>& request,
                                                     std::uint8_t code) const {
    // Built here rather than by libmodbus, which holds some exception replies
    // back by its response time-out.
    std::vector<std::uint8_t> reply{request[0], static_cast<std::uint8_t>(request[1] | 0x80), code};
    AppendCrc(reply);
    return reply;
}

// Null for a register without a slot. The pointer leads into state_, so it is good only while the
// mutex is held.
std::uint16_t* Instrument::ParameterSlot(std::uint16_t reg) {
    switch (reg) {
        case kRegNodeAddress: return &state_.node;
        case kRegBaudRate: return &state_.baud;
        case kRegExchangeTable: return &state_.table;
        default: return nullptr;
    }
}

// Decides whether this reply is damaged and, if so, spends one from the count. A count of 2 hits
// two matching requests and then rests at 0; a negative count is not lowered and so has no end.
// The register is compared first, so requests for other registers use up nothing.
bool Instrument::FaultApplies(std::uint16_t first) {
    if (fault_.mode == Fault::None || fault_.count == 0) return false;
    if (fault_.reg >= 0 && fault_.reg != first) return false;
    if (fault_.count > 0) --fault_.count;
    return true;
}

void Instrument::Misbehave(Reply& reply, const std::vector<std::uint8_t>& request) {
    std::vector<std::uint8_t>& bytes = reply.bytes;
    switch (fault_.mode) {
        case Fault::BadCrc:
            bytes.back() ^= 0x5A;
            break;
        case Fault::WrongAddress:
            // Takes the old CRC off and makes a new one, so the frame is well formed and only its
            // address is wrong: 255 becomes 254.
            bytes.resize(bytes.size() - 2);
            bytes[0] ^= 0x01;
            AppendCrc(bytes);
            break;
        case Fault::Exception:
            bytes = ExceptionReply(request, kExceptionServerFailure);
            break;
        case Fault::Short:
            bytes.resize(std::max<std::size_t>(1, bytes.size() / 2));
            break;
        case Fault::Noise:
            bytes.insert(bytes.end(), {0x00, 0xFF, 0x55, 0xAA, 0x3F, 0x03, 0x13, 0x37});
            break;
        case Fault::Late:
            reply.late = true;
            break;
        case Fault::None:
        case Fault::Silent:
            break;
    }
}

InstrumentState Instrument::State() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

void Instrument::SetState(const InstrumentState& state) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = state;
}

std::uint16_t Instrument::Parameter(std::uint16_t reg) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // ParameterSlot is not const, hence the cast; the slot is only read here.
    std::uint16_t* slot = const_cast<Instrument*>(this)->ParameterSlot(reg);
    return slot ? *slot : 0;
}

void Instrument::SetParameter(std::uint16_t reg, std::uint16_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::uint16_t* slot = ParameterSlot(reg)) *slot = value;
}

void Instrument::SetAddress(std::uint8_t address) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.address = address;
}

void Instrument::SetKind(std::uint16_t kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.kind = kind;
}

void Instrument::SetFirmware(const std::string& firmware) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.firmware = firmware;
}

void Instrument::SetMarker(std::uint16_t marker) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.marker = marker;
}

FaultPlan Instrument::GetFault() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fault_;
}

void Instrument::SetFault(const FaultPlan& plan) {
    std::lock_guard<std::mutex> lock(mutex_);
    fault_ = plan;
}

int Instrument::RequestsSeen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

}  // namespace sim
