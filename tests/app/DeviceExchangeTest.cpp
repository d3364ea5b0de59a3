/*
 * Runs guarded device exchanges through DeviceExchange, with ScriptedDialogs recording every
 * message it would show, and checks the order of body and cleanup, the idle flags and the busy
 * cursor afterwards. The fixture's Read body queues a second Read and a Write on zero timers, so
 * the tests can see which queued clicks run once the exchange is over. It also checks how
 * WithFullStop ends an error text.
 */
#include "app/DeviceExchange.h"
#include "base/UserError.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct ExchangeTest : ::testing::Test {
    ScriptedDialogs dialogs;
    // The second argument supplies the caption of every message; the error test expects exactly
    // this text as the caption.
    DeviceExchange frame{dialogs, [] { return QString("KEV Configuration tool"); }};
    QStringList log;

    void Read() {
        frame.Run(
            DeviceExchange::Guard::Read,
            [this] {
                log << "read";
                // Clicks made while the exchange blocks wait in the queue.
                QTimer::singleShot(0, [this] { Read(); });
                QTimer::singleShot(0, [this] { Write(); });
            },
            [this] { log << "close"; });
    }
    void Write() {
        frame.Run(
            DeviceExchange::Guard::Write, [this] { log << "write"; }, [this] { log << "close"; });
    }
};

} // namespace

TEST_F(ExchangeTest, RepeatedClickIsDroppedAnotherCommandRunsAfter) {
    Read();
    // The expected log shows the queued Read dropped and the queued Write running only after the
    // first cleanup, with both flags idle again and no override cursor left.
    QApplication::processEvents();
    EXPECT_EQ(log, (QStringList{"read", "close", "write", "close"}));
    EXPECT_TRUE(frame.ReadIdle);
    EXPECT_TRUE(frame.WriteIdle);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExchangeTest, ErrorIsShownAfterTheCleanupWithAFullStop) {
    bool closedBeforeMessage = false;
    const bool ok = frame.Run(
        DeviceExchange::Guard::Read, [] { throw kev::UserError("Ошибка I/O"); },
        [this, &closedBeforeMessage] {
            log << "close";
            // This records whether any message had been shown at the moment the cleanup ran.
            closedBeforeMessage = dialogs.shown.empty();
        });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(closedBeforeMessage) << "the message came before the port was closed";
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The thrown text has no stop at its end, so one is added before it is shown.
    EXPECT_EQ(dialogs.shown[0].text, "Ошибка I/O.");
    EXPECT_EQ(dialogs.shown[0].caption, "KEV Configuration tool");
    EXPECT_EQ(dialogs.shown[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(frame.ReadIdle);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExchangeTest, SilentAbortShowsNothing) {
    // Run returns false for a SilentAbort as for an error, but shows nothing; the cleanup still
    // runs once.
    EXPECT_FALSE(frame.Run(
        DeviceExchange::Guard::Write, [] { throw kev::SilentAbort(); },
        [this] { log << "close"; }));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(log, QStringList{"close"});
    EXPECT_TRUE(frame.WriteIdle);
}

TEST(FullStop, AddedUnlessTheLastCharacterIsAStopOrLower) {
    // The stop is 46, so "CRC: 0" ends above it and gains one, while "Done." ends in a stop and is
    // left as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"Ошибка I/O", "Ошибка I/O."},
        {"Связь с устройством отсутствует", "Связь с устройством отсутствует."},
        {"Done.", "Done."},
        {"v1.60 ", "v1.60 "},       // a space (32) is below the stop
        {"Block: 3-", "Block: 3-"}, // '-' is 45
        {"CRC: 0", "CRC: 0."},      // '0' is 48
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(kev::WithFullStop(in), out) << in;
}
