// What each built page shows, word for word, and each control of the device
// page driven alone by its own bit. A caption changed by one letter, or a Get
// that forgets one control, fails here.

#include "pages/DevicePage.h"
#include "pages/SignallingPage.h"
#include "pages/SlavePage.h"
#include "support/MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// Collects every item text of a combo box in list order, so a whole list is compared in one
// expectation.
QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

} // namespace

// Each caption is compared exactly, leading spaces included, so a changed letter or padding fails.
// The NAMUR switch is looked up on the whole window, not on one page.
TEST_F(MainWindowFixture, EveryPageShowsItsOwnTexts) {
    const DevicePage& dev = *window.findChild<DevicePage*>();
    const SlavePage& slave = *window.findChild<SlavePage*>();
    const SignallingPage& sig = *window.findChild<SignallingPage*>();
    const std::vector<std::pair<QString, QString>> texts{
        {dev.findChild<QCheckBox*>("fixConfigBox")->text(), " Зафиксировать конфигурацию"},
        {dev.findChild<QCheckBox*>("lineControlBox")->text(), " Контроль линии связи"},
        {dev.findChild<QLabel*>("lineTimeoutLabel")->text(), "Таймаут:"},
        {dev.findChild<QCheckBox*>("autoReceiptBox")->text(),
         " Дезактивация звука предупредительной сигнализации"},
        {dev.findChild<QLabel*>("receiptTimeoutLabel")->text(), "Таймаут:"},
        {dev.findChild<QCheckBox*>("extUnsetOnlyBox")->text(),
         " По внешней кнопке - только «СБРОС»"},
        {dev.findChild<QCheckBox*>("autoUnsetBox")->text(),
         " Автосброс предупредительной / аварийной сигнализации"},
        {dev.findChild<QCheckBox*>("modbusMasterBox")->text(), " Режим Modbus Master  < Beta >"},
        {window.findChild<QCheckBox*>("namurSwitch")->text(), "NAMUR"},
        {slave.findChild<QLabel*>("addressLabel")->text(), "Сетевой адрес"},
        {slave.findChild<QLabel*>("speedLabel")->text(), "Скорость"},
        {slave.findChild<QGroupBox*>("stopBitsGroup")->title(), " Стоп-биты "},
        {slave.findChild<QRadioButton*>("twoStopBitsButton")->text(), "Два"},
        {slave.findChild<QRadioButton*>("oneStopBitButton")->text(), "Один"},
        {slave.findChild<QGroupBox*>("parityGroup")->title(), " Паритет "},
        {slave.findChild<QRadioButton*>("noParityButton")->text(), "Отсутствует"},
        {slave.findChild<QRadioButton*>("evenParityButton")->text(), "Четный"},
        {slave.findChild<QRadioButton*>("oddParityButton")->text(), "Нечетный"},
    };
    for (const auto& [shown, expected] : texts)
        EXPECT_EQ(shown, expected);
    // Only the first five variant names are pinned; items after them are not checked here.
    EXPECT_EQ(Items(dev.findChild<QComboBox*>("variantList")).mid(0, 5),
              (QStringList{"КЕВ-07", "КЕВ-07-01", "КЕВ-07-02", "КЕВ-07-03", "КЕВ-07-06"}));
    // The speed list must hold exactly these seven items, spaces included, in this order.
    EXPECT_EQ(Items(slave.findChild<QComboBox*>("speedList")),
              (QStringList{"9600     бод", "14400   бод", "19200   бод", "28800   бод",
                           "38400   бод", "57600   бод", "115200 бод"}));
    // The legend labels are found by the names legendText1 to legendText4 and compared in that
    // order.
    QStringList legend;
    for (int i = 1; i <= 4; ++i)
        legend << sig.findChild<QLabel*>(QString("legendText%1").arg(i))->text();
    EXPECT_EQ(legend, (QStringList{"Индикация", "Предупредительная", "Аварийная", "Отсутствует"}));
}

// Each option box follows its own bit alone: set among clear ones, clear among set ones.
TEST_F(MainWindowFixture, EachOptionBoxFollowsItsOwnBit) {
    // Bits 0..3 of byte 3 drive the four option boxes. Each bit is tried alone and then cleared
    // among the other three, and all four boxes are checked every time; for modbusMasterBox the
    // byte is 0x02 and then 0x0D.
    DevicePage& dev = *window.findChild<DevicePage*>();
    const std::pair<QCheckBox*, int> boxes[] = {
        {dev.findChild<QCheckBox*>("fixConfigBox"), 0x01},
        {dev.findChild<QCheckBox*>("modbusMasterBox"), 0x02},
        {dev.findChild<QCheckBox*>("extUnsetOnlyBox"), 0x04},
        {dev.findChild<QCheckBox*>("autoUnsetBox"), 0x08}};
    for (const auto& [box, bit] : boxes) {
        for (bool alone : {true, false}) {
            ws.image[3] = static_cast<std::uint8_t>(alone ? bit : 0x0F & ~bit);
            // GetDevConfig reloads the controls from the image after each write; the boxes are
            // read only after that.
            dev.GetDevConfig();
            for (const auto& [other, otherBit] : boxes)
                EXPECT_EQ(other->isChecked(), (ws.image[3] & otherBit) != 0)
                    << other->text().toStdString() << " with byte 3 = " << int(ws.image[3]);
        }
    }
    // The time-outs likewise: each on alone, and each off while the other is on.
    for (const auto& [line, receipt] : {std::pair{9, 0}, std::pair{0, 15}}) {
        // Bytes 5 and 6 hold the line and receipt time-outs. A non-zero value ticks its box, so
        // the pairs 9/0 and 0/15 each tick exactly one.
        ws.image[5] = static_cast<std::uint8_t>(line);
        ws.image[6] = static_cast<std::uint8_t>(receipt);
        dev.GetDevConfig();
        EXPECT_EQ(dev.findChild<QCheckBox*>("lineControlBox")->isChecked(), line != 0);
        EXPECT_EQ(dev.findChild<QCheckBox*>("autoReceiptBox")->isChecked(), receipt != 0);
    }
}
