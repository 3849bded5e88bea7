// The words and numbers of the line trace: bytes as hex, line settings, and
// how one attempt of a Modbus transaction ended.
#pragma once

#include <string>

#include "device/link_result.h"
#include "platform/base/wintypes.h"
#include "platform/comm/comm.h"

// "FF 03 30 00"
std::string HexBytes(const BYTE* pBytes, int nCount);

// "57600 8E1"
std::string LineSettingsText(const DCB& dcb);

// The name Modbus gives an exception code ("illegal data address"), or
// "unknown" for a code it does not define.
LPCSTR ExceptionName(BYTE byCode);

// What a failed transaction met, for a message to a person: "no reply
// (time-out)", "exception 6 (server device busy)"; byException is read for
// LinkCause::Exception only.
std::string LinkCauseText(LinkCause cause, BYTE byException);

// How one attempt ended, for the trace: cause and byException as the master
// found them; pReply holds the nReceived bytes that arrived of the nExpected
// awaited, in answer to pRequest.
std::string DescribeAttempt(LinkCause cause, BYTE byException, const BYTE* pRequest, const BYTE* pReply,
                            int nReceived, int nExpected);

// How an attempt ended whose request did not go out whole: "no port open",
// "line lost after N of M bytes" or "write time-out after N of M bytes".
std::string DescribeFailedSend(LinkCause cause, int nWritten, int nCount);
