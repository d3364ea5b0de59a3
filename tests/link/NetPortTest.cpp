// The network ports' own pieces: the Telnet with COM-port control a device
// server speaks (bytes written out by hand from the protocol's definition, and
// ser2net's own opening as it came over the wire), the port names, and what a
// server that will not set the line as asked makes of a connect.

#include "link/NetPort.h"
#include "base/UserError.h"
#include "link/ComPortTelnet.h"
#include "link/Identification.h"
#include "link/TModbus.h"
#include "support/Ser2net.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace kev;
using telnet::Bytes;

TEST(ComPortTelnet, CommandsAsTheyGoOnTheWire) {
    EXPECT_EQ(telnet::Escaped(Bytes{0x01, 0xFF, 0x02, 0xFF}),
              (Bytes{0x01, 0xFF, 0xFF, 0x02, 0xFF, 0xFF}));
    EXPECT_EQ(telnet::ComPort(telnet::SetBaudRate, telnet::BaudValue(9600)),
              (Bytes{0xFF, 0xFA, 0x2C, 0x01, 0x00, 0x00, 0x25, 0x80, 0xFF, 0xF0}));
    // A 255 inside a value is doubled as in the data.
    EXPECT_EQ(telnet::ComPort(telnet::SetBaudRate, telnet::BaudValue(0xFF00)),
              (Bytes{0xFF, 0xFA, 0x2C, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xF0}));
    EXPECT_EQ(telnet::ComPort(telnet::SetDataSize, 8),
              (Bytes{0xFF, 0xFA, 0x2C, 0x02, 0x08, 0xFF, 0xF0}));
    EXPECT_EQ(telnet::ComPort(telnet::SetParity, telnet::ParityEven),
              (Bytes{0xFF, 0xFA, 0x2C, 0x03, 0x03, 0xFF, 0xF0}));
    EXPECT_EQ(telnet::ComPort(telnet::SetStopSize, telnet::TwoStops),
              (Bytes{0xFF, 0xFA, 0x2C, 0x04, 0x02, 0xFF, 0xF0}));
    EXPECT_EQ(telnet::ComPort(telnet::PurgeData, telnet::PurgeBoth),
              (Bytes{0xFF, 0xFA, 0x2C, 0x0C, 0x03, 0xFF, 0xF0}));
    telnet::Client client;
    EXPECT_EQ(client.Greeting(), (Bytes{0xFF, 0xFB, 0x2C, 0xFF, 0xFB, 0x00, 0xFF, 0xFD, 0x00}));
}

// Each of the server's requests answered once, what the client wants agreed
// to, everything else declined, and nothing of it taken for line data.
TEST(ComPortTelnet, TheServersNegotiationIsAnsweredOnce) {
    const struct {
        const char* what;
        Bytes in;
        Bytes reply;
    } cases[] = {
        {"ser2net's opening: go-ahead suppressed both ways, its echo declined, the rest agreed "
         "already",
         {0xFF, 0xFB, 0x03, 0xFF, 0xFD, 0x03, 0xFF, 0xFB, 0x01, 0xFF, 0xFE,
          0x01, 0xFF, 0xFD, 0x00, 0xFF, 0xFB, 0x00, 0xFF, 0xFD, 0x2C},
         {0xFF, 0xFD, 0x03, 0xFF, 0xFB, 0x03, 0xFF, 0xFE, 0x01}},
        {"asked twice, answered once", {0xFF, 0xFB, 0x03, 0xFF, 0xFB, 0x03}, {0xFF, 0xFD, 0x03}},
        {"a terminal type and a window size are none of a line's business",
         {0xFF, 0xFD, 0x18, 0xFF, 0xFB, 0x1F},
         {0xFF, 0xFC, 0x18, 0xFF, 0xFE, 0x1F}},
        {"8-bit bytes withdrawn: the withdrawal confirmed",
         {0xFF, 0xFE, 0x00, 0xFF, 0xFC, 0x00},
         {0xFF, 0xFC, 0x00, 0xFF, 0xFE, 0x00}},
        {"no operation, go ahead and notices of the modem lines",
         {0xFF, 0xF1, 0xFF, 0xF9, 0xFF, 0xFA, 0x2C, 0x6B, 0x30, 0xFF, 0xF0},
         {}},
    };
    for (const auto& c : cases) {
        telnet::Client client;
        (void)client.Greeting();
        Bytes data, reply;
        client.Take(c.in, data, reply);
        EXPECT_EQ(reply, c.reply) << c.what;
        EXPECT_TRUE(data.empty()) << c.what;
        EXPECT_FALSE(client.Refused()) << c.what;
        EXPECT_EQ(client.Answer(telnet::SetBaudRate), nullptr) << c.what;
    }
}

// Sequences split anywhere between two arrivals still come apart right.
TEST(ComPortTelnet, DataAndAnswersApartWhereverTheyAreSplit) {
    const Bytes in{0x01, 0xFF, 0xFF, 0x02, 0xFF, 0xFA, 0x2C, 0x65, 0x00, 0x00, 0xFF, 0xFF,
                   0x00, 0xFF, 0xF0, 0x03, 0xFF, 0xFA, 0x2C, 0x70, 0x03, 0xFF, 0xF0};
    for (std::size_t cut = 0; cut <= in.size(); ++cut) {
        telnet::Client client;
        Bytes data, reply;
        client.Take(std::span(in).first(cut), data, reply);
        client.Take(std::span(in).subspan(cut), data, reply);
        EXPECT_EQ(data, (Bytes{0x01, 0xFF, 0x02, 0x03})) << "cut at " << cut;
        ASSERT_NE(client.Answer(telnet::SetBaudRate), nullptr) << "cut at " << cut;
        EXPECT_EQ(*client.Answer(telnet::SetBaudRate), (Bytes{0x00, 0x00, 0xFF, 0x00}));
        ASSERT_NE(client.Answer(telnet::PurgeData), nullptr);
        EXPECT_EQ(*client.Answer(telnet::PurgeData), (Bytes{telnet::PurgeBoth}));
        EXPECT_TRUE(reply.empty());
    }
    telnet::Client refusing;
    (void)refusing.Greeting();
    Bytes data, reply;
    refusing.Take(Bytes{0xFF, 0xFE, 0x2C}, data, reply);
    EXPECT_TRUE(refusing.Refused()) << "the server will not have the COM-port option";
    EXPECT_EQ(reply, (Bytes{0xFF, 0xFC, 0x2C}));
}

// A network port's name, taken apart; a malformed one is a network port that
// fails to open with its own cause, never a device path.
TEST(NetPort, PortNames) {
    const struct {
        const char* name;
        bool network;
        bool valid;
        bool comPortControl;
        const char* host;
        const char* port;
    } cases[] = {
        {"tcp://10.0.0.5:4001", true, true, false, "10.0.0.5", "4001"},
        {"rfc2217://server.local:2217", true, true, true, "server.local", "2217"},
        {"tcp://[::1]:4001", true, true, false, "::1", "4001"},
        {"tcp://::1:4001", true, false, false, "", ""},
        {"tcp://host", true, false, false, "", ""},
        {"tcp://:4001", true, false, false, "", ""},
        {"tcp://host:", true, false, false, "", ""},
        {"tcp://host:65536", true, false, false, "", ""},
        {"rfc2217://host:40x1", true, false, false, "", ""},
        {"telnet://host:23", false, false, false, "", ""},
        {"ttyUSB0", false, false, false, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNetworkPort(c.name), c.network) << c.name;
        const auto address = ParseNetAddress(c.name);
        ASSERT_EQ(address.has_value(), c.valid) << c.name;
        if (!address)
            continue;
        EXPECT_EQ(address->comPortControl, c.comPortControl) << c.name;
        EXPECT_EQ(address->host, c.host) << c.name;
        EXPECT_EQ(address->port, c.port) << c.name;
    }
    EXPECT_EQ(DevicePath("tcp://10.0.0.5:4001"), "tcp://10.0.0.5:4001") << "no /dev/ before it";
}

namespace {

// A device server of its own mind: it answers the COM-port option's settings
// with 9600 baud, 8 data bits, no parity and 2 stop bits whatever it is asked,
// or (silent) answers nothing at all.
class StubbornServer {
public:
    explicit StubbornServer(bool silent) {
        thread_ = std::thread([this, silent] {
            const int c = ::accept(listener_.fd, nullptr, nullptr);
            if (c < 0)
                return;
            if (!silent) {
                const Bytes answers{0xFF, 0xFD, 0x2C, 0xFF, 0xFA, 0x2C, 0x65, 0x00, 0x00,
                                    0x25, 0x80, 0xFF, 0xF0, 0xFF, 0xFA, 0x2C, 0x66, 0x08,
                                    0xFF, 0xF0, 0xFF, 0xFA, 0x2C, 0x67, 0x01, 0xFF, 0xF0,
                                    0xFF, 0xFA, 0x2C, 0x68, 0x02, 0xFF, 0xF0};
                ::send(c, answers.data(), answers.size(), MSG_NOSIGNAL);
            }
            // Each purge is answered as it comes.
            const Bytes purge{0xFF, 0xFA, 0x2C, 0x0C},
                purged{0xFF, 0xFA, 0x2C, 0x70, 0x03, 0xFF, 0xF0};
            std::uint8_t in[256];
            for (long n; (n = ::recv(c, in, sizeof in, 0)) > 0;)
                if (!silent && std::search(in, in + n, purge.begin(), purge.end()) != in + n)
                    ::send(c, purged.data(), purged.size(), MSG_NOSIGNAL);
            ::close(c);
        });
    }
    ~StubbornServer() {
        ::shutdown(listener_.fd, SHUT_RDWR);
        thread_.join();
    }
    std::string Url() const { return "rfc2217://127.0.0.1:" + std::to_string(listener_.port); }

private:
    LoopbackSocket listener_{4};
    std::thread thread_;
};

} // namespace

// A setting the server does not put into effect fails the connect with that
// setting as its cause; a server that never answers is given up, not waited on.
TEST(NetPort, AServerThatWillNotSetTheLineFailsTheConnect) {
    const struct {
        bool silent;
        int baud;
        int stopBits;
        Parity parity;
        const char* cause; // empty: connected
    } cases[] = {
        {false, 9600, TwoStopBits, Parity::None, ""},
        {false, 19200, TwoStopBits, Parity::None, "сервер не принял скорость 19200 бод"},
        {false, 9600, TwoStopBits, Parity::Even, "сервер не принял паритет even"},
        {false, 9600, OneStopBit, Parity::None, "сервер не принял стоп-биты: 1"},
        {true, 9600, TwoStopBits, Parity::None, "сервер не ответил на настройку порта"},
    };
    for (const auto& c : cases) {
        StubbornServer server(c.silent);
        TModbus link;
        const LinkSettings settings{server.Url(), c.baud, c.stopBits, c.parity};
        const bool opened = link.Open(DevicePath(settings.port), c.baud, c.stopBits, c.parity,
                                      FrameBufferSize) != -1;
        EXPECT_EQ(opened, std::string(c.cause).empty()) << c.cause;
        if (opened) {
            link.Close();
            continue;
        }
        const UserError failure = OpenFailure(link, settings.port);
        EXPECT_EQ(std::string(failure.what()), "Невозможно открыть порт " + server.Url());
        EXPECT_EQ(failure.Detail(), c.cause);
    }
}
