// Sound playback. The stand-in has no audio output: every request to play
// fails, as it does on a machine without a sound device, and stopping
// succeeds because nothing is ever playing.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_MEMORY = 0x0004;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_PURGE = 0x0040;
constexpr DWORD SND_APPLICATION = 0x0080;
constexpr DWORD SND_ALIAS = 0x00010000;
constexpr DWORD SND_FILENAME = 0x00020000;
constexpr DWORD SND_RESOURCE = 0x00040004;

// FALSE for any sound; TRUE for a null sound (stop playing).
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
#define PlaySound PlaySoundA

namespace sound {

// What the program asked to play, so tests can see a request that has no
// audible result.
struct PlayRequest {
    std::string sound;  // "#<id>" for a resource id
    HMODULE module = nullptr;
    DWORD flags = 0;
};
int PlayRequestCountForTesting();
PlayRequest LastPlayRequestForTesting();
void ResetPlayRequestsForTesting();

}  // namespace sound
