/*
 * Sends requests to the authentication server over the connection base class. ConnectAndStart
 * connects for an owner window and starts the network thread only on success. Each request is
 * built into a CMsge and sent as one frame. The login and field-less requests report a failed send
 * to the owner window as a posted text message and return -1.
 */
#include "Upgrader/auth/AuthServer.h"

namespace {

// Code page 949: the login starts, the login ends, a send failed.
const char kLoginStarted[] =
    "\xB7\xCE\xB1\xD7\xC0\xCE \xB0\xFA\xC1\xA4\xC0\xBB \xBD\xC3\xC0\xDB\xC7\xD5\xB4\xCF\xB4\xD9";
const char kLoginEnded[] =
    "\xB7\xCE\xB1\xD7\xC0\xCE \xB0\xFA\xC1\xA4\xC0\xBB \xB8\xB6\xC4\xA8\xB4\xCF\xB4\xD9";
const char kSendFailed[] = "AUTH_ERR_SEND\xC5\xEB\xBD\xC5 \xC0\xE5\xBE\xD6\xB0\xA1 "
                           "\xB9\xDF\xBB\xFD\xC7\xCF\xBF\xB4\xBD\xC0\xB4\xCF\xB4\xD9";

} // namespace

// Ends the network thread before the base connection is destroyed.
CAuthServer::~CAuthServer() {
    EndThread();
}

int32_t CAuthServer::ConnectAndStart(HWND owner, const char* ip, int port) {
    Initialize(owner);
    // Start runs only for a non-negative result, so a failed connect leaves no thread running.
    const int32_t result = ConnectTo(ip, port);
    if (result >= 0)
        Start();
    return result;
}

int32_t CAuthServer::SendVersionCheck(const char16_t* version) {
    CMsge msg;
    if (!MakeVersionCheck(msg, version))
        return 0;
    return SendFrame(msg);
}

int32_t CAuthServer::SendLogin(const char16_t* userId, const char16_t* password) {
    PostTextMessage(WM_AUTH_INFO, kLoginStarted);
    CMsge msg;
    // A refused text sends nothing.
    const int32_t result = MakeLoginMessage(msg, userId, password) ? SendFrame(msg) : -1;
    // SendFrame returning 0 counts as a failure, just like a refused text, and both are reported
    // as -1.
    if (result == 0 || result == -1) {
        PostTextMessage(WM_AUTH_SEND_ERROR, kSendFailed);
        return -1;
    }
    PostTextMessage(WM_AUTH_INFO, kLoginEnded);
    return result;
}

int32_t CAuthServer::SendEmptyRequest() {
    CMsge msg;
    msg.SetCode(AUTH_EMPTY_REQUEST);
    const int32_t result = msg.BuildNamedFrame() ? SendFrame(msg) : -1;
    if (result == 0 || result == -1) {
        PostTextMessage(WM_AUTH_SEND_ERROR, kSendFailed);
        return -1;
    }
    return result;
}

// Builds nothing usable and always returns 0.
int CAuthServer::MakeEmptyMessage() {
    CMsge msg;
    return 0;
}
