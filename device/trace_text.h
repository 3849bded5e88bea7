// The words and numbers of the line trace: bytes as hex, line settings, and
// how one attempt of a Modbus transaction ended.
#pragma once

#include <string>

#include "platform/base/wintypes.h"
#include "platform/comm/comm.h"

// "FF 03 30 00"
std::string HexBytes(const BYTE* pBytes, int nCount);

// "57600 8E1"
std::string LineSettingsText(const DCB& dcb);

// The name Modbus gives an exception code ("illegal data address"), or
// "unknown" for a code it does not define.
LPCSTR ExceptionName(BYTE byCode);

// How one attempt ended. nResult is the master's code for it; pReply holds
// the nReceived bytes that arrived of the nExpected awaited; bLineLost when
// the read itself failed (the device went away). A 5-byte reply that is a
// well-formed exception is named as one, although the master only sees
// too few bytes.
std::string DescribeAttempt(int nResult, const BYTE* pRequest, const BYTE* pReply, int nReceived, int nExpected,
                            bool bLineLost);

// How an attempt ended whose request did not go out whole: "no port open",
// "line lost after N of M bytes" or "write time-out after N of M bytes".
std::string DescribeFailedSend(int nResult, int nWritten, int nCount, bool bLineLost);
