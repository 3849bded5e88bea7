/*
 * Counts play requests and keeps the latest in one static log, which the test functions read and
 * reset. A null name returns before the log is touched.
 */
#include "platform/user/sound.h"

#include <string>

namespace {

struct Requests {
    int count = 0;
    sound::PlayRequest last;
};

Requests& Log() {
    static Requests requests;
    return requests;
}

}  // namespace

BOOL PlaySoundA(LPCSTR name, HMODULE module, DWORD flags) {
    if (name == nullptr) return TRUE;
    Requests& log = Log();
    ++log.count;
    // A resource id is a number in place of a pointer and must not be read as text: 101 is logged
    // as "#101".
    if (IS_INTRESOURCE(name)) {
        log.last.sound = std::to_string(reinterpret_cast<ULONG_PTR>(name));
        log.last.sound.insert(log.last.sound.begin(), '#');
    } else {
        log.last.sound = name;
    }
    log.last.module = module;
    log.last.flags = flags;
    return FALSE;
}

namespace sound {

int PlayRequestCountForTesting() { return Log().count; }
PlayRequest LastPlayRequestForTesting() { return Log().last; }
void ResetPlayRequestsForTesting() { Log() = Requests{}; }

}  // namespace sound
