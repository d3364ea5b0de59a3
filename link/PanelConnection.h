#pragma once
// How a device command reaches a panel: open the link and identify the panel,
// talk over the link, close it. The window does it through its connection
// pop-up, kevcfg through its command line; the commands themselves are the same.

#include "link/Identification.h"
#include "link/TModbus.h"

#include <string>

namespace kev {

class PanelConnection {
public:
    virtual ~PanelConnection() = default;
    // Opens the link and identifies the panel. Raises UserError.
    virtual ConnectedPanel Connect(bool checkVersion) = 0;
    // Closes the link; safe when nothing is open.
    virtual bool Disconnect() = 0;
    virtual TModbus& Link() = 0;
    // The port as the user named it, as messages quote it.
    virtual std::string PortName() const = 0;
};

// A connection with settings fixed beforehand.
class FixedConnection : public PanelConnection {
public:
    FixedConnection(TModbus& link, LinkSettings settings, std::string addressText)
        : link_(link), settings_(std::move(settings)), addressText_(std::move(addressText)) {}

    ConnectedPanel Connect(bool checkVersion) override {
        return kev::Connect(link_, settings_, addressText_, checkVersion);
    }
    bool Disconnect() override {
        link_.Close();
        return true;
    }
    TModbus& Link() override { return link_; }
    std::string PortName() const override { return settings_.port; }

private:
    TModbus& link_;
    LinkSettings settings_;
    std::string addressText_;
};

// Closes the connection when the command ends, however it ends.
class DisconnectGuard {
public:
    explicit DisconnectGuard(PanelConnection& connection) : connection_(connection) {}
    ~DisconnectGuard() { connection_.Disconnect(); }
    DisconnectGuard(const DisconnectGuard&) = delete;
    DisconnectGuard& operator=(const DisconnectGuard&) = delete;

private:
    PanelConnection& connection_;
};

} // namespace kev
