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

QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

} // namespace

TEST_F(MainWindowFixture, EveryPageShowsItsOwnTexts) {
    const DevicePage& dev = *window.devicePage;
    const SlavePage& slave = *window.slavePage;
    const SignallingPage& sig = *window.signallingPage;
    const std::vector<std::pair<QString, QString>> texts{
        {dev.fixConfigBox->text(), " Зафиксировать конфигурацию"},
        {dev.lineControlBox->text(), " Контроль линии связи"},
        {dev.lineTimeoutLabel->text(), "Таймаут:"},
        {dev.autoReceiptBox->text(), " Дезактивация звука предупредительной сигнализации"},
        {dev.receiptTimeoutLabel->text(), "Таймаут:"},
        {dev.extUnsetOnlyBox->text(), " По внешней кнопке - только «СБРОС»"},
        {dev.autoUnsetBox->text(), " Автосброс предупредительной / аварийной сигнализации"},
        {dev.modbusMasterBox->text(), " Режим Modbus Master  < Beta >"},
        {dev.namurSwitch->text(), "NAMUR"},
        {slave.addressLabel->text(), "Сетевой адрес"},
        {slave.speedLabel->text(), "Скорость"},
        {slave.stopBitsGroup->title(), " Стоп-биты "},
        {slave.twoStopBitsButton->text(), "Два"},
        {slave.oneStopBitButton->text(), "Один"},
        {slave.parityGroup->title(), " Паритет "},
        {slave.noParityButton->text(), "Отсутствует"},
        {slave.evenParityButton->text(), "Четный"},
        {slave.oddParityButton->text(), "Нечетный"},
    };
    for (const auto& [shown, expected] : texts)
        EXPECT_EQ(shown, expected);
    EXPECT_EQ(Items(dev.variantList).mid(0, 5),
              (QStringList{"КЕВ-07", "КЕВ-07-01", "КЕВ-07-02", "КЕВ-07-03", "КЕВ-07-06"}));
    EXPECT_EQ(Items(slave.speedList),
              (QStringList{"9600     бод", "14400   бод", "19200   бод", "28800   бод",
                           "38400   бод", "57600   бод", "115200 бод"}));
    QStringList legend;
    for (int i = 1; i <= 4; ++i)
        legend << sig.findChild<QLabel*>(QString("legendText%1").arg(i))->text();
    EXPECT_EQ(legend, (QStringList{"Индикация", "Предупредительная", "Аварийная", "Отсутствует"}));
}

// Each option box follows its own bit alone: set among clear ones, clear among set ones.
TEST_F(MainWindowFixture, EachOptionBoxFollowsItsOwnBit) {
    DevicePage& dev = *window.devicePage;
    const std::pair<QCheckBox*, int> boxes[] = {{dev.fixConfigBox, 0x01},
                                                {dev.modbusMasterBox, 0x02},
                                                {dev.extUnsetOnlyBox, 0x04},
                                                {dev.autoUnsetBox, 0x08}};
    for (const auto& [box, bit] : boxes) {
        for (bool alone : {true, false}) {
            ws.image[3] = static_cast<std::uint8_t>(alone ? bit : 0x0F & ~bit);
            dev.GetDevConfig();
            for (const auto& [other, otherBit] : boxes)
                EXPECT_EQ(other->isChecked(), (ws.image[3] & otherBit) != 0)
                    << other->text().toStdString() << " with byte 3 = " << int(ws.image[3]);
        }
    }
    // The time-outs likewise: each on alone, and each off while the other is on.
    for (const auto& [line, receipt] : {std::pair{9, 0}, std::pair{0, 15}}) {
        ws.image[5] = static_cast<std::uint8_t>(line);
        ws.image[6] = static_cast<std::uint8_t>(receipt);
        dev.GetDevConfig();
        EXPECT_EQ(dev.lineControlBox->isChecked(), line != 0);
        EXPECT_EQ(dev.autoReceiptBox->isChecked(), receipt != 0);
    }
}
