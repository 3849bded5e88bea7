#include "device/line_trace.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "device/trace_text.h"
#include "platform/base/log_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// Taken while the program loads, so times count from its start.
const Clock::time_point g_start = Clock::now();

}  // namespace

CLineTrace::CLineTrace() : m_bOn(false), m_pFile(nullptr), m_bOwnsFile(false) {}

CLineTrace::~CLineTrace() {
    std::lock_guard<std::mutex> lock(m_mutex);
    Stop();
}

std::string CLineTrace::ChooseTarget(const std::string& strOption, LPCSTR pszEnvironment) {
    if (!strOption.empty()) return strOption;
    return pszEnvironment != nullptr ? pszEnvironment : "";
}

void CLineTrace::Stop() {
    if (m_bOwnsFile) std::fclose(m_pFile);
    m_pFile = nullptr;
    m_bOwnsFile = false;
    m_bOn = false;
}

bool CLineTrace::Start(LPCSTR pszPath) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Stop();
    m_strPath = pszPath;
    if (std::strcmp(pszPath, "-") == 0) {
        m_pFile = stderr;
    } else {
        std::string strFailure;
        m_pFile = logfile::Open(pszPath, &strFailure);
        m_bOwnsFile = m_pFile != nullptr;
        if (m_pFile == nullptr) std::fprintf(stderr, "cannot write the line trace to %s: %s\n", pszPath, strFailure.c_str());
    }
    m_bOn = m_pFile != nullptr;
    return m_pFile != nullptr;
}

void CLineTrace::WriteEvent(LPCSTR pszEvent, const std::string& strDetails) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pFile == nullptr) return;
    const double dMilliseconds = std::chrono::duration<double, std::milli>(Clock::now() - g_start).count();
    errno = 0;
    // A trace is read while the program runs, and after it crashed: each line is flushed.
    const bool bWritten = std::fprintf(m_pFile, "%10.2f %-6s %s\n", dMilliseconds, pszEvent, strDetails.c_str()) > 0 &&
                          std::fflush(m_pFile) == 0;
    if (bWritten) return;
    const int nError = errno;
    std::clearerr(m_pFile);
    if (m_pFile != stderr)
        std::fprintf(stderr, "the line trace to %s stopped: %s\n", m_strPath.c_str(),
                     nError != 0 ? std::strerror(nError) : "the file cannot be written");
    Stop();
}

void CLineTrace::PortOpened(WORD nPort, const std::string& strPath, const DCB& dcb, const std::string& strDirection) {
    if (!IsOn()) return;
    WriteEvent("open", "COM" + std::to_string(nPort) + " " + strPath + " " + LineSettingsText(dcb) + " " + strDirection);
}

void CLineTrace::PortOpenFailed(WORD nPort, const std::string& strPath, const std::string& strReason) {
    if (!IsOn()) return;
    std::string strWhere = "COM" + std::to_string(nPort);
    // With no path the line reads "COM3: reason".
    if (!strPath.empty()) strWhere += " " + strPath;
    WriteEvent("fail", strWhere + ": " + strReason);
}

void CLineTrace::PortClosed(WORD nPort, int nBytesWritten, int nBytesRead, int nErrorCount) {
    if (!IsOn()) return;
    WriteEvent("close", "COM" + std::to_string(nPort) + " written " + std::to_string(nBytesWritten) + " read " +
                            std::to_string(nBytesRead) + " errors " + std::to_string(nErrorCount));
}

void CLineTrace::FrameSent(const BYTE* pBytes, int nCount) {
    // An empty transfer leaves no line of its own.
    if (!IsOn() || nCount == 0) return;
    WriteEvent("send", HexBytes(pBytes, nCount));
}

void CLineTrace::BytesReceived(const BYTE* pBytes, int nCount) {
    if (!IsOn() || nCount == 0) return;
    WriteEvent("recv", HexBytes(pBytes, nCount));
}

void CLineTrace::StrayDropped(const BYTE* pBytes, int nCount, int nQueued, bool bOwnRequest) {
    if (!IsOn()) return;
    std::string strDetails = std::to_string(nQueued) + " bytes " + HexBytes(pBytes, nCount);
    // Marks a cut list: of 300 bytes dropped the master keeps 255, so the line says 300, shows 255
    // and ends in dots.
    if (nCount < nQueued) strDetails += " ...";
    if (bOwnRequest) strDetails += " (our own request)";
    WriteEvent("drop", strDetails);
}

void CLineTrace::Outcome(const std::string& strOutcome) {
    if (!IsOn()) return;
    WriteEvent("result", strOutcome);
}
