#include "link/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <windows.h>

namespace kev {

std::string PortHolder(const std::string&) {
    return {}; // Windows does not tell who holds a COM port
}

namespace {

HANDLE H(void* handle) {
    return static_cast<HANDLE>(handle);
}

// Waits for an overlapped operation until the deadline; whatever is still
// outstanding then is cancelled, so nothing runs on after the call returns.
bool Finish(HANDLE port, OVERLAPPED& o, DWORD& done, DWORD waitMs) {
    done = 0;
    const DWORD waited = ::WaitForSingleObject(o.hEvent, waitMs);
    if (waited != WAIT_OBJECT_0)
        ::CancelIo(port);
    return ::GetOverlappedResult(port, &o, &done, TRUE) && waited == WAIT_OBJECT_0;
}

} // namespace

bool SerialPort::IsOpen() const {
    return handle_ != nullptr;
}

int SerialPort::Handle() const {
    return handle_ ? 1 : -1;
}

bool SerialPort::Open(const std::string& path, int baudRate, int stopBits, Parity parity) {
    Close();
    openError_ = EINVAL;
    if (path.empty() || baudRate <= 0)
        return false;
    // "\\.\COM12": the only form that reaches ports above COM9.
    const std::string device = path.rfind("\\\\.\\", 0) == 0 ? path : "\\\\.\\" + path;
    // The system refuses a second opener of a port; where it does not (wine),
    // a named mutex per port keeps every copy of this program out all the same.
    std::string name = "Local\\kev-config-port-" + path.substr(path.find_last_of('\\') + 1);
    const HANDLE guard = ::CreateMutexA(nullptr, TRUE, name.c_str());
    if (!guard || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        if (guard)
            ::CloseHandle(guard);
        openError_ = EBUSY;
        return false;
    }
    // No sharing: the system refuses a second opener.
    const HANDLE port = ::CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        openError_ = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? EBUSY
                     : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT
                                                                                      : EIO;
        ::CloseHandle(guard);
        return false;
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ::GetCommState(port, &dcb);
    dcb.BaudRate = static_cast<DWORD>(baudRate);
    dcb.ByteSize = 8;
    dcb.fBinary = TRUE;
    dcb.fParity = parity != Parity::None;
    dcb.Parity = parity == Parity::Odd ? ODDPARITY : parity == Parity::Even ? EVENPARITY : NOPARITY;
    dcb.StopBits = stopBits == TwoStopBits ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_TOGGLE;
    if (!::SetCommState(port, &dcb)) {
        // Drivers with automatic direction control refuse the toggle: RTS off, as
        // the POSIX side runs without the kernel's RS-485 mode.
        dcb.fRtsControl = RTS_CONTROL_DISABLE;
        if (::GetLastError() != ERROR_NOT_SUPPORTED || !::SetCommState(port, &dcb)) {
            openError_ = EIO;
            ::CloseHandle(port);
            ::CloseHandle(guard);
            return false;
        }
    }
    // Reads wait for their whole count; the deadline is the caller's wait.
    COMMTIMEOUTS timeouts{};
    ::SetCommTimeouts(port, &timeouts);
    handle_ = port;
    guard_ = guard;
    gone_ = false;
    openError_ = 0;
    Purge();
    return true;
}

void SerialPort::Close() {
    if (!handle_)
        return;
    Purge();
    ::CloseHandle(H(handle_));
    handle_ = nullptr;
    ::ReleaseMutex(H(guard_));
    ::CloseHandle(H(guard_));
    guard_ = nullptr;
}

void SerialPort::Purge() {
    if (handle_)
        ::PurgeComm(H(handle_), PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
}

bool SerialPort::Write(const std::uint8_t* data, std::size_t count, std::size_t& written) {
    written = 0;
    if (!handle_)
        return false;
    OVERLAPPED o{};
    o.hEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD done = 0;
    bool ok = ::WriteFile(H(handle_), data, static_cast<DWORD>(count), &done, &o) != 0;
    if (!ok && ::GetLastError() == ERROR_IO_PENDING)
        ok = Finish(H(handle_), o, done, 2000);
    else if (ok)
        ::GetOverlappedResult(H(handle_), &o, &done, TRUE);
    ::CloseHandle(o.hEvent);
    written = done;
    return ok && written == count;
}

bool SerialPort::Read(std::uint8_t* data, std::size_t count, std::size_t& received,
                      std::chrono::milliseconds wait) {
    received = 0;
    if (!handle_)
        return false;
    OVERLAPPED o{};
    o.hEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD done = 0;
    bool ok = ::ReadFile(H(handle_), data, static_cast<DWORD>(count), &done, &o) != 0;
    if (!ok) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_IO_PENDING) {
            ok = Finish(H(handle_), o, done,
                        static_cast<DWORD>(std::max<long long>(0, wait.count())));
        } else {
            gone_ = true; // the adapter went away
        }
    } else {
        ::GetOverlappedResult(H(handle_), &o, &done, TRUE);
    }
    ::CloseHandle(o.hEvent);
    received = done;
    return ok && received == count;
}

} // namespace kev
